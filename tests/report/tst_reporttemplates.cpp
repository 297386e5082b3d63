#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

// Every report template of the program carries the Korean title the clerk sees for the document (print
// job, preview caption, PDF file name) in place of its internal name.
class TstReportTemplates : public QObject
{
    Q_OBJECT

private slots:
    void everyTemplateHasAKoreanTitle_data();
    void everyTemplateHasAKoreanTitle();
};

void TstReportTemplates::everyTemplateHasAKoreanTitle_data()
{
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("PELMORA_SOURCE_DIR is not set (run through ctest)");
    QTest::addColumn<QString>("path");
    QDirIterator it(source + QStringLiteral("/src"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/reports/")))
            paths.append(path);
    }
    paths.sort();
    QVERIFY2(!paths.isEmpty(), qPrintable(source));
    for (const QString &path : std::as_const(paths))
        QTest::newRow(qPrintable(path.mid(source.size() + 1))) << path;
}

void TstReportTemplates::everyTemplateHasAKoreanTitle()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QXmlStreamReader xml(&file);
    QVERIFY2(xml.readNextStartElement() && xml.name() == QLatin1String("report"),
             qPrintable(xml.errorString()));
    const QString name = xml.attributes().value(QLatin1String("name")).toString();
    const QString title = xml.attributes().value(QLatin1String("title")).toString();
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    QVERIFY2(hangul.match(title).hasMatch(), qPrintable(name + QStringLiteral(": ") + title));
    // Nothing of the internal name ("RepYangdo") and nothing a file name cannot hold.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    QVERIFY2(!latin.match(title).hasMatch(), qPrintable(title));
    QVERIFY2(!title.contains(QLatin1Char('/')) && !title.contains(QLatin1Char('\\')), qPrintable(title));
    QCOMPARE(title, title.trimmed());
}

QTEST_MAIN(TstReportTemplates)
#include "tst_reporttemplates.moc"
