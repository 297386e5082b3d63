/*
 * Tests the dealer notice window against a test database and an HTTP service harness. Helpers seed
 * shops, groups, notices and letterheads with admin SQL. Each test opens TFrmDocMail as one shop
 * and branch, drives it through its click handlers, and checks the grid, the read marks in
 * TBL_JH_DocReadCheck, the reports caught by ReportRecorder, the message boxes scripted by
 * MessageScript, the files opened through Desktop::Recorder and the requests the harness saw. init
 * runs cleanup first, so each test starts from the same rows. LetterLineCount, DocNoText and
 * IsPlainFileName are also checked directly from data tables.
 */
#include "app/UDocMail.h"
#include "app/UFileUpDown.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "platform/OwnerOnly.h"
#include "report/ReportOutput.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {
// kShop is seeded on branch "2" and kOtherShop on branch "3" in init. Both belong to kGroupBoth,
// but only kOtherShop belongs to kGroupOther, which lets a group decide whether a notice reaches a
// shop.
const QString kShop = QStringLiteral("T5201");      // branch 2
const QString kOtherShop = QStringLiteral("T5202"); // branch 3
// Set as the dealer's govName in init. noticeSheet expects it in the GovName field of the printed
// notice.
const QString kGovName = QStringLiteral("서울자동차매매사업조합");
constexpr int kGroupBoth = 9501;
constexpr int kGroupOther = 9502;
// Both names are removed from the attachment folder in cleanup, so a file left by one test cannot
// satisfy the next. kMissing is used where the server is expected to have no such file.
const QString kAttachment = QStringLiteral("정기총회_안내.txt"); // served by the stand-in
const QString kMissing = QStringLiteral("없는_첨부.txt");

// Layout of the letter: text lines of 4 mm from 17 mm below the top, 52 on page 1 under the
// letterhead, 65 on the other pages; the sender block is 56 mm high and ends at 277 mm.
constexpr double kPageFootTop = 277 - 56;

// Converts 96-dpi pixels to millimetres, the unit of the report geometry. For example, 96 px gives
// 25.4 mm and 20 px gives about 5.29 mm.
double px(double pixels)
{
    return pixels * 25.4 / 96.0;
}

// The pages (from 0) that hold an item of that name.
QList<int> pagesWith(const PreparedReport &report, const QString &name)
{
    // Each page is searched for an item by name. A page index goes into the list once, however
    // many matching items the page holds.
    QList<int> out;
    for (int i = 0; i < report.pages.size(); ++i)
        if (report.pages[i].find(name))
            out.append(i);
    return out;
}

// Numbers the lines from 1, so lines(3) yields three distinct texts and lines(0) an empty list.
// letterPadding joins the list with CRLF to build the notice content, then compares the printed
// lines against the same list.
QStringList lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(QStringLiteral("본문 %1째 줄").arg(i));
    return out;
}
} // namespace

// The notice window: which notices a dealer sees, read marks, the two printed forms, the exit check
// and the attachment download against the stand-in services.
class TestDocMail : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole test case when no test database can be reached. Otherwise it opens the admin
    // connection and starts the harness, failing at once if it cannot.
    void initTestCase();
    // Runs before each test: it clears leftovers, then seeds both shops, both groups and their
    // members, points the config at the harness, clears its scenario and recorded requests, and
    // logs the test dealer in.
    void init();
    // Runs after each test and also at the start of init and cleanupTestCase. Every seeded row is
    // removed by a key this file controls.
    void cleanup();
    void cleanupTestCase();
    void listReach_data();
    void listReach();
    void unreadRowsAreRed();
    void readMarkIsWrittenOnce();
    void noticeSheet_data();
    void noticeSheet();
    void letterLineCount_data();
    void letterLineCount();
    void letterPadding_data();
    void letterPadding();
    void docNoText_data();
    void docNoText();
    void letterhead_data();
    void letterhead();
    void letterPerAssociation_data();
    void letterPerAssociation();
    void exitBlockedWhileUnread_data();
    void exitBlockedWhileUnread();
    void openingStopsTheAlarm();
    void attachmentDownloadsAndOpens();
    void attachmentWithoutAProgramSaysSo();
    void attachmentKeptOnlyByAssociation80();
    void attachmentDeclined();
    void attachmentNameWithPath_data();
    void attachmentNameWithPath();
    void attachmentDownloadFails_data();
    void attachmentDownloadFails();
    void attachmentNeedsHttps();
    void stopEndsTheTransfer();

private:
    // Seeds one TBL_JH_ShopInfo row under association "80" with the given branch number in
    // GovSubNo.
    void shop(const QString &no, const QString &subNo);
    // Seeds one TBL_JH_DocMail row from the defaults in the definition, with values overriding or
    // adding columns by name.
    void notice(int mailId, const QVariantHash &values);
    // Seeds the association-80 TBL_JH_DocInfo row that the letter form reads its letterhead and
    // sender block from. values override or add columns.
    void letterhead(const QVariantHash &values);
    // Sets the shared test dealer's shop and branch before constructing the window, since the
    // window is built from that dealer. Tests that open a second window therefore change the
    // dealer the first one was made with.
    std::unique_ptr<TFrmDocMail> openWindow(const QString &shopNo, const QString &subNo);
    // Lists the MailID column of the SGMaster grid from row 1 on, skipping row 0 and any row whose
    // id cell is empty.
    QStringList mailIds(TFrmDocMail &w) const;
    // Returns the first grid row whose MailID cell equals the id as text, or -1 when none does.
    int rowOf(TFrmDocMail &w, int mailId) const;
    // Moves the grid's current row and emits cellClicked, the same path a mouse click takes, so
    // the window's row-selection handling runs.
    void selectRow(TFrmDocMail &w, int mailId) const;
    PreparedReport readNotice(int mailId);
    int readMarks(const QString &shopNo, int mailId);
    // The name is appended to AttachmentFolder() by plain string concatenation, so the folder text
    // must already end in a separator.
    QString localFile(const QString &name) const { return TFrmFileUpDown::AttachmentFolder() + name; }

    // Admin connection to the VXDATA database. It stays null when initTestCase skips, which is why
    // cleanup checks it before issuing any SQL.
    std::unique_ptr<SqlConnection> m_admin;
    // Serves the attachment downloads and records each request as a JSON object with fields such
    // as method and path. A scenario set per test can change its answers, for example with a
    // status or a delay.
    ServiceHarness m_services;
};

