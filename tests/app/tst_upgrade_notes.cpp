/*
 * Checks the change notes TFrmUpgrade shows against rows the test writes to TBL_VER_Sangsa over an
 * admin connection. initTestCase skips the whole case when no test database is reachable, saves
 * the server settings and inserts four versions, which cleanupTestCase deletes. Before each test,
 * init reapplies the saved settings and puts a fresh TDM in the global DM, which cleanup deletes,
 * so a setting changed by one test does not reach the next.
 */
#include "app/UUpgrade.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"

#include <QPlainTextEdit>
#include <QTest>

// The change notes the updater shows: every version newer than the program's own, newest first.
class TestUpgradeNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void newerVersionsNewestFirst();
    void queryFailureShowsNoNotes();

private:
    void removeRows();
    QHash<QString, QString> m_conf;
    std::unique_ptr<SqlConnection> m_admin;
};

void TestUpgradeNotes::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Saved so init can restore them before every test, undoing the password
    // queryFailureShowsNoNotes sets.
    for (const char *k : {"host", "port", "tls", "ca_file", "central_password"})
        m_conf.insert(QStringLiteral("server/") + QLatin1String(k),
                      AppConfig::value(QStringLiteral("server"), QLatin1String(k)));
    m_admin = TestDb::admin(QStringLiteral("QUORVEN"));
    // Clears rows left by a run that never reached cleanupTestCase, so the inserts below do not
    // meet them again.
    removeRows();
    // Versions starting "zz" sort after any other row the database may hold.
    const QString insert = QStringLiteral("INSERT INTO TBL_VER_Sangsa (Version, MakeDay, Content, InDate) "
                                          "VALUES (:Version, :MakeDay, :Content, :InDate)");
    // Inserted out of order, so the dialog's order cannot come from insertion order; zz-00 is
    // older than, and zz-01 equal to, the version the dialog is given, so neither may appear.
    for (const auto &[version, content, inDate] :
         {std::tuple{"zz-02", "둘째 변경\n화면 수정", "2026-01-02 09:30:00"},
          std::tuple{"zz-03", "셋째 변경", "2026-01-05 18:00:00"},
          std::tuple{"zz-00", "예전 변경", "2025-12-01 08:00:00"},
          std::tuple{"zz-01", "지금 버전", "2025-12-20 08:00:00"}})
        TestDb::exec(*m_admin, insert,
                     {{QStringLiteral("Version"), QLatin1String(version)},
                      {QStringLiteral("MakeDay"), QStringLiteral("20260101")},
                      {QStringLiteral("Content"), QString::fromUtf8(content)},
                      {QStringLiteral("InDate"), QLatin1String(inDate)}});
}

void TestUpgradeNotes::removeRows()
{
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_VER_Sangsa WHERE Version LIKE 'zz-%'"));
}

void TestUpgradeNotes::cleanupTestCase()
{
    if (m_admin)
        removeRows();
}

void TestUpgradeNotes::init()
{
    AppConfig::setValues(m_conf);
    DM = new TDM;
}

void TestUpgradeNotes::cleanup()
{
    delete DM;
}

void TestUpgradeNotes::newerVersionsNewestFirst()
{
    QVERIFY(DM->FDDataConnect());
    TFrmUpgrade dlg(QStringLiteral("zz-01"));
    // Each entry is a heading with version and InDate, its content, then an empty line; zz-03,
    // with the later InDate, comes first.
    const QString expected = QStringLiteral("※ Version:zz-03  2026-01-05 18:00:00 -------------------\n"
                                            "셋째 변경\n"
                                            "\n"
                                            "※ Version:zz-02  2026-01-02 09:30:00 -------------------\n"
                                            "둘째 변경\n화면 수정\n"
                                            "\n");
    // One newline is appended to the widget's text before it is compared with the expected text,
    // which ends in the last entry's empty line.
    QCOMPARE(dlg.findChild<QPlainTextEdit *>(QStringLiteral("Content"))->toPlainText() + QLatin1Char('\n'),
             expected);
}

void TestUpgradeNotes::queryFailureShowsNoNotes()
{
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("central_password"),
                        QStringLiteral("wrong"));
    // The server refuses the account (a server out of reach is said: tst_lostserver).
    QVERIFY(!DM->FDDataConnect());
    // With nothing expected, any message box the dialog raises shows up in seen().
    MessageScript script; // nothing may be shown
    TFrmUpgrade dlg(QStringLiteral("zz-01"));
    QVERIFY(dlg.findChild<QPlainTextEdit *>(QStringLiteral("Content"))->toPlainText().isEmpty());
    QVERIFY(script.seen().isEmpty());
}

QTEST_MAIN(TestUpgradeNotes)
#include "tst_upgrade_notes.moc"
