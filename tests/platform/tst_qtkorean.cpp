#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <clocale>

namespace {
// The C library's character locale and LC_TIME of the environment before the program touched them.
QByteArray g_desktopCtype;
QByteArray g_desktopTime;
bool g_desktopTimeSet = false;
} // namespace

// Qt's own dialogs in Korean on a desktop of another locale, with the application made as the program
// makes it: the file dialog's kinds and dates, while the environment and the C library keep the
// desktop's locale.
class TestQtKorean : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogSpeaksKorean();
    void fileDialogShowsWholeDates_data();
    void fileDialogShowsWholeDates();
    void desktopLocaleKept();
};

void TestQtKorean::fileDialogSpeaksKorean()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("사진")));
    QFile file(dir.filePath(QStringLiteral("차량.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2026, 12, 16), QTime(9, 5));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("사진 선택"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(model);
    const QModelIndex root = model->index(dir.path());
    QTRY_COMPARE(model->rowCount(root), 2);
    const QModelIndex folder = model->index(dir.filePath(QStringLiteral("사진")));
    const QModelIndex text = model->index(file.fileName());
    QCOMPARE(model->data(folder.siblingAtColumn(2)).toString(), QStringLiteral("폴더"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("수정한 날짜"));
    const QString date = model->data(text.siblingAtColumn(3)).toString();
    QCOMPARE(date, QLocale(QLocale::Korean, QLocale::SouthKorea).toString(modified, QLocale::ShortFormat));
    QVERIFY2(!date.contains(QLatin1String("Dec")), qPrintable(date));
}

// The "수정한 날짜" column is as wide as its widest date needs, as the dialog opens.
void TestQtKorean::fileDialogShowsWholeDates_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("the program's font") << QStringLiteral("NanumBarunGothic") << 12;
    // A desktop whose Latin letters come from another font than the Korean ones.
    QTest::newRow("Latin from DejaVu Sans") << QStringLiteral("DejaVu Sans") << 12;
    QTest::newRow("larger font") << QStringLiteral("NanumGothic") << 16;
}

void TestQtKorean::fileDialogShowsWholeDates()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    const QFont before = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    QFont font(family);
    font.setPixelSize(pixels);
    QApplication::setFont(font);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("매매계약서.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(
        file.setFileTime(QDateTime(QDate(2026, 12, 28), QTime(22, 59)), QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("PDF 파일로 저장"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    // Narrow enough that the last column gets no more than its own width.
    dialog.resize(420, 360);
    dialog.show();
    auto *model = dialog.findChild<QFileSystemModel *>();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(model && view);
    QTRY_COMPARE(model->rowCount(model->index(dir.path())), 1);
    const QModelIndex date = model->index(file.fileName(), 3);
    QVERIFY(model->data(date).toString().contains(QStringLiteral("오후")));
    const int needed = view->sizeHintForIndex(date).width();
    QVERIFY2(view->header()->sectionSize(3) >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(view->header()->sectionSize(3)).arg(needed)));
    // The cell shows it within the view, without scrolling.
    QVERIFY(view->visualRect(date).width() >= needed);
}

void TestQtKorean::desktopLocaleKept()
{
    QCOMPARE(QByteArray(setlocale(LC_CTYPE, nullptr)), g_desktopCtype);
    QCOMPARE(qEnvironmentVariableIsSet("LC_TIME"), g_desktopTimeSet);
    QCOMPARE(qgetenv("LC_TIME"), g_desktopTime);
}

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    g_desktopCtype = setlocale(LC_CTYPE, nullptr);
    g_desktopTimeSet = qEnvironmentVariableIsSet("LC_TIME");
    g_desktopTime = qgetenv("LC_TIME");
    // As the program starts.
    PrepareKoreanLocale();
    QApplication app(argc, argv);
    RestoreDesktopLocale();
    if (!InstallQtTranslations())
        return 1;
    TestQtKorean test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtkorean.moc"