void TestDocMail::initTestCase()
{
    // Receives the reason the database is unavailable, which becomes the skip message.
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Qt's test mode moves QStandardPaths locations into a test-only area. The attachment folder
    // checked in attachmentWithoutAProgramSaysSo therefore lies there and not in the user's real
    // data folder.
    QStandardPaths::setTestModeEnabled(true);
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestDocMail::init()
{
    // Clearing first removes rows left behind by an earlier run that stopped before its cleanup,
    // so the INSERTs below do not clash with existing keys.
    cleanup();
    shop(kShop, QStringLiteral("2"));
    shop(kOtherShop, QStringLiteral("3"));
    // The two group rows must exist before their members are added below, and the grid reads
    // GroupName from here. unreadRowsAreRed expects the name given to kGroupBoth.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocGroup (GroupID, GroupName) VALUES (:A, '전체 회원'),"
                                " (:B, '삼지부 회원')"),
                 {{QStringLiteral("A"), kGroupBoth}, {QStringLiteral("B"), kGroupOther}});
    // kShop joins only kGroupBoth, while kOtherShop joins both groups. A kGroupOther notice
    // therefore reaches kOtherShop alone.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocSubGroup (GroupID, ShopNo) VALUES (:A, :S1),"
                                " (:A, :S2), (:B, :S2)"),
                 {{QStringLiteral("A"), kGroupBoth},
                  {QStringLiteral("B"), kGroupOther},
                  {QStringLiteral("S1"), kShop},
                  {QStringLiteral("S2"), kOtherShop}});
    // Points the application's service hosts at the harness. attachmentNeedsHttps overwrites the
    // download host for one test, and this call runs again before the next test.
    m_services.applyToConfig();
    // An empty scenario gives the harness its default behaviour, which undoes the status and delay
    // scenarios some tests set.
    QVERIFY(m_services.setScenario({}));
    m_services.clearRequests();
    // Resets the shared context so the dealer fields changed by earlier tests (shop, branch,
    // govNo) start again from the login below.
    ResetContext();
    TestDealer::dealer().govName = kGovName;
    QVERIFY(TestDealer::login({.data = false}));
}

void TestDocMail::cleanup()
{
    // The data module is deleted before the database rows, and the pointer is nulled so a later
    // delete or null check sees no stale object.
    delete DM;
    DM = nullptr;
    if (!m_admin)
        return;
    // Every notice seeded here uses an id in 95000–95999, so this range removes them without
    // touching other mail rows.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE MailID BETWEEN 95000 AND 95999"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocReadCheck WHERE ShopNo IN (:A, :B)"),
                 {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}});
    // The group member rows are removed before the group rows they refer to.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocSubGroup WHERE GroupID IN (:A, :B)"),
                 {{QStringLiteral("A"), kGroupBoth}, {QStringLiteral("B"), kGroupOther}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocGroup WHERE GroupID IN (:A, :B)"),
                 {{QStringLiteral("A"), kGroupBoth}, {QStringLiteral("B"), kGroupOther}});
    // Every notice, letterhead and shop seeded here carries GovNo '80', so this clears the
    // letterhead that letterhead() inserts.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocInfo WHERE GovNo = '80'"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo IN (:A, :B)"),
                 {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}});
    // Removes downloaded attachments so the checks for existence and re-download in the next test
    // start from no file.
    for (const QString &name : {kAttachment, kMissing})
        QFile::remove(localFile(name));
}

void TestDocMail::cleanupTestCase()
{
    // Runs cleanup once more so the last test's rows and files do not outlive the test case. The
    // harness is then stopped.
    cleanup();
    m_services.stop();
}

void TestDocMail::shop(const QString &no, const QString &subNo)
{
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, GovSubNo, ShopName, State)"
                                " VALUES (:S, '80', :B, '시험상사', '영업')"),
                 {{QStringLiteral("S"), no}, {QStringLiteral("B"), subNo}});
}

// A released notice of group kGroupBoth for every branch unless values say otherwise.
void TestDocMail::notice(int mailId, const QVariantHash &values)
{
    // DocNo is derived from the id: 95015 becomes "15", which letterhead() expects to see in "제
    // 2026 - 15 호" together with YY "2026". A non-empty CfmDay and UseYN "Y" make the notice
    // released, and GovSubNo "1" makes it reach every branch.
    QVariantHash row{{QStringLiteral("MailID"), mailId},
                     {QStringLiteral("GovNo"), QStringLiteral("80")},
                     {QStringLiteral("GovSubNo"), QStringLiteral("1")},
                     {QStringLiteral("GroupID"), kGroupBoth},
                     {QStringLiteral("YY"), QStringLiteral("2026")},
                     {QStringLiteral("DocNo"), QString::number(mailId - 95000)},
                     {QStringLiteral("DocGbn"), QStringLiteral("공지")},
                     {QStringLiteral("ExecDay"), QStringLiteral("20260105")},
                     {QStringLiteral("DocTitle"), QStringLiteral("알림 %1").arg(mailId)},
                     {QStringLiteral("Recv"), QStringLiteral("회원사 대표")},
                     {QStringLiteral("Content"), QStringLiteral("첫째 줄\r\n둘째 줄")},
                     {QStringLiteral("CfmDay"), QStringLiteral("20260105")},
                     {QStringLiteral("UseYN"), QStringLiteral("Y")}};
    // insert replaces an existing key, so values can override a default, add a column, or set a
    // null QVariant to write NULL.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    QStringList cols;
    QStringList params;
    // Column names and placeholders come from the same loop, so they pair up whatever order the
    // hash iterates in. Each key becomes both a column and a named parameter bound from row.
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << it.key();
        params << u':' + it.key();
    }
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_DocMail (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')),
        row);
}

void TestDocMail::letterhead(const QVariantHash &values)
{
    // The default letterhead has no DocStamp or DocLogo. letterhead tests and letterPerAssociation
    // add them through values.
    QVariantHash row{{QStringLiteral("GovNo"), QStringLiteral("80")},
                     {QStringLiteral("GovSubNo"), QStringLiteral("1")},
                     {QStringLiteral("DocNoType"), QStringLiteral("서울조합 제####호")},
                     {QStringLiteral("DocPyoa"), QStringLiteral("믿음과 신뢰의 자동차 매매")},
                     {QStringLiteral("DocTitle"), QStringLiteral("서울자동차매매사업조합")},
                     {QStringLiteral("Addr"), QStringLiteral("서울특별시 강서구 중앙로 1")},
                     {QStringLiteral("Addr2"), QStringLiteral("전화 02-000-0000")},
                     {QStringLiteral("PsGovName"), QStringLiteral("서울자동차매매사업조합")},
                     {QStringLiteral("Damdang"), QStringLiteral("담당 김담당")}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    // Built the same way as in notice(): each hash key is a column and a placeholder taken in one
    // pass.
    QStringList cols;
    QStringList params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << it.key();
        params << u':' + it.key();
    }
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_DocInfo (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')),
        row);
}

