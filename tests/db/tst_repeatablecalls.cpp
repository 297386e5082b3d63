#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

// Which procedures the program runs again after a deadlock or a lock wait given up, against the
// server: the build's rule (scripts/lib/repeatable.py) applied to the routines the server holds and
// the EXECUTE grants it gives the association account finds no procedure that writes unsafely, and
// the very procedures the program's list (IsRepeatableProcedure) holds.
class TestRepeatableCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverMatchesTheProgramsList();
};

void TestRepeatableCalls::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
}

void TestRepeatableCalls::serverMatchesTheProgramsList()
{
    auto admin = TestDb::admin();
    QJsonArray routines;
    QStringList names;
    SqlQuery r(*admin, QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_COMMENT, ROUTINE_DEFINITION "
                                      "FROM information_schema.ROUTINES WHERE ROUTINE_TYPE = 'PROCEDURE' "
                                      "AND ROUTINE_SCHEMA IN ('VXDATA', 'CarCheck', 'QUORVEN')"));
    r.open();
    for (; !r.eof(); r.next()) {
        routines.append(QJsonObject{
            {QStringLiteral("name"), r.str(0)},
            {QStringLiteral("comment"), r.str(1)},
            {QStringLiteral("body"), r.str(2)},
        });
        names << r.str(0);
    }
    // What the association account may call: its EXECUTE grants.
    SqlQuery g(*admin, QStringLiteral("SELECT Routine_name FROM mysql.procs_priv WHERE User = 'vxshop' "
                                      "AND Routine_type = 'PROCEDURE' AND Db IN ('VXDATA', 'CarCheck')"));
    g.open();
    QJsonArray callable;
    for (; !g.eof(); g.next())
        callable.append(g.str(0));
    QVERIFY(callable.contains(QStringLiteral("SP_JH_SaleSaveNew")));
    QVERIFY(!callable.contains(QStringLiteral("SP_JH_NextNo")));

    QTemporaryFile input;
    QVERIFY(input.open());
    input.write(QJsonDocument(QJsonObject{{QStringLiteral("routines"), routines},
                                          {QStringLiteral("callable"), callable}})
                    .toJson(QJsonDocument::Compact));
    input.close();
    QProcess rule;
    rule.start(QStringLiteral(PELMORA_PYTHON),
               {qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/scripts/lib/repeatable.py"),
                QStringLiteral("server"), input.fileName()});
    QVERIFY(rule.waitForFinished(60000));
    QVERIFY2(rule.exitStatus() == QProcess::NormalExit && rule.exitCode() == 0,
             rule.readAllStandardError().constData());
    const QJsonObject out = QJsonDocument::fromJson(rule.readAllStandardOutput()).object();
    QStringList repeatable;
    for (const auto &v : out.value(QStringLiteral("repeatable")).toArray())
        repeatable << v.toString().toLower();

    QStringList faults;
    for (const auto &v : out.value(QStringLiteral("faults")).toArray())
        faults << v.toString();
    for (const QString &name : std::as_const(names)) {
        const bool rerun = repeatable.contains(name.toLower());
        if (IsRepeatableProcedure(name) != rerun)
            faults << name + QStringLiteral(": the program %1 it again, the server's routines say it %2")
                                 .arg(IsRepeatableProcedure(name) ? QStringLiteral("runs")
                                                                  : QStringLiteral("does not run"),
                                      rerun ? QStringLiteral("may") : QStringLiteral("may not"));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The rule read the bodies: the writers it found, one in a transaction and one declared.
    QVERIFY(out.value(QStringLiteral("writers")).toArray().size() > 30);
    QVERIFY(repeatable.contains(QStringLiteral("sp_jh_salesavenew")));
    QVERIFY(repeatable.contains(QStringLiteral("sp_jh_listingremove")));
}

QTEST_GUILESS_MAIN(TestRepeatableCalls)
#include "tst_repeatablecalls.moc"
