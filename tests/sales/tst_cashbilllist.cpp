/*
 * Qt Test cases for the cash receipt screens: the membership check that opens either the receipt
 * list or the join page, the consent and registration forms, and the receipt list with its search,
 * paging, revocation, cancellation, print and export. Each case sets the replies of a local HTTP
 * harness (ServiceHarness) through scenario(). It then drives the forms directly or through their
 * handlers, answering message boxes with MessageScript and modal windows with ModalHelper. Finally
 * it checks the requests the harness recorded, decoded by calls(), and the rows in the test
 * database. initTestCase starts the harness once. init points the cashbill settings at the
 * harness, clears its recorded requests, logs the dealer in and writes the shop row the forms
 * read; cleanup removes the shop's send log rows again.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "sales/CashBillEntries.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "sales/UCashBillJoin.h"
#include "sales/UCashBillList.h"
#include "sales/UCashBillMember.h"
#include "sales/UCashBillSend.h"
#include "support/ExportedSheet.h"
#include "support/GridField.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Membership, the join pages and the receipt list against the stand-in service.
class TestCashBillList : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: skips the whole run when no test database is reachable, otherwise creates the
    // admin connection and the secret key, and starts the harness.
    void initTestCase();
    // Runs before each case; it resets the context and the harness so that calls() only sees the
    // requests of the current case.
    void init();
    void cleanup();

    // Each _data function feeds rows to the slot of the same name below it through QFETCH.
    void membership_data();
    void membership();
    void membershipOfTheGivenDealer();
    void consentBoxes_data();
    void consentBoxes();
    void consentNeedsTheDocuments();
    void registrationInputsInOrder();
    void registrationReplies_data();
    void registrationReplies();

    void periodLimit_data();
    void periodLimit();
    void stateTexts();
    void searchArguments_data();
    void searchArguments();
    void pagingOf25Pages();
    void lastPageRows();
    void itemFilter();
    void popupItems_data();
    void popupItems();
    void revokeCopiesAndResetsTheFlag_data();
    void revokeCopiesAndResetsTheFlag();
    void revokeWithoutLogRowIsRecorded();
    void lostRevokeRetriedRevokesOnce();
    void receiptRevokedOnce();
    void revokedInTheLogReadsRevoked();
    void cancellingReceipt_data();
    void cancellingReceipt();
    void printAndExport();
    void demoLogRowsCarryIdentityNumbers();
    void criteriaKeepOffTheEdges_data();
    void criteriaKeepOffTheEdges();

private:
    // Builds the harness scenario: the shared secret plus a member entry for kCorp; keys in extra
    // override or add to these.
    QJsonObject scenario(const QJsonObject &extra = {}) const;
    // Decoded request bodies of one service operation, in the order the harness received them.
    QList<QJsonObject> calls(const QString &operation) const;
    // A service document for kCorp dated today, with the item, amount and identity number that
    // insertLog also writes.
    QJsonObject document(const QString &key, int state, const QString &type = QStringLiteral("승인거래"),
                         const QString &item = QStringLiteral("12가3456")) const;
    // Writes one send log row for kShop; docGbn and oldKey link a cancelling row to the receipt it
    // cancels.
    void insertLog(const QString &key, const QString &syncNo, const QString &billGbn, const QString &docGbn,
                   const QString &state = QStringLiteral("발행 완료"), const QString &oldKey = {});

    // Admin connection to the VXDATA database; cases use it to check and clean rows outside the
    // forms' own session.
    std::unique_ptr<SqlConnection> m_admin;
    // Row helper for the current case, made in init and released in cleanup.
    std::unique_ptr<TestDb::Rows> m_rows;
    // Local HTTP service whose replies follow the current scenario and whose requests are recorded
    // for calls().
    ServiceHarness m_services;
    // Random key given both to the harness scenario and to the cashbill configuration, so the two
    // always agree.
    QString m_secret;
    // Holds the consent document files that consentBoxes writes; it lives for the whole run.
    QTemporaryDir m_dir;
};

namespace {
// Shop number of the logged-in dealer; every log row and every document key in these cases starts
// with it.
const QString kShop = QStringLiteral("CB0101");
// Dealer's business number "220-81-54321" with the dashes removed; the list sends it as CorpNum.
const QString kCorp = QStringLiteral("2208154321");

// Today's date in the service's yyyyMMdd form; documents and expected search dates both use it.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// 32 random bytes, Base64 encoded, which gives a 44-character key that is new for each run.
QString randomSecret()
{
    QByteArray key(32, Qt::Uninitialized);
    for (char &c : key)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(key.toBase64());
}

// A control of a window, by its name.
template<class T> T *child(const QObject &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

// The list's page button i (0 for "1").
QPushButton *pageButton(const QObject &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("P%1").arg(i + 1));
}

// The row of a key in the list (documents issued by earlier cases are listed too); 0 when absent.
int rowOf(const TFrmCashBillList &list, const QString &key)
{
    for (int r = 1; r < list.SGGrid()->rowCount(); ++r) {
        if (fieldCell(list.SGGrid(), "mgtKey", r) == key)
            return r;
    }
    return 0;
}

// isVisibleTo answers whether w would be shown together with window, so it also works on a form
// that has never been shown.
bool visibleIn(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window);
}
} // namespace

// For example, a stranger extra with its own "members" entry replaces the default member entry for
// kCorp, while secretKey is kept.
QJsonObject TestCashBillList::scenario(const QJsonObject &extra) const
{
    QJsonObject cashbill{
        {QStringLiteral("secretKey"), m_secret},
        {QStringLiteral("members"), QJsonObject{{kCorp, QJsonObject{{QStringLiteral("member"), true}}}}}};
    // Keys from extra are inserted last, so they win over the defaults above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        cashbill.insert(it.key(), it.value());
    return {{QStringLiteral("cashbill"), cashbill}};
}

// The harness stores each body Base64-encoded. Only paths ending in "/" plus the operation are
// kept, so "/cashbill/Search" and "/cashbill-test/Search" are both counted.
QList<QJsonObject> TestCashBillList::calls(const QString &operation) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : m_services.requests()) {
        if (r.value(QLatin1String("path")).toString().endsWith(QLatin1Char('/') + operation))
            out.append(QJsonDocument::fromJson(
                           QByteArray::fromBase64(r.value(QLatin1String("body")).toString().toLatin1()))
                           .object());
    }
    return out;
}

// confirmNum is "C" plus the last seven characters of the key; for key CB010120190000071 that
// gives "C0000071", which the revoke tests expect back as orgConfirmNum.
QJsonObject TestCashBillList::document(const QString &key, int state, const QString &type,
                                       const QString &item) const
{
    return {{QStringLiteral("corpNum"), kCorp},
            {QStringLiteral("mgtKey"), key},
            {QStringLiteral("tradeType"), type},
            {QStringLiteral("tradeDate"), today()},
            {QStringLiteral("tradeUsage"), QStringLiteral("소득공제용")},
            {QStringLiteral("itemName"), item},
            {QStringLiteral("identityNum"), QStringLiteral("01012345678")},
            {QStringLiteral("totalAmount"), QStringLiteral("1100000")},
            {QStringLiteral("stateCode"), state},
            {QStringLiteral("confirmNum"), QStringLiteral("C") + key.right(7)}};
}

// YYYY and KeyNo are split out of the key, so the log row's parts match the key the list shows.
void TestCashBillList::insertLog(const QString &key, const QString &syncNo, const QString &billGbn,
                                 const QString &docGbn, const QString &state, const QString &oldKey)
{
    m_rows->insertRow(QStringLiteral("TBL_JH_CashBillSend_Log"),
                      {{QStringLiteral("MgKey"), key},
                       {QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("YYYY"), MgKeyYear(key)},
                       {QStringLiteral("KeyNo"), MgKeyNo(key)},
                       {QStringLiteral("State"), state},
                       {QStringLiteral("SyncNo"), syncNo},
                       {QStringLiteral("SaleGbn"), QStringLiteral("알선위탁")},
                       {QStringLiteral("WorkNo"), TestDealer::dealer().workNo},
                       {QStringLiteral("CashSendGbn"), QStringLiteral("소득공제용")},
                       {QStringLiteral("IdentityNum"), EncryptText(QStringLiteral("010-1234-5678"))},
                       {QStringLiteral("TotalAmt"), QStringLiteral("1100000")},
                       {QStringLiteral("AmtTax"), QStringLiteral("100000")},
                       {QStringLiteral("ItemName"), QStringLiteral("12가3456")},
                       {QStringLiteral("CustomerName"), QStringLiteral("홍길동")},
                       {QStringLiteral("BillGbn"), billGbn},
                       {QStringLiteral("DocGbn"), docGbn},
                       {QStringLiteral("OldMgKey"), oldKey}});
}

// Test mode on QStandardPaths keeps the forms' file locations apart from the user's own.
void TestCashBillList::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QStandardPaths::setTestModeEnabled(true);
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    m_secret = randomSecret();
    // The harness runs for the whole run; init only changes its scenario.
    QVERIFY2(m_services.start(scenario()), qPrintable(m_services.error()));
}

void TestCashBillList::init()
{
    // Clears the state left by the previous case before the dealer fields below are set again.
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("리스트상사");
    TestDealer::dealer().workNo = QStringLiteral("220-81-54321");
    // Both service addresses point to the harness: "url" for the normal association and "test_url"
    // for association "99", as the membership cases check.
    m_services.applyToConfig();
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("url"),
                        m_services.url(QStringLiteral("/cashbill")));
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("test_url"),
                        m_services.url(QStringLiteral("/cashbill-test")));
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("secret_key"), m_secret);
    // Sets the default scenario again, because a case may have left a different one in place.
    QVERIFY(m_services.setScenario(scenario()));
    m_services.clearRequests();
    // The login must succeed before the shop row is written, because the dealer's workNo and
    // shopName below come from this login.
    QVERIFY(TestDealer::login({.shop = kShop, .data = false, .keepModule = true}));
    // Left over when an earlier run was stopped.
    TestDb::exec(
        *m_admin,
        QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'CB01%' OR ShopNo LIKE 'CB00%'"));
    // Made new for each case after the delete, so rows inserted here belong to this case only.
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // GovNo "80" selects the normal service address. BusiType and BusiItem are empty on purpose,
    // because registrationInputsInOrder checks that empty read-only fields do not block saving.
    m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                      {{QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("GovNo"), QStringLiteral("80")},
                       {QStringLiteral("WorkNo"), TestDealer::dealer().workNo},
                       {QStringLiteral("ShopName"), TestDealer::dealer().shopName},
                       {QStringLiteral("TopName"), QStringLiteral("이대표")},
                       {QStringLiteral("BusiType"), QString()},
                       {QStringLiteral("BusiItem"), QString()},
                       {QStringLiteral("Tel"), QStringLiteral("02-111-2222")}});
}

// Log rows are deleted by shop here, including the rows the forms wrote themselves (revocation
// copies), not only those from insertLog.
void TestCashBillList::cleanup()
{
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    m_rows.reset();
}

// Each row gives the association, extra scenario keys, the message box expected (if any) and
// whether the join offer is accepted.
void TestCashBillList::membership_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("message"); // empty: a member, the list opens
    QTest::addColumn<bool>("join");       // the join offer accepted: the consent page opens
    QTest::newRow("member") << "80" << QJsonObject() << QString() << false;
    QTest::newRow("member, test service") << "99" << QJsonObject() << QString() << false;
    const QJsonObject stranger{
        {QStringLiteral("members"), QJsonObject{{kCorp, QJsonObject{{QStringLiteral("member"), false}}}}}};
    QTest::newRow("no member, declined") << "80" << stranger << QStringLiteral("미가입사업장") << false;
    QTest::newRow("no member, join") << "80" << stranger << QStringLiteral("미가입사업장") << true;
    // A scripted failure of CheckIsMember: its code and message must come back to the user in the
    // list's "응답코드 / 응답메시지" format.
    QTest::newRow("service error")
        << "80"
        << QJsonObject{{QStringLiteral("fail"),
                        QJsonObject{{QStringLiteral("CheckIsMember"),
                                     QJsonObject{{QStringLiteral("code"), -99999001},
                                                 {QStringLiteral("message"), QStringLiteral("점검중")}}}}}}
        << QStringLiteral("응답코드 : -99999001\n\r응답메시지 : 점검중") << false;
}

void TestCashBillList::membership()
{
    QFETCH(QString, govNo);
    QFETCH(QJsonObject, extra);
    QFETCH(QString, message);
    QFETCH(bool, join);
    TestDealer::dealer().govNo = govNo;
    QVERIFY(m_services.setScenario(scenario(extra)));
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message, join ? mrYes : mrNo);
    QString opened;
    // Records the objectName of whatever modal window opens and closes it, so that
    // CashBillSeekClick returns; "opened" stays empty when none opens.
    ModalHelper helper([&opened](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    // The message script answers the non-member prompt with Yes for join rows and No otherwise;
    // only Yes leads to the join form.
    CashBillSeekClick(nullptr, TestDealer::dealer());
    QVERIFY(script.allShown());
    const bool member = message.isEmpty();
    QCOMPARE(opened, member ? QStringLiteral("FrmCashBillList")
                     : join ? QStringLiteral("FrmCashBillJoin")
                            : QString());
    // The first recorded request shows which service was asked: association "99" uses the test
    // address.
    const QString path = m_services.requests().value(0).value(QLatin1String("path")).toString();
    QCOMPARE(path, govNo == QLatin1String("99") ? QStringLiteral("/cashbill-test/CheckIsMember")
                                                : QStringLiteral("/cashbill/CheckIsMember"));
    QCOMPARE(calls(QStringLiteral("CheckIsMember")).value(0).value(QLatin1String("CorpNum")).toString(),
             kCorp);
}

// Uses a copy of the logged-in dealer with association "99" and another business number, so both
// the address and CorpNum show whether the given dealer was used.
void TestCashBillList::membershipOfTheGivenDealer()
{
    // Another dealer than the logged-in member: its association picks the service, its business
    // number is the one asked about.
    TestDealer::dealer().govNo = QStringLiteral("80");
    Dealer other = TestDealer::dealer();
    other.govNo = QStringLiteral("99");
    other.workNo = QStringLiteral("123-45-67890");
    MessageScript script;
    script.expect(QStringLiteral("미가입사업장"), mrNo);
    QString opened;
    ModalHelper helper([&opened](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    CashBillSeekClick(nullptr, other);
    QVERIFY(script.allShown());
    QCOMPARE(opened, QString());
    QCOMPARE(m_services.requests().value(0).value(QLatin1String("path")).toString(),
             QStringLiteral("/cashbill-test/CheckIsMember"));
    // The dashes of "123-45-67890" are removed before sending, so the service receives
    // "1234567890".
    QCOMPARE(calls(QStringLiteral("CheckIsMember")).value(0).value(QLatin1String("CorpNum")).toString(),
             QStringLiteral("1234567890"));
}

// Each row lists the boxes clicked in order and the expected state of Next and of the three boxes
// afterwards. For example, "both, then one off" ends with CBPop cleared, which also clears CBAll
// and disables Next.
void TestCashBillList::consentBoxes_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("pop");
    QTest::newRow("none") << QStringList() << false << false << false << false;
    QTest::newRow("info only") << QStringList{"CBInfo"} << false << false << true << false;
    QTest::newRow("both one by one") << QStringList{"CBInfo", "CBPop"} << true << true << true << true;
    QTest::newRow("both, then one off")
        << QStringList{"CBPop", "CBInfo", "CBPop"} << false << false << true << false;
    QTest::newRow("all") << QStringList{"CBAll"} << true << true << true << true;
    QTest::newRow("all off") << QStringList{"CBAll", "CBAll"} << false << false << false << false;
}

void TestCashBillList::consentBoxes()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, next);
    QFETCH(bool, all);
    QFETCH(bool, info);
    QFETCH(bool, pop);
    // Both consent documents must exist on disk for the boxes to be enabled;
    // consentNeedsTheDocuments checks the case where they are missing.
    for (const char *key : {"terms_file", "privacy_file"}) {
        const QString path = m_dir.filePath(QLatin1String(key));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("약관");
        f.close();
        AppConfig::setValue(QStringLiteral("cashbill"), QLatin1String(key), path);
    }
    // Held in a QPointer and deleted at the end, because the form is created with no parent.
    QPointer<TFrmCashBillJoin> join = new TFrmCashBillJoin(TestDealer::dealer());
    QVERIFY(!join->findChild<QPushButton *>(QStringLiteral("BtnNext"))->isEnabled());
    QVERIFY(!visibleIn(join->findChild<QLabel *>(QStringLiteral("LNoTerms")), join));
    for (const QString &name : clicks)
        join->findChild<CheckBox *>(name)->click();
    QCOMPARE(join->findChild<QPushButton *>(QStringLiteral("BtnNext"))->isEnabled(), next);
    QCOMPARE(join->findChild<CheckBox *>(QStringLiteral("CBAll"))->isChecked(), all);
    QCOMPARE(join->findChild<CheckBox *>(QStringLiteral("CBInfo"))->isChecked(), info);
    QCOMPARE(join->findChild<CheckBox *>(QStringLiteral("CBPop"))->isChecked(), pop);
    delete join;
}

// An empty terms_file setting shows the "no terms" label and disables all three boxes, so consent
// cannot be given.
void TestCashBillList::consentNeedsTheDocuments()
{
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("terms_file"), QString());
    TFrmCashBillJoin join(TestDealer::dealer());
    QVERIFY(visibleIn(join.findChild<QLabel *>(QStringLiteral("LNoTerms")), &join));
    QVERIFY(!join.findChild<CheckBox *>(QStringLiteral("CBAll"))->isEnabled());
    QVERIFY(!join.findChild<CheckBox *>(QStringLiteral("CBInfo"))->isEnabled());
    QVERIFY(!join.findChild<CheckBox *>(QStringLiteral("CBPop"))->isEnabled());
}

// Each save reports only the first missing input, so each click needs one more field filled before
// the next message appears.
void TestCashBillList::registrationInputsInOrder()
{
    MessageScript script;
    QPointer<TFrmCashBillMember> m = new TFrmCashBillMember(TestDealer::dealer());
    m->show();
    QCOMPARE(child<Edit>(*m, "WorkNo")->text(), kCorp);
    QCOMPARE(child<Edit>(*m, "TopName")->text(), QStringLiteral("이대표"));
    // Empty read-only business type and item do not stop it; the three inputs are asked in order.
    script.expect(QStringLiteral("비밀번호를 입력해주세요.."));
    m->BtnSaveClick();
    child<Edit>(*m, "PWD")->setText(QStringLiteral("abc12345"));
    script.expect(QStringLiteral("비밀번호를 확인헤 주세요..."));
    m->BtnSaveClick();
    child<Edit>(*m, "PWDCf")->setText(QStringLiteral("abc12399"));
    script.expect(QStringLiteral("이메일을 입력해 주세요.."));
    m->BtnSaveClick();
    child<Edit>(*m, "ContactEmail")->setText(QStringLiteral("a@b.kr"));
    // A mismatch is caught at "회원가입" too, before anything is sent.
    script.expect(QStringLiteral("비밀번호가 일치하지 않습니다."));
    // The two passwords differ (…345 vs …399), so saving stops at the comparison, and calls()
    // confirms that no JoinMember request was sent.
    m->BtnSaveClick();
    QVERIFY(script.allShown());
    QVERIFY(calls(QStringLiteral("JoinMember")).isEmpty());
    delete m;
}

// code 1 means the harness accepts the registration; 0 means it refuses it.
void TestCashBillList::registrationReplies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("closes");
    QTest::newRow("registered") << 1 << true;
    QTest::newRow("refused") << 0 << false;
}

void TestCashBillList::registrationReplies()
{
    QFETCH(int, code);
    QFETCH(bool, closes);
    QVERIFY(m_services.setScenario(scenario(
        {{QStringLiteral("join"),
          QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), QStringLiteral("답")}}}})));
    MessageScript script;
    QPointer<TFrmCashBillMember> m = new TFrmCashBillMember(TestDealer::dealer());
    m->show();
    child<Edit>(*m, "PWD")->setText(QStringLiteral("abc12345"));
    child<Edit>(*m, "PWDCf")->setText(QStringLiteral("abc12345"));
    child<Edit>(*m, "ContactEmail")->setText(QStringLiteral("a@b.kr"));
    // After confirmation the reply code and message are always shown; only an accepted
    // registration adds the completion message.
    script.expect(QStringLiteral("현금영수증 회원가입 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("응답코드 : %1\n\r응답메시지 : 답").arg(code));
    if (closes)
        script.expect(QStringLiteral("회원 가입이 완료 되었습니다"));
    m->BtnSaveClick();
    QVERIFY(script.allShown());
    const QJsonObject form = calls(QStringLiteral("JoinMember")).value(0);
    QCOMPARE(form.value(QLatin1String("CorpNum")).toString(), kCorp);
    // The login ID sent is the business number itself.
    QCOMPARE(form.value(QLatin1String("ID")).toString(), kCorp);
    QCOMPARE(form.value(QLatin1String("PWD")).toString(), QStringLiteral("abc12345"));
    QCOMPARE(form.value(QLatin1String("LinkID")).toString(), QStringLiteral("RODEXA"));
    // The form closes itself with deferred deletion, and without an event loop only this call
    // deletes it; after it the QPointer is null exactly when the form closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m.isNull(), closes);
    // Deleting a null QPointer does nothing, so this line is harmless in the closed case.
    delete m;
}

// Limit of one year: the same day one year later is accepted and one day more is refused. From
// leap day, 28 February of the next year is the limit. An end before the start is not refused by
// this check.
void TestCashBillList::periodLimit_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("15 January to 15 January") << QDate(2025, 1, 15) << QDate(2026, 1, 15) << true;
    QTest::newRow("15 January to 16 January") << QDate(2025, 1, 15) << QDate(2026, 1, 16) << false;
    QTest::newRow("leap day to 28 February") << QDate(2024, 2, 29) << QDate(2025, 2, 28) << true;
    QTest::newRow("leap day to 1 March") << QDate(2024, 2, 29) << QDate(2025, 3, 1) << false;
    QTest::newRow("end before start") << QDate(2026, 3, 1) << QDate(2026, 2, 1) << true;
}

void TestCashBillList::periodLimit()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, accepted);
    // Checks the function directly, then checks that the list gives the same decision: an accepted
    // period sends one Search (which finds nothing), a refused one sends none.
    QCOMPARE(PeriodWithinYear(start, end), accepted);
    MessageScript script;
    QPointer<TFrmCashBillList> list = new TFrmCashBillList(TestDealer::dealer());
    child<MaskEdit>(*list, "StartDay")->setText(start.toString(QStringLiteral("yyyyMMdd")));
    child<MaskEdit>(*list, "EndDay")->setText(end.toString(QStringLiteral("yyyyMMdd")));
    script.expect(accepted ? QStringLiteral("조회 내역이 없습니다.")
                           : QStringLiteral("검색기간은 1년이내로"));
    list->BtnSeekClick(child<QPushButton>(*list, "BtnSeek"));
    QVERIFY(script.allShown());
    QCOMPARE(calls(QStringLiteral("Search")).size(), accepted ? 1 : 0);
    delete list;
}

// 302 is not in the table, while 100 and 306 give empty text.
void TestCashBillList::stateTexts()
{
    const QList<QPair<int, QString>> table{{300, QStringLiteral("발행완료")},
                                           {301, QStringLiteral("전송중")},
                                           {303, QStringLiteral("전송중")},
                                           {304, QStringLiteral("전송완료")},
                                           {305, QStringLiteral("전송실패")},
                                           {400, QStringLiteral("발행취소")},
                                           {100, QString()},
                                           {306, QString()}};
    for (const auto &[code, text] : table)
        QCOMPARE(CashBillStateText(code), text);
    QCOMPARE(CashBillDocType(QStringLiteral("승인거래")), QStringLiteral("일반"));
    QCOMPARE(CashBillDocType(QStringLiteral("취소거래")), QStringLiteral("취소"));
    // Arguments as total 23, page size 10, page 3, rows in the reply 3: the last page of 23
    // receipts shows 3 rows.
    QCOMPARE(CashBillPageRows(23, 10, 3, 3), 3);
    QCOMPARE(CashBillPageRows(23, 10, 1, 10), 10);
    // Never more rows than the reply holds.
    QCOMPARE(CashBillPageRows(50, 10, 2, 4), 4);
}

// The "sent only" box narrows the search to state 304 and normal trades; otherwise all states and
// both trade types are asked for.
void TestCashBillList::searchArguments_data()
{
    QTest::addColumn<bool>("sentOnly");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("all") << false << QStringList{"100", "3**", "4**"} << QStringList{"N", "C"};
    QTest::newRow("sent only") << true << QStringList{"304"} << QStringList{"N"};
}

void TestCashBillList::searchArguments()
{
    QFETCH(bool, sentOnly);
    QFETCH(QStringList, states);
    QFETCH(QStringList, types);
    MessageScript script;
    QPointer<TFrmCashBillList> list = new TFrmCashBillList(TestDealer::dealer());
    child<CheckBox>(*list, "CBEnd")->setChecked(sentOnly);
    // Typed with dashes; the request must carry the digits only ("01012345678").
    child<Edit>(*list, "IdentityNum")->setText(QStringLiteral("010-1234-5678"));
    script.expect(QStringLiteral("조회 내역이 없습니다."));
    list->BtnSeekClick(child<QPushButton>(*list, "BtnSeek"));
    const QJsonObject a = calls(QStringLiteral("Search")).value(0);
    QCOMPARE(a.value(QLatin1String("State")).toVariant().toStringList(), states);
    QCOMPARE(a.value(QLatin1String("TradeType")).toVariant().toStringList(), types);
    QCOMPARE(a.value(QLatin1String("TradeUsage")).toVariant().toStringList(), (QStringList{"P", "C"}));
    QCOMPARE(a.value(QLatin1String("TaxationType")).toVariant().toStringList(), (QStringList{"T", "N"}));
    QCOMPARE(a.value(QLatin1String("QString")).toString(), QStringLiteral("01012345678"));
    QCOMPARE(a.value(QLatin1String("DType")).toString(), QStringLiteral("R"));
    QCOMPARE(a.value(QLatin1String("SDate")).toString(), today());
    QCOMPARE(a.value(QLatin1String("Order")).toString(), QStringLiteral("D"));
    QCOMPARE(a.value(QLatin1String("PerPage")).toInt(), 10);
    delete list;
}

// 250 receipts at 10 per page give 25 pages, shown as groups of ten page buttons.
void TestCashBillList::pagingOf25Pages()
{
    QJsonArray docs;
    for (int i = 1; i <= 250; ++i)
        docs.append(document(kShop + QStringLiteral("2019%1").arg(i, 7, 10, QLatin1Char('0')), 300));
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    QCOMPARE(child<Edit>(list, "SeekCount")->text(), QStringLiteral("250"));
    // One header row plus the ten rows of the first page.
    QCOMPARE(list.SGGrid()->rowCount(), 11);
    // Every row of the page is numbered.
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(list.SGGrid()->cells(TFrmCashBillList::cNo, r), QString::number(r));
    for (int i = 0; i < 10; ++i) {
        QVERIFY(pageButton(list, i)->isVisible());
        QCOMPARE(pageButton(list, i)->text(), QString::number(i + 1));
        // Buttons are 30 pixels apart starting at x = 1: button 0 at 1, button 1 at 31, button 9
        // at 271.
        QCOMPARE(pageButton(list, i)->x(), 30 * (i + 1) - 29);
    }
    QVERIFY(!pageButton(list, 0)->isEnabled());
    QVERIFY(child<QPushButton>(list, "BtnNext")->isEnabled() &&
            child<QPushButton>(list, "BtnPgEnd")->isEnabled());
    QVERIFY(!child<QPushButton>(list, "BtnPrev")->isEnabled() &&
            !child<QPushButton>(list, "BtnPgFirst")->isEnabled());
    // Next moves to the first page of the next group: from page 1 to 11, then to 21.
    child<QPushButton>(list, "BtnNext")->click();
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("Page")).toInt(), 11);
    child<QPushButton>(list, "BtnNext")->click();
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("Page")).toInt(), 21);
    // The last group holds pages 21 to 25, so only five buttons are shown and Next and the
    // last-page button are disabled.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(pageButton(list, i)->text(), QString::number(21 + i));
    for (int i = 5; i < 10; ++i)
        QVERIFY(!pageButton(list, i)->isVisible());
    QVERIFY(child<QPushButton>(list, "BtnPgFirst")->isEnabled() &&
            child<QPushButton>(list, "BtnPrev")->isEnabled());
    QVERIFY(!child<QPushButton>(list, "BtnNext")->isEnabled() &&
            !child<QPushButton>(list, "BtnPgEnd")->isEnabled());
    child<QPushButton>(list, "BtnPrev")->click();
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("Page")).toInt(), 11);
    // Back in the group 11–20, button index 3 is page 14; the current page's button is then
    // disabled.
    pageButton(list, 3)->click();
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("Page")).toInt(), 14);
    QVERIFY(!pageButton(list, 3)->isEnabled());
}

// 23 sent receipts: the last page, page 3, holds 3 rows, so the grid has 4 rows counting the
// header.
void TestCashBillList::lastPageRows()
{
    QJsonArray docs;
    for (int i = 1; i <= 23; ++i)
        docs.append(document(kShop + QStringLiteral("2019%1").arg(i, 7, 10, QLatin1Char('0')), 304));
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    // Enabled by hand so that click() reaches the handler; a disabled button ignores clicks.
    child<QPushButton>(list, "BtnPgEnd")->setEnabled(true);
    child<QPushButton>(list, "BtnPgEnd")->click();
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("Page")).toInt(), 3);
    QCOMPARE(list.SGGrid()->rowCount(), 4);
    // The grid shows code 304 as its text and the trade type "승인거래" as "일반".
    QCOMPARE(fieldCell(list.SGGrid(), "stateCode", 1), QStringLiteral("전송완료"));
    QCOMPARE(fieldCell(list.SGGrid(), "tradeType", 1), QStringLiteral("일반"));
    // "취소" empties the criteria, the page size and the count and leaves one empty row; the next
    // search asks 10 rows.
    child<ComboBox>(list, "RLine")->setCurrentIndex(2);
    child<Edit>(list, "IdentityNum")->setText(QStringLiteral("010-1234-5678"));
    list.BtnCancelClick();
    QCOMPARE(child<ComboBox>(list, "RLine")->currentIndex(), -1);
    QVERIFY(child<Edit>(list, "IdentityNum")->text().isEmpty());
    QVERIFY(child<Edit>(list, "SeekCount")->text().isEmpty());
    QCOMPARE(list.SGGrid()->rowCount(), 2);
    QCOMPARE(list.SGGrid()->cells(TFrmCashBillList::cNo, 1), QStringLiteral("1"));
    for (int c = 1; c < list.SGGrid()->colCount(); ++c)
        QVERIFY2(list.SGGrid()->cells(c, 1).isEmpty(), qPrintable(list.SGGrid()->cells(c, 1)));
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("PerPage")).toInt(), 10);
}

// Every tenth of 30 documents (10, 20, 30) has the item "99다0000", so the filter "다00" keeps 3 of
// them.
void TestCashBillList::itemFilter()
{
    QJsonArray docs;
    for (int i = 1; i <= 30; ++i)
        docs.append(document(kShop + QStringLiteral("2019%1").arg(i, 7, 10, QLatin1Char('0')), 300,
                             QStringLiteral("승인거래"),
                             i % 10 == 0 ? QStringLiteral("99다0000") : QStringLiteral("12가3456")));
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    child<Edit>(list, "ItemName")->setText(QStringLiteral("다00"));
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    // With an item filter set, one page of 1000 rows is asked for, and the rows are filtered in
    // the list, which hides all page buttons.
    QCOMPARE(calls(QStringLiteral("Search")).last().value(QLatin1String("PerPage")).toInt(), 1000);
    QCOMPARE(child<Edit>(list, "SeekCount")->text(), QStringLiteral("3"));
    QCOMPARE(list.SGGrid()->rowCount(), 4);
    for (int i = 0; i < 10; ++i)
        QVERIFY(!pageButton(list, i)->isVisible());
    MessageScript script;
    // An item that matches nothing ends in the "no results" message.
    child<Edit>(list, "ItemName")->setText(QStringLiteral("없는차"));
    script.expect(QStringLiteral("조회 내역이 없습니다."));
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
}

// Revoke (N1) is offered only for an issued (300) approval and cancel (N2) only for a sent (304)
// approval; print (N74) is always offered.
void TestCashBillList::popupItems_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("revoke");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("발행완료") << 300 << "승인거래" << true << false;
    QTest::newRow("전송완료") << 304 << "승인거래" << false << true;
    QTest::newRow("전송완료 cancelling receipt") << 304 << "취소거래" << false << false;
    QTest::newRow("전송중") << 302 << "승인거래" << false << false;
    QTest::newRow("발행완료 cancelling receipt") << 300 << "취소거래" << false << false;
}

void TestCashBillList::popupItems()
{
    QFETCH(int, state);
    QFETCH(QString, type);
    QFETCH(bool, revoke);
    QFETCH(bool, cancel);
    QVERIFY(m_services.setScenario(
        scenario({{QStringLiteral("documents"),
                   QJsonArray{document(kShop + QStringLiteral("20190000001"), state, type)}}})));
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    list.SGMasterRightClickCell(1);
    QCOMPARE(list.N1->isVisible(), revoke);
    QCOMPARE(list.N2->isVisible(), cancel);
    QVERIFY(list.N74->isVisible());
}

// The flags column gives BuyCashYN then SaleCashYN after the revocation: the flag that matches the
// row's BillGbn goes back to N and the other stays Y. Each row has its own key number so that its
// keys are distinct.
void TestCashBillList::revokeCopiesAndResetsTheFlag_data()
{
    QTest::addColumn<QString>("billGbn");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("flags"); // BuyCashYN, SaleCashYN after the revoke
    QTest::addColumn<QString>("keyNo");
    QTest::newRow("판매금액") << "판매금액"
                              << "승인거래"
                              << "NY"
                              << "0000071";
    QTest::newRow("매도인수수료") << "매도인수수료"
                                  << "승인거래"
                                  << "YN"
                                  << "0000072";
}

void TestCashBillList::revokeCopiesAndResetsTheFlag()
{
    QFETCH(QString, billGbn);
    QFETCH(QString, type);
    QFETCH(QString, flags);
    // A sale row with both flags Y, whose generated SyncNo links the log row to it.
    const QString syncNo = m_rows
                               ->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                                           {{QStringLiteral("ShopNo"), kShop},
                                            {QStringLiteral("SaleGbn"), QStringLiteral("알선위탁")},
                                            {QStringLiteral("BuyCashYN"), QStringLiteral("Y")},
                                            {QStringLiteral("SaleCashYN"), QStringLiteral("Y")}})
                               .value(QStringLiteral("SyncNo"))
                               .toString();
    QFETCH(QString, keyNo);
    const QString key = kShop + QStringLiteral("2019") + keyNo;
    insertLog(key, syncNo, billGbn, QStringLiteral("일반"));
    QVERIFY(m_services.setScenario(
        scenario({{QStringLiteral("documents"), QJsonArray{document(key, 300, type)}}})));
    MessageScript script;
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    script.expect(QStringLiteral("12가3456 차량 현금영수증을 발행을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 발행취소되었습니다.."));
    QVERIFY(rowOf(list, key) > 0);
    list.SGMasterRightClickCell(rowOf(list, key));
    list.N1Click();
    QVERIFY(script.allShown());
    // The revoke request refers to the original by its confirmation number and trade date, and
    // brings a new key for the cancelling receipt.
    const QJsonObject revoke = calls(QStringLiteral("RevokeRegistIssue")).value(0);
    QCOMPARE(revoke.value(QLatin1String("orgConfirmNum")).toString(), QStringLiteral("C") + key.right(7));
    QCOMPARE(revoke.value(QLatin1String("orgTradeDate")).toString(), today());
    QCOMPARE(revoke.value(QLatin1String("memo")).toString(), QStringLiteral("발행완료 리스트취소"));
    const QString newKey = revoke.value(QLatin1String("mgtKey")).toString();
    // The revocation writes a copy of the original log row under the new key: a cancelling row
    // that points back to the original and keeps its sync number, bill type and identity number.
    SqlQuery copy(*m_admin, QStringLiteral("SELECT * FROM TBL_JH_CashBillSend_Log WHERE MgKey = :K"),
                  {{QStringLiteral("K"), newKey}});
    copy.open();
    QCOMPARE(copy.recordCount(), 1);
    QCOMPARE(copy.str(QStringLiteral("DocGbn")), QStringLiteral("취소"));
    QCOMPARE(copy.str(QStringLiteral("OldMgKey")), key);
    QCOMPARE(copy.str(QStringLiteral("SyncNo")), syncNo);
    QCOMPARE(copy.str(QStringLiteral("BillGbn")), billGbn);
    QCOMPARE(copy.str(QStringLiteral("KeyNo")), MgKeyNo(newKey));
    QCOMPARE(DecryptText(copy.str(QStringLiteral("IdentityNum"))), QStringLiteral("010-1234-5678"));
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(BuyCashYN, SaleCashYN) FROM TBL_JH_Sale_Manager "
                                           "WHERE SyncNo = :N"),
                            {{QStringLiteral("N"), syncNo}})
                 .toString(),
             flags);
    // The list was asked again.
    QCOMPARE(calls(QStringLiteral("Search")).size(), 2);
}

// The receipt has no log row here, yet a log row for the cancelling receipt is still written, with
// the issued state, "취소" and the old key.
void TestCashBillList::revokeWithoutLogRowIsRecorded()
{
    const QString key = kShop + QStringLiteral("20190000088");
    QVERIFY(
        m_services.setScenario(scenario({{QStringLiteral("documents"), QJsonArray{document(key, 300)}}})));
    MessageScript script;
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    script.expect(QStringLiteral("발행을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 발행취소되었습니다.."));
    list.SGMasterRightClickCell(rowOf(list, key));
    list.N1Click();
    QVERIFY(script.allShown());
    const QString newKey =
        calls(QStringLiteral("RevokeRegistIssue")).value(0).value(QLatin1String("mgtKey")).toString();
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(State, '/', DocGbn, '/', OldMgKey) "
                                           "FROM TBL_JH_CashBillSend_Log WHERE ShopNo = :S AND MgKey = :K"),
                            {{QStringLiteral("S"), kShop}, {QStringLiteral("K"), newKey}})
                 .toString(),
             QStringLiteral("발행 완료/취소/") + key);
}

// Covers a revocation whose reply times out: the retry must find the revocation already made
// instead of revoking a second time.
void TestCashBillList::lostRevokeRetriedRevokesOnce()
{
    const QString key = kShop + QStringLiteral("20190000089");
    insertLog(key, QString(), QStringLiteral("별도"), QStringLiteral("일반"));
    const QJsonArray docs{document(key, 300)};
    // The service revokes, but its reply does not arrive in time.
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    MessageScript script;
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    // The search runs while the scenario has no delay, so only the revocation below is slowed
    // down.
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    QVERIFY(m_services.setScenario(
        scenario({{QStringLiteral("documents"), docs}, {QStringLiteral("delayMs"), 3000}})));
    // The HTTP timeout is set below the harness's 3000 ms delay so that the revoke request fails;
    // the setting is cleared right after the attempt, so later requests use the default.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    script.expect(QStringLiteral("발행을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("응답을 받지 못했습니다"));
    list.SGMasterRightClickCell(rowOf(list, key));
    list.N1Click();
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QString());
    QVERIFY(script.allShown());
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    script.expect(QStringLiteral("발행을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 발행취소되었습니다.."));
    // On the retry the list first asks GetInfo, which shows the receipt already revoked, so no
    // second RevokeRegistIssue is sent and the pending log row is completed.
    list.SGMasterRightClickCell(rowOf(list, key));
    list.N1Click();
    QVERIFY(script.allShown());
    // Asked for first, the revocation was found: one revocation, one row.
    QCOMPARE(calls(QStringLiteral("RevokeRegistIssue")).size(), 1);
    QCOMPARE(calls(QStringLiteral("GetInfo")).size(), 1);
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CONCAT(COUNT(*), '/', MAX(State)) FROM TBL_JH_CashBillSend_Log "
                                      "WHERE ShopNo = :S AND OldMgKey = :K"),
                       {{QStringLiteral("S"), kShop}, {QStringLiteral("K"), key}})
            .toString(),
        QStringLiteral("1/발행 완료"));
}

// A revoked receipt reads "발행취소" and offers no second revocation; neither it nor its cancelling
// document can be revoked: the list, the procedure and the service each refuse.
void TestCashBillList::receiptRevokedOnce()
{
    // The first half revokes through the list, and the rest checks three separate guards against
    // revoking again.
    const QString key = kShop + QStringLiteral("20190000074");
    insertLog(key, QString(), QStringLiteral("별도"), QStringLiteral("일반"));
    QVERIFY(
        m_services.setScenario(scenario({{QStringLiteral("documents"), QJsonArray{document(key, 300)}}})));
    MessageScript script;
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    script.expect(QStringLiteral("발행을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 발행취소되었습니다.."));
    list.SGMasterRightClickCell(rowOf(list, key));
    QVERIFY(list.N1->isVisible());
    list.N1Click();
    QVERIFY(script.allShown());
    QCOMPARE(calls(QStringLiteral("RevokeRegistIssue")).size(), 1);
    const QString cancelKey =
        calls(QStringLiteral("RevokeRegistIssue")).value(0).value(QLatin1String("mgtKey")).toString();

    // Searched again: the receipt reads revoked, its cancelling document is listed; neither offers a
    // revocation, and a revocation asked for anyway is refused before the service is called.
    QVERIFY(rowOf(list, key) > 0 && rowOf(list, cancelKey) > 0);
    QCOMPARE(fieldCell(list.SGGrid(), "stateCode", rowOf(list, key)), QStringLiteral("발행취소"));
    QCOMPARE(fieldCell(list.SGGrid(), "tradeType", rowOf(list, cancelKey)), QStringLiteral("취소"));
    for (const QString &k : {key, cancelKey}) {
        list.SGMasterRightClickCell(rowOf(list, k));
        QVERIFY2(!list.N1->isVisible(), qPrintable(k));
    }
    // The menu item is called even though it is hidden, to check the handler's own guards: one
    // message for the revoked receipt, another for the cancelling document.
    list.SGMasterRightClickCell(rowOf(list, key));
    script.expect(QStringLiteral("발행완료 상태의 현금영수증만 발행취소할 수 있습니다."));
    list.N1Click();
    list.SGMasterRightClickCell(rowOf(list, cancelKey));
    script.expect(QStringLiteral("취소 현금영수증은 발행취소할 수 없습니다."));
    list.N1Click();
    QVERIFY(script.allShown());
    QCOMPARE(calls(QStringLiteral("RevokeRegistIssue")).size(), 1);

    // The procedure refuses both keys and writes no row.
    const auto refusal = [](const QString &oldKey) {
        try {
            ReserveRevokeKey(DM->FDGov, kShop, oldKey);
        } catch (const SqlError &e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(refusal(key), QStringLiteral("이미 발행취소된 현금영수증입니다."));
    QCOMPARE(refusal(cancelKey), QStringLiteral("취소 현금영수증은 발행취소할 수 없습니다."));
    // Only the original row and its cancelling row exist; the two refusals added no row.
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             2);

    // The service refuses them as well.
    const std::unique_ptr<TCashbillService> client = NewCashbillClient(TestDealer::dealer());
    QVERIFY(client);
    // Returns the service's error code, or 1 when the call raises no error; the new keys 75 and 76
    // are unused, so only the state of the original decides.
    const auto serviceCode = [&](const QString &confirmNum, const QString &newKey) {
        try {
            client->RevokeRegistIssue(kCorp, newKey, confirmNum, today(), true, QString(), QString(), false,
                                      0, QString(), QString(), QString(), QString(), QString(), QString());
        } catch (const EPopbillException &e) {
            return e.code();
        }
        return 1L;
    };
    // The harness now reports the original receipt as revoked (400).
    QCOMPARE(client->GetInfo(kCorp, key).stateCode, 400);
    const QString cancelConfirm = fieldCell(list.SGGrid(), "confirmNum", rowOf(list, cancelKey));
    // Revoking the already revoked receipt again and revoking its cancelling document give two
    // different error codes, which tells the two refusals apart.
    QCOMPARE(serviceCode(QStringLiteral("C") + key.right(7), kShop + QStringLiteral("20190000075")),
             -14000020L);
    QCOMPARE(serviceCode(cancelConfirm, kShop + QStringLiteral("20190000076")), -14000019L);
}

// The log's record of a revocation marks the receipt revoked while the service still reports it
// issued (300); a receipt in another state keeps the service's.
void TestCashBillList::revokedInTheLogReadsRevoked()
{
    // Three receipts, each with a cancelling log row: issued for "revoked", waiting for a reply
    // for "pending", issued for "sent".
    const QString revoked = kShop + QStringLiteral("20190000077");
    const QString pending = kShop + QStringLiteral("20190000078");
    const QString sent = kShop + QStringLiteral("20190000079");
    for (const QString &k : {revoked, pending, sent})
        insertLog(k, QString(), QStringLiteral("별도"), QStringLiteral("일반"));
    insertLog(kShop + QStringLiteral("20190000080"), QString(), QStringLiteral("별도"),
              QStringLiteral("취소"), QStringLiteral("발행 완료"), revoked);
    insertLog(kShop + QStringLiteral("20190000081"), QString(), QStringLiteral("별도"),
              QStringLiteral("취소"), QStringLiteral("응답 대기"), pending);
    insertLog(kShop + QStringLiteral("20190000082"), QString(), QStringLiteral("별도"),
              QStringLiteral("취소"), QStringLiteral("발행 완료"), sent);
    QVERIFY(m_services.setScenario(
        scenario({{QStringLiteral("documents"),
                   QJsonArray{document(revoked, 300), document(pending, 300), document(sent, 304)}}})));
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    // Only the receipt whose cancelling row is issued and which the service still reports as 300
    // reads revoked; the waiting row does not count, and 304 keeps its own text.
    QCOMPARE(fieldCell(list.SGGrid(), "stateCode", rowOf(list, revoked)), QStringLiteral("발행취소"));
    QCOMPARE(fieldCell(list.SGGrid(), "stateCode", rowOf(list, pending)), QStringLiteral("발행완료"));
    QCOMPARE(fieldCell(list.SGGrid(), "stateCode", rowOf(list, sent)), QStringLiteral("전송완료"));
    list.SGMasterRightClickCell(rowOf(list, revoked));
    QVERIFY(!list.N1->isVisible());
    list.SGMasterRightClickCell(rowOf(list, pending));
    QVERIFY(list.N1->isVisible());
}

// cancelState is the service state of an existing cancelling receipt. An already sent cancellation
// shows a message, a failed one shows neither a message nor the dialog, and with none the cancel
// dialog opens.
void TestCashBillList::cancellingReceipt_data()
{
    QTest::addColumn<int>("cancelState"); // 0: no cancelling receipt yet
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("first cancel") << 0 << QString() << true;
    QTest::newRow("cancel already sent")
        << 304 << QStringLiteral("이미 현금영수증 취소를 발행한 상태입니다.") << false;
    QTest::newRow("cancel transmission failed") << 305 << QString() << false;
}

void TestCashBillList::cancellingReceipt()
{
    QFETCH(int, cancelState);
    QFETCH(QString, message);
    QFETCH(bool, dialog);
    const QString key = kShop + QStringLiteral("20190000090");
    const QString cancelKey = kShop + QStringLiteral("20190000091");
    insertLog(key, QString(), QStringLiteral("판매금액"), QStringLiteral("일반"));
    QJsonArray docs{document(key, 304)};
    if (cancelState) {
        insertLog(cancelKey, QString(), QStringLiteral("판매금액"), QStringLiteral("취소"),
                  QStringLiteral("발행 완료"), key);
        docs.append(document(cancelKey, cancelState, QStringLiteral("취소거래")));
    }
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("documents"), docs}})));
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    // With the "sent only" box the search asks for state 304 approvals only, so the original
    // receipt is row 1 and the current row for N2Click.
    child<CheckBox>(list, "CBEnd")->setChecked(true);
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    QCOMPARE(fieldCell(list.SGGrid(), "mgtKey", 1), key);
    QString supply;
    QString caption;
    // Reads the supply amount and title of the cancel dialog before closing it; other modal
    // windows are only closed.
    ModalHelper helper(
        [&](QWidget *modal) {
            if (auto *d = qobject_cast<TFrmCashBillSend *>(modal)) {
                supply = child<MoneyEdit>(*d, "Amt")->text();
                caption = d->windowTitle();
            }
            modal->close();
        },
        3000);
    list.N2Click();
    QVERIFY(script.allShown());
    QCOMPARE(helper.ran(), dialog);
    if (dialog) {
        // Supply is the total of 1,100,000 less the 100,000 tax written by insertLog.
        QCOMPARE(supply, QStringLiteral("1,000,000"));
        QCOMPARE(caption, QStringLiteral("취소"));
    }
    // The cancelling receipt's state is asked of the service only when a cancelling receipt
    // exists.
    QCOMPARE(calls(QStringLiteral("GetInfo")).size(), cancelState ? 1 : 0);
}

void TestCashBillList::printAndExport()
{
    // Records the addresses and files handed to the desktop instead of opening them.
    Desktop::Recorder desktop;
    QVERIFY(m_services.setScenario(scenario(
        {{QStringLiteral("documents"), QJsonArray{document(kShop + QStringLiteral("20190000095"), 300)}}})));
    MessageScript script;
    TFrmCashBillList list(TestDealer::dealer());
    list.show();
    list.BtnSeekClick(child<QPushButton>(list, "BtnSeek"));
    list.SGMasterRightClickCell(rowOf(list, kShop + QStringLiteral("20190000095")));
    // The print item opens the service's print address, which must be https and name the receipt's
    // key in its query.
    list.N74Click();
    QCOMPARE(desktop.urls().size(), 1);
    QCOMPARE(desktop.urls().first().scheme(), QStringLiteral("https"));
    QVERIFY(desktop.urls().first().query().contains(kShop + QStringLiteral("20190000095")));
    // An address that is not a web page is not handed to the desktop.
    QVERIFY(m_services.setScenario(scenario(
        {{QStringLiteral("documents"), QJsonArray{document(kShop + QStringLiteral("20190000095"), 300)}},
         {QStringLiteral("printUrl"), QStringLiteral("file:///etc/passwd")}})));
    script.expect(QStringLiteral("인쇄 페이지 주소가 올바르지 않습니다."));
    list.N74Click();
    // The refused address was not added, so the count stays at one.
    QCOMPARE(desktop.urls().size(), 1);
    // The export file is recorded too, and must match the grid as it is shown.
    list.BtnExcelClick();
    QCOMPARE(desktop.files().size(), 1);
    // Each title over its own values, every value as the grid shows it.
    QCOMPARE(SheetDiffersFromGrid(desktop.files().first(), *list.SGGrid()), QString());
    // A row without a key (issued elsewhere) cannot be printed.
    list.SGGrid()->setCells(fieldColumn(list.SGGrid(), "mgtKey"), list.CurrentRow(), QString());
    script.expect(QStringLiteral("Dalvesta에서 발행한내역이 아닙니다..\r\r인쇄할 수 없습니다."));
    list.N74Click();
    QVERIFY(script.allShown());
}

// The demo's log rows carry the identity number of the stand-in's demo receipts, enciphered under the
// run script's cipher settings, so that a demo receipt can be cancelled.
void TestCashBillList::demoLogRowsCarryIdentityNumbers()
{
    // Without the source directory variable the demo script cannot be found, so the case is
    // skipped.
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("PELMORA_SOURCE_DIR is not set (run through ctest)");
    QFile file(source + QStringLiteral("/db/demo/95_cashbill.sql"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(file.readAll());
    // Everything inserted below is rolled back when "loaded" goes out of scope.
    SqlTransaction loaded(*m_admin); // rolled back: the demo dealer's rows stay out of the test server
    // Only INSERT statements are run; the script is split at each semicolon.
    for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (statement.contains(QLatin1String("INSERT")))
            TestDb::exec(*m_admin, statement);
    }
    // The three cipher settings are saved here and restored by the guard on any exit, failed
    // checks included, so the next cases encipher as before.
    const char *const keys[] = {"key", "prefix", "suffix"};
    QStringList kept;
    for (const char *key : keys)
        kept << AppConfig::value(QStringLiteral("cipher"), QLatin1String(key));
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 3; ++i)
            AppConfig::setValue(QStringLiteral("cipher"), QLatin1String(keys[i]), kept.at(i));
    });
    const QStringList runSettings = {QStringLiteral("Zemvo&!"), QStringLiteral("Dm"), QStringLiteral("o")};
    for (int i = 0; i < 3; ++i)
        AppConfig::setValue(QStringLiteral("cipher"), QLatin1String(keys[i]), runSettings.at(i));
    // The demo dealer's shop '1001' must have three send log rows, and each must decrypt to the
    // demo identity number once dashes are removed.
    SqlQuery rows(
        *m_admin,
        QStringLiteral("SELECT MgKey, IdentityNum FROM TBL_JH_CashBillSend_Log WHERE ShopNo = '1001'"));
    rows.open();
    QCOMPARE(rows.recordCount(), 3);
    for (rows.first(); !rows.eof(); rows.next())
        QVERIFY2(DecryptText(rows.str(QStringLiteral("IdentityNum"))).remove(QLatin1Char('-')) ==
                     QStringLiteral("01012345678"),
                 qPrintable(rows.str(QStringLiteral("MgKey"))));
}

// The search criteria and the count line keep a margin from the window's left and right edges.
void TestCashBillList::criteriaKeepOffTheEdges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("left"); // the left edge, else the right one
    QTest::newRow("거래일자") << "label_1" << true;
    QTest::newRow("식별번호 (현금영수증 등록번호)") << "label_4" << true;
    QTest::newRow("건수:") << "label_6" << true;
    QTest::newRow("종료") << "BtnExit" << false;
    QTest::newRow("page size") << "RLine" << false;
}

// The window must be exposed so that the layout has placed the controls before their positions are
// read.
void TestCashBillList::criteriaKeepOffTheEdges()
{
    QFETCH(QString, name);
    QFETCH(bool, left);
    QPointer<TFrmCashBillList> list = new TFrmCashBillList(TestDealer::dealer());
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.data()));
    auto *control = child<QWidget>(*list, qPrintable(name));
    // The control's rectangle in window coordinates; mapTo adds the offsets of all its parent
    // widgets.
    const QRect box(control->mapTo(list.data(), QPoint(0, 0)), control->size());
    constexpr int Margin = 6;
    // QRect::right() is left + width − 1, hence the bound width − 1 − Margin: in an 800-pixel
    // window the right edge may reach 793 at most.
    if (left)
        QVERIFY2(box.left() >= Margin, qPrintable(QStringLiteral("x = %1").arg(box.left())));
    else
        QVERIFY2(box.right() <= list->width() - 1 - Margin,
                 qPrintable(QStringLiteral("right = %1 of %2").arg(box.right()).arg(list->width())));
    delete list;
}

QTEST_MAIN(TestCashBillList)
#include "tst_cashbilllist.moc"