std::unique_ptr<TFrmDocMail> TestDocMail::openWindow(const QString &shopNo, const QString &subNo)
{
    TestDealer::dealer().shopNo = shopNo;
    TestDealer::dealer().govSubNo = subNo;
    // show() comes after construction, so the grid is already filled when tests read it. The
    // unique_ptr closes the window when the test returns.
    auto w = std::make_unique<TFrmDocMail>(TestDealer::dealer());
    w->show();
    return w;
}

QStringList TestDocMail::mailIds(TFrmDocMail &w) const
{
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGMaster"));
    QStringList out;
    // Row 0 is the header. Rows with an empty id are skipped so blank grid rows do not show up as
    // listed notices.
    for (int r = 1; r < grid->rowCount(); ++r)
        if (!grid->cells(TFrmDocMail::ColMailID, r).isEmpty())
            out.append(grid->cells(TFrmDocMail::ColMailID, r));
    return out;
}

int TestDocMail::rowOf(TFrmDocMail &w, int mailId) const
{
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGMaster"));
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->cells(TFrmDocMail::ColMailID, r) == QString::number(mailId))
            return r;
    return -1;
}

void TestDocMail::selectRow(TFrmDocMail &w, int mailId) const
{
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGMaster"));
    const int row = rowOf(w, mailId);
    // On failure QVERIFY2 records the failure and returns from this helper only.
    QVERIFY2(row > 0, "the notice is not listed");
    grid->setRow(row);
    emit grid->cellClicked(TFrmDocMail::ColMailID, row);
}

int TestDocMail::readMarks(const QString &shopNo, int mailId)
{
    // Counts rather than checks existence, so a second mark written for the same shop and mail
    // would show up as 2.
    return TestDb::scalar(
               *m_admin,
               QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DocReadCheck WHERE ShopNo = :S AND MailID = :M"),
               {{QStringLiteral("S"), shopNo}, {QStringLiteral("M"), mailId}})
        .toInt();
}

// Opens the notice as the dealer kShop and returns what its report showed.
PreparedReport TestDocMail::readNotice(int mailId)
{
    // Always reads as kShop on branch "2", so every notice passed here must reach that branch.
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, mailId);
    // The recorder must exist before BtnReadClick so it catches the report. OnlyReport expects
    // exactly one captured report.
    ReportRecorder output;
    w->BtnReadClick();
    return OnlyReport(output.reports);
}

// Seeds and expectations are shared by all rows. gbn 0 means every kind, 1 letters (공문) only and 2
// notices (공지) only. An empty title or execDay puts no condition on the list. The expected lists
// give the order rows must appear in.
void TestDocMail::listReach_data()
{
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("subNo");
    QTest::addColumn<int>("gbn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("execDay");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("branch 2 dealer") << kShop << "2" << 0 << ""
                                     << "" << QStringList{"95002", "95001"};
    QTest::newRow("branch 3 dealer") << kOtherShop << "3" << 0 << ""
                                     << "" << QStringList{"95006", "95003", "95001"};
    QTest::newRow("letters only") << kOtherShop << "3" << 1 << ""
                                  << "" << QStringList{"95006"};
    QTest::newRow("notices only") << kOtherShop << "3" << 2 << ""
                                  << "" << QStringList{"95003", "95001"};
    QTest::newRow("title part") << kOtherShop << "3" << 0 << "총회"
                                << "" << QStringList{"95003"};
    // If "%" were passed to the query as a pattern wildcard, "100%" would also match other titles.
    // Only 95006 is expected, so the character must be matched literally.
    QTest::newRow("title with a wildcard character") << kOtherShop << "3" << 0 << "100%"
                                                     << "" << QStringList{"95006"};
    QTest::newRow("receipt day") << kOtherShop << "3" << 0 << ""
                                 << "20260201" << QStringList{"95006"};
}

void TestDocMail::listReach()
{
    QFETCH(QString, shopNo);
    QFETCH(QString, subNo);
    QFETCH(int, gbn);
    QFETCH(QString, title);
    QFETCH(QString, execDay);
    QFETCH(QStringList, listed);
    // Rows are expected per dealer as follows. 95001 is on branch 1 and group kGroupBoth, so both
    // dealers see it. 95002 is for branch 2 only and 95003 for branch 3 only. 95004 and 95005 have
    // a NULL and an empty CfmDay. 95007 has UseYN "N". 95006 belongs to kGroupOther, so only
    // kOtherShop sees it.
    notice(95001, {});
    notice(95002, {{QStringLiteral("GovSubNo"), QStringLiteral("2")},
                   {QStringLiteral("DocGbn"), QStringLiteral("공문")}});
    notice(95003, {{QStringLiteral("GovSubNo"), QStringLiteral("3")},
                   {QStringLiteral("DocTitle"), QStringLiteral("정기총회")}});
    notice(95004, {{QStringLiteral("CfmDay"), QVariant()}}); // not released
    notice(95005, {{QStringLiteral("CfmDay"), QString()}});  // not released
    notice(95007, {{QStringLiteral("UseYN"), QStringLiteral("N")}});
    notice(95006, {{QStringLiteral("GroupID"), kGroupOther},
                   {QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("DocTitle"), QStringLiteral("회비 100% 납부")},
                   {QStringLiteral("ExecDay"), QStringLiteral("20260201")}});
    auto w = openWindow(shopNo, subNo);
    w->findChild<QLineEdit *>(QStringLiteral("DocTitle"))->setText(title);
    // keyClicks types the day as a user would instead of calling setText, so any input mask or
    // edit handler on the field runs too. An empty text types nothing.
    QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("ExecDay")), execDay);
    w->findChild<RadioGroup *>(QStringLiteral("DocGbn"))->setItemIndex(gbn);
    // The search is run explicitly after the filters change. Opening the window alone lists with
    // its initial filters.
    w->BtnSeekClick();
    QCOMPARE(mailIds(*w), listed);
}

void TestDocMail::unreadRowsAreRed()
{
    notice(95001, {});
    notice(95002,
           {{QStringLiteral("DocGbn"), QStringLiteral("공문")}, {QStringLiteral("AddFile"), kAttachment}});
    // A read-check row for this shop is what makes ColReadYn show "Y". 95002 has none, so it is
    // unread.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, 95001)"),
                 {{QStringLiteral("S"), kShop}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    QCOMPARE(grid->cells(TFrmDocMail::ColReadYn, rowOf(*w, 95001)), QStringLiteral("Y"));
    QCOMPARE(grid->cells(TFrmDocMail::ColReadYn, rowOf(*w, 95002)), QStringLiteral("N"));
    QCOMPARE(grid->cells(TFrmDocMail::ColGroupName, rowOf(*w, 95002)), QStringLiteral("전체 회원"));
    auto *addFile = w->findChild<QPushButton *>(QStringLiteral("BtnAddFile"));
    // The attachment button is hidden until a row with an AddFile is selected. It is hidden again
    // when a row without one is selected.
    QVERIFY(addFile->isHidden());
    selectRow(*w, 95002);
    QVERIFY(!addFile->isHidden());
    selectRow(*w, 95001);
    QVERIFY(addFile->isHidden());

    // The unread row is written in red, the clicked one on the tip colour.
    grid->resize(1200, 200);
    const QImage shot = grid->grab().toImage();
    const QRect unread = grid->cellRect(TFrmDocMail::ColDocTitle, rowOf(*w, 95002));
    bool red = false;
    for (int x = unread.left(); x < unread.right() && !red; ++x)
        for (int y = unread.top(); y < unread.bottom() && !red; ++y) {
            // cellRect is in viewport coordinates, while the grabbed image covers the whole grid.
            // The viewport's offset inside the grid is added to reach the right pixel.
            const QColor c = shot.pixelColor(x + grid->viewport()->x(), y + grid->viewport()->y());
            // A pixel counts as red only when red is above 150 and green and blue are each below
            // 100. The scan stops at the first such pixel in the unread title cell.
            red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    QVERIFY(red);
}

void TestDocMail::readMarkIsWrittenOnce()
{
    notice(95001, {});
    auto w = openWindow(kShop, QStringLiteral("2"));
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    // One recorder catches both reports, so the count of 2 below shows that the second read still
    // prints, even though it writes no new mark.
    ReportRecorder output;
    selectRow(*w, 95001);
    w->BtnReadClick();
    // Only the reading shop gets a mark. kOtherShop also sees 95001, but its count must stay 0.
    QCOMPARE(readMarks(kShop, 95001), 1);
    QCOMPARE(readMarks(kOtherShop, 95001), 0);
    QCOMPARE(grid->cells(TFrmDocMail::ColReadYn, rowOf(*w, 95001)), QStringLiteral("Y"));
    selectRow(*w, 95001);
    w->BtnReadClick();
    QCOMPARE(readMarks(kShop, 95001), 1);
    QCOMPARE(output.reports.size(), 2);

    // A window that still shows the row unread (read meanwhile elsewhere) writes no second mark.
    auto stale = openWindow(kOtherShop, QStringLiteral("3"));
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, 95001)"),
                 {{QStringLiteral("S"), kOtherShop}});
    selectRow(*stale, 95001);
    // An empty script: any message box shown during the click fails the test. A duplicate mark
    // must therefore be avoided without reporting an error to the user.
    MessageScript noMessage;
    stale->BtnReadClick();
    QCOMPARE(readMarks(kOtherShop, 95001), 1);
}

void TestDocMail::noticeSheet_data()
{
    // govNo sets the dealer's association for the whole test. Only "14" expects the approval box
    // items on the notice sheet.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("approvalBox");
    QTest::newRow("association 80") << "80" << false;
    QTest::newRow("association 14") << "14" << true;
}

void TestDocMail::noticeSheet()
{
    QFETCH(QString, govNo);
    QFETCH(bool, approvalBox);
    TestDealer::dealer().govNo = govNo;
    // The content mixes CRLF, a stray LF before a CRLF, and a trailing CRLF. The expected lines
    // show that "\n\r\n" yields one empty line and that the final CRLF adds no line.
    notice(95001, {{QStringLiteral("Content"), QStringLiteral("가 줄\r\n나 줄\n\r\n라 줄\r\n")},
                   {QStringLiteral("DocNo"), QStringLiteral("27")},
                   {QStringLiteral("ExecDay"), QStringLiteral("20260105")},
                   {QStringLiteral("DocTitle"), QStringLiteral("설 연휴 휴무 안내")}});
    ReportRecorder output;
    const PreparedReport r = readNotice(95001);
    // The notice kind (공지, the default DocGbn) selects the RepGonji form. letterPadding expects
    // RepGonMun for 공문.
    QCOMPARE(r.name, QStringLiteral("RepGonji"));
    QCOMPARE(
        PrintedTexts(r, QStringLiteral("Content")),
        (QStringList{QStringLiteral("가 줄"), QStringLiteral("나 줄"), QString(), QStringLiteral("라 줄")}));
    const PreparedPage &page = r.pages.first();
    QCOMPARE(page.find(QStringLiteral("Title"))->text(), QStringLiteral("공   지   사   항"));
    QCOMPARE(page.find(QStringLiteral("DocNo"))->text(), QStringLiteral("27"));
    // The stored yyyymmdd day is printed with dashes: 20260105 becomes 2026-01-05.
    QCOMPARE(page.find(QStringLiteral("ExecDay"))->text(), QStringLiteral("2026-01-05"));
    QCOMPARE(page.find(QStringLiteral("GovName"))->text(), kGovName);
    QCOMPARE(page.find(QStringLiteral("Recv"))->text(), QStringLiteral("회원사 대표"));
    QCOMPARE(page.find(QStringLiteral("DocTitle"))->text(), QStringLiteral("설 연휴 휴무 안내"));
    // Every one of these seven items must be present when approvalBox is true and absent
    // otherwise.
    for (const char *name : {"Shape1", "Line3", "Line4", "Line5", "Memo22", "Memo23", "Memo24"})
        QCOMPARE(page.find(QLatin1String(name)) != nullptr, approvalBox);
}

// By the layout note above, 52 lines fit page 1 and 65 each further page, and the 56 mm sender
// block takes 14 lines of 4 mm. The expected counts follow from this: 38 = 52 − 14 for one page,
// 103 = 52 + 65 − 14 for two, and 168 = 103 + 65 for three.
void TestDocMail::letterLineCount_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("printed");
    QTest::newRow("empty") << 0 << 38;
    QTest::newRow("30") << 30 << 38;
    QTest::newRow("37") << 37 << 38;
    QTest::newRow("38") << 38 << 103;
    QTest::newRow("40") << 40 << 103;
    QTest::newRow("52") << 52 << 103;
    QTest::newRow("53") << 53 << 103;
    QTest::newRow("60 (e = 8)") << 60 << 103;
    QTest::newRow("103") << 103 << 103;
    QTest::newRow("104 (e = 52)") << 104 << 168;
    QTest::newRow("117 (e = 0)") << 117 << 168;
    QTest::newRow("102, a multiple of 51") << 102 << 102;
    QTest::newRow("153, a multiple of 51") << 153 << 153;
}

void TestDocMail::letterLineCount()
{
    QFETCH(int, lines);
    QFETCH(int, printed);
    QCOMPARE(TFrmDocMail::LetterLineCount(lines), printed);
}

void TestDocMail::letterPadding_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("printed");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("atFoot");
    // printed is the line count after padding with empty lines, and pages is the page count.
    // atFoot says whether the sender block is pushed to its fixed place at the foot of the last
    // page.
    QTest::newRow("30 lines") << 30 << 38 << 1 << true;
    QTest::newRow("40 lines") << 40 << 103 << 2 << true;
    QTest::newRow("60 lines") << 60 << 103 << 2 << true;
    QTest::newRow("110 lines") << 110 << 168 << 3 << true;
    // Not padded: the sender block follows the text on the last page.
    QTest::newRow("102 lines") << 102 << 102 << 2 << false;
}

void TestDocMail::letterPadding()
{
    QFETCH(int, lines);
    QFETCH(int, printed);
    QFETCH(int, pages);
    QFETCH(bool, atFoot);
    // letterhead({}) is needed because the letter form reads its letterhead and sender fields from
    // TBL_JH_DocInfo.
    letterhead({});
    notice(95001, {{QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("Content"), ::lines(lines).join(QStringLiteral("\r\n"))}});
    const PreparedReport r = readNotice(95001);
    QCOMPARE(r.name, QStringLiteral("RepGonMun"));
    // The first lines must be the content unchanged, and the rest of the printed count only empty
    // padding.
    const QStringList content = PrintedTexts(r, QStringLiteral("Content"));
    QCOMPARE(content.size(), printed);
    QCOMPARE(content.mid(0, lines), ::lines(lines));
    QVERIFY(content.mid(lines).join(QString()).isEmpty());
    QCOMPARE(r.pages.size(), pages);
    // The sender block, marked by PsGovName, must appear on the last page and on no other.
    QCOMPARE(pagesWith(r, QStringLiteral("PsGovName")), QList<int>{pages - 1});
    const ReportObject *sender = r.pages.last().find(QStringLiteral("SenderLine"));
    const ReportObject *lastLine = r.pages.last().findAll(QStringLiteral("Content")).last();
    // The sender line may not overlap the last content line. The 1e-6 tolerance absorbs
    // floating-point error in the geometry.
    QVERIFY(sender->top() >= lastLine->geometry().bottom() - 1e-6);
    if (atFoot)
        QCOMPARE(sender->top(), kPageFootTop + 27);
}

// Expected rule, read from the rows: the text of the pattern before its first '#' is kept, then "
// YY - No 호" is appended. "서울####-####" thus gives "서울 2026 - 15 호", dropping everything from the
// first mark. A pattern without a mark is kept whole.
void TestDocMail::docNoText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("pattern with number mark") << "조합 제####호"
                                              << "조합 제 2026 - 15 호";
    QTest::newRow("first mark only") << "서울####-####"
                                     << "서울 2026 - 15 호";
    QTest::newRow("no mark") << "조합"
                             << "조합 2026 - 15 호";
    QTest::newRow("empty") << ""
                           << " 2026 - 15 호";
}

void TestDocMail::docNoText()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(TFrmDocMail::DocNoText(pattern, QStringLiteral("2026"), QStringLiteral("15")), text);
}

void TestDocMail::letterhead_data()
{
    // stamp and logo decide whether image bytes are stored in DocStamp and DocLogo or the columns
    // stay NULL. The title length decides where the logo goes, and an empty chairMan changes the
    // sender name layout.
    QTest::addColumn<bool>("stamp");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<QString>("govTitle");
    QTest::addColumn<QString>("chairMan");
    QTest::newRow("stamp, logo, short title, chairman") << true << true << "서울자동차매매사업조합"
                                                        << "이사장 홍길동";
    QTest::newRow("without stamp and logo") << false << false << "서울자동차매매사업조합"
                                            << "이사장 홍길동";
    QTest::newRow("logo and a long title") << true << true << "서울특별시자동차매매사업조합연합"
                                           << "이사장 홍길동";
    QTest::newRow("no chairman") << true << false << "서울자동차매매사업조합"
                                 << "";
}

void TestDocMail::letterhead()
{
    QFETCH(bool, stamp);
    QFETCH(bool, logo);
    QFETCH(QString, govTitle);
    QFETCH(QString, chairMan);
    // BmpBytes is given distinct colours for the stamp and the logo. A null QVariant stores NULL,
    // which must leave the report picture empty.
    letterhead({{QStringLiteral("DocStamp"), stamp ? QVariant(BmpBytes(Qt::red)) : QVariant()},
                {QStringLiteral("DocLogo"), logo ? QVariant(BmpBytes(Qt::blue)) : QVariant()},
                {QStringLiteral("DocTitle"), govTitle}});
    notice(95015, {{QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("PsChairMan"), chairMan},
                   {QStringLiteral("Ref"), QStringLiteral("팩스 02-000-0001")},
                   {QStringLiteral("Receiver"), QStringLiteral("회원사 대표 귀하")},
                   {QStringLiteral("ExecDay"), QStringLiteral("20260310")}});
    const PreparedReport r = readNotice(95015);
    const PreparedPage &first = r.pages.first();
    const PreparedPage &last = r.pages.last();
    QCOMPARE(first.find(QStringLiteral("GovTitle"))->text(), govTitle);
    QCOMPARE(first.find(QStringLiteral("DocPyoa"))->text(), QStringLiteral("믿음과 신뢰의 자동차 매매"));
    QCOMPARE(first.find(QStringLiteral("Recv"))->text(), QStringLiteral("회원사 대표"));
    QCOMPARE(first.find(QStringLiteral("DocTitle"))->text(), QStringLiteral("알림 95015"));
    // Built by DocNoText from the letterhead's DocNoType, the notice's YY "2026" and DocNo "15"
    // (95015 − 95000).
    QCOMPARE(last.find(QStringLiteral("DocNoType"))->text(), QStringLiteral("서울조합 제 2026 - 15 호"));
    // The letter prints the day in parentheses, unlike the notice sheet's bare 2026-01-05.
    QCOMPARE(last.find(QStringLiteral("ExecDay"))->text(), QStringLiteral("(2026-03-10)"));
    QCOMPARE(last.find(QStringLiteral("Damdang"))->text(), QStringLiteral("담당 김담당"));
    QCOMPARE(last.find(QStringLiteral("Ref"))->text(), QStringLiteral("팩스 02-000-0001"));
    QCOMPARE(last.find(QStringLiteral("Receiver"))->text(), QStringLiteral("회원사 대표 귀하"));
    QCOMPARE(last.find(QStringLiteral("Addr"))->text(), QStringLiteral("서울특별시 강서구 중앙로 1"));
    QCOMPARE(last.find(QStringLiteral("Addr2"))->text(), QStringLiteral("전화 02-000-0000"));
    QCOMPARE(last.find(QStringLiteral("PsGovName"))->text(), QStringLiteral("서울자동차매매사업조합"));

    QCOMPARE(!last.find(QStringLiteral("Stamp"))->picture().isNull(), stamp);
    const ReportObject *logoItem = first.find(QStringLiteral("Logo"));
    QCOMPARE(!logoItem->picture().isNull(), logo);
    const ReportObject *title = first.find(QStringLiteral("GovTitle"));
    // Next to a title shorter than 14 characters, the logo sits to the left of the title,
    // overlapping it by px(20) ≈ 5.29 mm. Otherwise it keeps the template's 20 mm. "서울자동차매매사업조합"
    // has 11 characters and the long title 16.
    if (logo && govTitle.size() < 14)
        QCOMPARE(logoItem->left(), title->left() - logoItem->width() + px(20));
    else
        QCOMPARE(logoItem->left(), 20.0); // where the template puts it

    const ReportObject *govName = last.find(QStringLiteral("PsGovName"));
    if (chairMan.isEmpty()) {
        QVERIFY(!last.find(QStringLiteral("PsChairMan")));
        // Without a chairman line, the name is set in 20 pt in a box px(50) ≈ 13.23 mm high. Its
        // top is 221 + 4 − 5.29 ≈ 219.71 mm and its text is centred vertically. With a chairman it
        // stays at 17 pt with its top at 225 mm.
        QCOMPARE(govName->font().size, 20.0);
        QCOMPARE(govName->height(), px(50));
        QCOMPARE(govName->top(), kPageFootTop + 4 - px(20));
        QVERIFY(govName->alignment() & Qt::AlignVCenter);
    } else {
        QCOMPARE(last.find(QStringLiteral("PsChairMan"))->text(), chairMan);
        QCOMPARE(govName->font().size, 17.0);
        QCOMPARE(govName->top(), kPageFootTop + 4);
    }
}

void TestDocMail::letterPerAssociation_data()
{
    // Per association, expected: whether page 1 has the approval box, the sender name font size,
    // the sender box width in mm, and the stamp's left edge in mm. Association 11 gets a width of
    // px(650) ≈ 171.98 mm and a stamp at 20 + px(450) ≈ 139.06 mm. The others get 130 mm and 162
    // mm.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("approvalBox");
    QTest::addColumn<double>("nameSize");
    QTest::addColumn<double>("nameWidth");
    QTest::addColumn<double>("stampLeft");
    QTest::newRow("80") << "80" << false << 17.0 << 130.0 << 20 + 142.0;
    QTest::newRow("14") << "14" << true << 17.0 << 130.0 << 20 + 142.0;
    QTest::newRow("99") << "99" << true << 17.0 << 130.0 << 20 + 142.0;
    QTest::newRow("12") << "12" << false << 25.0 << 130.0 << 20 + 142.0;
    QTest::newRow("11") << "11" << false << 17.0 << px(650) << 20 + px(450);
}

void TestDocMail::letterPerAssociation()
{
    QFETCH(QString, govNo);
    QFETCH(bool, approvalBox);
    QFETCH(double, nameSize);
    QFETCH(double, nameWidth);
    QFETCH(double, stampLeft);
    TestDealer::dealer().govNo = govNo;
    // A stamp is stored so the Stamp item has a picture whose left edge can be compared.
    letterhead({{QStringLiteral("DocStamp"), BmpBytes(Qt::red)}});
    notice(95001, {{QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("PsChairMan"), QStringLiteral("이사장 홍길동")}});
    const PreparedReport r = readNotice(95001);
    const PreparedPage &first = r.pages.first();
    const PreparedPage &last = r.pages.last();
    for (const char *name : {"Shape1", "Line3", "Line4", "Line5", "Memo22", "Memo23", "Memo24"})
        QCOMPARE(first.find(QLatin1String(name)) != nullptr, approvalBox);
    for (const char *name : {"PsGovName", "PsChairMan"}) {
        const ReportObject *o = last.find(QLatin1String(name));
        // Association 12's 25 points do not fit the 9 mm boxes: the report layer prints the largest size
        // that does, still above the others' 17.
        if (nameSize > 17)
            QVERIFY2(o->font().size < nameSize && o->font().size > 17,
                     qPrintable(QString::number(o->font().size)));
        else
            QCOMPARE(o->font().size, nameSize);
        // Both sender items, PsGovName and PsChairMan, must have the same width and be centred
        // horizontally.
        QCOMPARE(o->width(), nameWidth);
        QVERIFY(o->alignment() & Qt::AlignHCenter);
    }
    QCOMPARE(last.find(QStringLiteral("Stamp"))->left(), stampLeft);
}

// The exit waits while letters (공문) or notices (공지) of the dealer are unread, whichever they are.
void TestDocMail::exitBlockedWhileUnread_data()
{
    // readBefore are the marks present when the window opens, and counts is the part of the
    // message that gives the unread numbers. readThen are the notices the test reads afterwards so
    // that exit is allowed.
    QTest::addColumn<QList<int>>("readBefore");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QList<int>>("readThen");
    // 95001 a notice, 95002 and 95003 letters of the dealer's branches; 95004 another branch's letter.
    QTest::newRow("letters unread") << QList<int>{95001}
                                    << "공문 : 2 건,\r\r                      공지 : 0 건,"
                                    << QList<int>{95002, 95003};
    QTest::newRow("a notice unread, no letter")
        << QList<int>{95002, 95003} << "공문 : 0 건,\r\r                      공지 : 1 건,"
        << QList<int>{95001};
}

void TestDocMail::exitBlockedWhileUnread()
{
    QFETCH(QList<int>, readBefore);
    QFETCH(QString, counts);
    QFETCH(QList<int>, readThen);
    notice(95001, {});
    notice(95002, {{QStringLiteral("DocGbn"), QStringLiteral("공문")}});
    // 95003 is on branch 2, the dealer's own branch, and counts as the dealer's letter. 95004 is
    // on branch 3, never reaches kShop, and must not be counted.
    notice(95003, {{QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("GovSubNo"), QStringLiteral("2")}});
    notice(95004, {{QStringLiteral("DocGbn"), QStringLiteral("공문")},
                   {QStringLiteral("GovSubNo"), QStringLiteral("3")}});
    for (int id : readBefore)
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, :M)"),
                     {{QStringLiteral("S"), kShop}, {QStringLiteral("M"), id}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    {
        MessageScript script;
        // Each expect takes a text the shown message must match. The second expect below gives
        // only the counts, yet still fails if the numbers differ.
        script.expect(QStringLiteral(" 읽지 않은 문서 ") + counts +
                      QStringLiteral("\r\r     이 있습니다.. 다 읽으시고 종료 하십시요 !!!.."));
        w->BtnExitClick();
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        // The window stays open, so exit is refused while anything is unread.
        QVERIFY(w->isVisible());
        // Escape asks the same.
        script.expect(counts);
        // Escape must run the same unread check as the exit button, not close the window directly.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QVERIFY(w->isVisible());
    }
    // Catches the reports printed by the reads below, so printing does not reach real output.
    ReportRecorder output;
    for (int id : readThen) {
        selectRow(*w, id);
        w->BtnReadClick();
    }
    // After every reachable notice is read, exit must show no message, hide the window and end it
    // with mrOk.
    MessageScript none;
    w->BtnExitClick();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(mrOk));
}

void TestDocMail::openingStopsTheAlarm()
{
    // Connects the data module so the main window fixture and TFrmDocMail::Run can query the
    // database.
    QVERIFY(DM->FDDataConnect());
    MainWindowFixture main;
    main.showBeforeLogin();
    QWidget *alarm = main->AlarmLabel();
    main->TmAlarm()->start();
    alarm->show();
    notice(95001, {});
    // 95001 is marked read beforehand, so the scripted exit below is not refused by the unread
    // check.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, 95001)"),
                 {{QStringLiteral("S"), kShop}});
    // Run shows the window modally and does not return until it closes. The zero-delay timer fires
    // inside that loop, checks the global FrmDocMail, and presses exit.
    QTimer::singleShot(0, [] {
        QVERIFY(FrmDocMail);
        QVERIFY(FrmDocMail->isVisible());
        FrmDocMail->BtnExitClick();
    });
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govSubNo = QStringLiteral("2");
    TFrmDocMail::Run(main.get(), TestDealer::dealer());
    // Running the window must stop the main window's alarm timer, hide its label, and clear
    // FrmDocMail once it closes.
    QVERIFY(!main->TmAlarm()->isActive());
    QVERIFY(alarm->isHidden());
    QVERIFY(!FrmDocMail);
}

void TestDocMail::attachmentDownloadsAndOpens()
{
    notice(95001, {{QStringLiteral("AddFile"), kAttachment}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    Desktop::Recorder desktop;
    MessageScript script;
    // The second argument is the answer the script gives to the question, here yes to downloading.
    script.expect(QStringLiteral("첨부된 파일을 내려 받습니다.  진행하시겠습니까?"), mrYes);
    w->BtnAddFileClick();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(script.seen().first().caption, QStringLiteral("내려받기 확인인"));
    // gFileMode shows the transfer ran in download mode.
    QCOMPARE(gFileMode, QStringLiteral("Down"));
    // The downloaded file is handed once to the desktop to open, by its full local path.
    QCOMPARE(desktop.files(), QList<QString>{localFile(kAttachment)});
    QFile file(localFile(kAttachment));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).startsWith(QStringLiteral("정기총회 안내")));
    // The attachment and its folder are the user's alone.
    constexpr QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(file.permissions() & rights, OwnerOnly::FileRights);
    QCOMPARE(QFile::permissions(TFrmFileUpDown::AttachmentFolder()) & rights, OwnerOnly::FolderRights);
    const QList<QJsonObject> requests = m_services.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    // The harness records the path still percent-encoded. Decoding it lets the Korean file name be
    // compared as text, and the path must be /DocMail/<govNo>/<name>.
    QCOMPARE(QUrl::fromPercentEncoding(requests.first().value(QStringLiteral("path")).toString().toUtf8()),
             QStringLiteral("/DocMail/80/") + kAttachment);
    QVERIFY(TFrmFileUpDown::AttachmentUrl(TestDealer::dealer().govNo, kAttachment)
                .startsWith(m_services.baseUrl() + QStringLiteral("/DocMail/80/")));
}

void TestDocMail::attachmentWithoutAProgramSaysSo()
{
    // The attachment lands in the user's data folder, not beside the program.
    QVERIFY(TFrmFileUpDown::AttachmentFolder().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')));
    QVERIFY(!TFrmFileUpDown::AttachmentFolder().startsWith(QCoreApplication::applicationDirPath()));
    notice(95001, {{QStringLiteral("AddFile"), kAttachment}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    // false makes the recorder report that no program could open the file. The window must then
    // say so with the file's path and keep the downloaded file.
    Desktop::Recorder desktop(false);
    MessageScript script;
    script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrYes);
    script.expect(QStringLiteral("이 파일을 열 수 있는 프로그램이 없습니다.\r\r") + localFile(kAttachment));
    w->BtnAddFileClick();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(QFile::exists(localFile(kAttachment)));
}

void TestDocMail::attachmentKeptOnlyByAssociation80()
{
    // The same steps run once for association 80 and once for 55. Each pass removes the local
    // file, clears the recorded requests and reseeds 95001, so the passes do not affect each
    // other.
    for (const QString &gov : {QStringLiteral("80"), QStringLiteral("55")}) {
        TestDealer::dealer().govNo = gov;
        QFile::remove(localFile(kAttachment));
        m_services.clearRequests();
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE MailID = 95001"));
        notice(95001, {{QStringLiteral("AddFile"), kAttachment}});
        auto w = openWindow(kShop, QStringLiteral("2"));
        selectRow(*w, 95001);
        Desktop::Recorder desktop;
        MessageScript script;
        script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrYes);
        w->BtnAddFileClick();
        // The first click asks, downloads once and opens the file, whatever the association.
        QCOMPARE(desktop.files().size(), 1);
        QCOMPARE(m_services.requests().size(), 1);
        // Second click.
        w->BtnAddFileClick();
        // For 80 the file stays after opening, so the second click opens it again without a
        // question. For 55 the file is gone after the first open, and the second click opens
        // nothing.
        if (gov == QLatin1String("80")) {
            QCOMPARE(desktop.files().size(), 2);
            QVERIFY(QFile::exists(localFile(kAttachment)));
        } else {
            QCOMPARE(desktop.files().size(), 1);
            QVERIFY(!QFile::exists(localFile(kAttachment)));
            // Third click: downloaded again.
            script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrYes);
            w->BtnAddFileClick();
            QCOMPARE(desktop.files().size(), 2);
            QCOMPARE(m_services.requests().size(), 2);
        }
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    }
}

void TestDocMail::attachmentDeclined()
{
    notice(95001, {{QStringLiteral("AddFile"), kAttachment}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    Desktop::Recorder desktop;
    MessageScript script;
    // Answering no must stop everything: no request, no file and nothing opened.
    script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrNo);
    w->BtnAddFileClick();
    QVERIFY(desktop.files().isEmpty());
    QVERIFY(m_services.requests().isEmpty());
    QVERIFY(!QFile::exists(localFile(kAttachment)));
}

void TestDocMail::attachmentNameWithPath_data()
{
    // Each name carries a folder part, names the folder itself or its parent, starts with ':'
    // (Qt's resource path prefix), hides its real extension with a right-to-left override, or
    // contains a control character.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../정기총회_안내.txt";
    QTest::newRow("sub folder") << "sub/정기총회_안내.txt";
    QTest::newRow("absolute") << "/tmp/정기총회_안내.txt";
    QTest::newRow("backslash folder") << "..\\정기총회_안내.txt";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("the folder itself") << ".";
    QTest::newRow("resource path") << ":정기총회_안내.txt";
    QTest::newRow("right-to-left override") << QString::fromUtf16(u"안내\u202etxt.exe");
    QTest::newRow("control character") << QStringLiteral("안내\n.txt");
}

void TestDocMail::attachmentNameWithPath()
{
    QFETCH(QString, name);
    notice(95001, {{QStringLiteral("AddFile"), name}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    Desktop::Recorder desktop;
    MessageScript script;
    // The name is rejected before the download question, which is why this message is the only one
    // expected.
    script.expect(QStringLiteral("첨부파일 이름이 올바르지 않아 내려 받을 수 없습니다."));
    w->BtnAddFileClick();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(desktop.files().isEmpty());
    QVERIFY(m_services.requests().isEmpty());
    // The window's refusal agrees with the same name check exposed as IsPlainFileName.
    QVERIFY(!TFrmFileUpDown::IsPlainFileName(name));
}

void TestDocMail::attachmentDownloadFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<int>("requests");
    // kMissing is not served by the harness. The second row serves kAttachment but forces status
    // 500. Either way exactly one request is made and nothing is retried.
    QTest::newRow("not on the server") << kMissing << QJsonObject() << 1;
    QTest::newRow("server error") << kAttachment
                                  << QJsonObject{{QStringLiteral("docmail"),
                                                  QJsonObject{{QStringLiteral("status"), 500}}}}
                                  << 1;
}

void TestDocMail::attachmentDownloadFails()
{
    QFETCH(QString, name);
    QFETCH(QJsonObject, scenario);
    QFETCH(int, requests);
    QVERIFY(m_services.setScenario(scenario));
    notice(95001, {{QStringLiteral("AddFile"), name}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    Desktop::Recorder desktop;
    MessageScript script;
    script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrYes);
    script.expect(
        QStringLiteral("지금은 다운로드를 처리할 수 가 없습니다.\r\r조합 서버 연결을 종료합니다.\r\r조금후에 "
                       "다시 실행하십시요."));
    w->BtnAddFileClick();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(desktop.files().isEmpty());
    // A failed download must leave no partial file behind and open nothing.
    QVERIFY(!QFile::exists(localFile(name)));
    QCOMPARE(m_services.requests().size(), requests);
}

void TestDocMail::attachmentNeedsHttps()
{
    // A plain listener that would take the request if one were sent.
    QTcpServer listener;
    // An ordinary TCP listener on a free local port. If the download were sent over the plain http
    // URL set below, this listener would receive the connection.
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("download"),
                        QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()));
    // The short timeout keeps a failed connection from blocking the test for long. It is cleared
    // right after the click, before any check that could end the test early.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("2"));
    notice(95001, {{QStringLiteral("AddFile"), kAttachment}});
    auto w = openWindow(kShop, QStringLiteral("2"));
    selectRow(*w, 95001);
    Desktop::Recorder desktop;
    MessageScript script;
    script.expect(QStringLiteral("첨부된 파일을 내려 받습니다."), mrYes);
    script.expect(QStringLiteral("지금은 다운로드를 처리할 수 가 없습니다."));
    w->BtnAddFileClick();
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QString());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // No connection arrived within 200 ms, so an http download host is refused without contacting
    // it.
    QVERIFY(!listener.waitForNewConnection(200));
    QVERIFY(desktop.files().isEmpty());
    QVERIFY(!QFile::exists(localFile(kAttachment)));
}

void TestDocMail::stopEndsTheTransfer()
{
    // An answer that would take 20 s; "종 료" pressed half a second into the transfer ends it.
    QVERIFY(m_services.setScenario(
        {{QStringLiteral("docmail"), QJsonObject{{QStringLiteral("delayMs"), 20000}}}}));
    // Drives the transfer dialog directly, without the notice window, with the file name set as
    // the notice window would set it.
    TFrmFileUpDown dialog(TestDealer::dealer());
    dialog.setWindowTitle(QStringLiteral("첨부 화일을 내려 받습니다."));
    dialog.PaperFileName()->setText(kAttachment);
    // The exit button is clicked 1500 ms after the timer starts, while the delayed answer is still
    // pending. The dialog is the timer's context, so the callback is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(1500, &dialog, [&dialog] {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("BtnExit")), Qt::LeftButton);
    });
    MessageScript script; // no message: the user asked for the stop
    QElapsedTimer clock;
    clock.start();
    const int result = dialog.exec();
    // Under 6000 ms, compared with the 20000 ms delay, shows the stop ended the request instead of
    // waiting for the answer.
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!QFile::exists(localFile(kAttachment)));
    // The request was sent before the stop, so the harness saw exactly one.
    QCOMPARE(m_services.requests().size(), 1);
    QCOMPARE(dialog.StatusText(1), QStringLiteral("전송 준비중입니다."));
}

// Creates the application and runs every private slot as a test, with init and cleanup around each
// one and initTestCase and cleanupTestCase around them all.
QTEST_MAIN(TestDocMail)
#include "tst_docmail.moc"
