/*
 * Drives TFrmReturn, the return window, against the test database and the fixture's recording
 * services. init resets the context, points the config at the services, logs in kShop's dealer,
 * adds its dealer row and clears the recorded requests. car inserts a TBL_JH_DemoMaster row in a
 * given state, and openFor loads it into the window. A MessageScript answers each save's
 * confirmation. record reads the saved columns back, and posts counts the requests made to a path.
 * cleanup drops the window, the rows and DM after each case.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/UReturn.h"
#include "support/MessageScript.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

// The return window against the test server and the stand-in services.
class TestReturn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void presets_data();
    void presets();
    void emptyKindIsSent();
    void notifications_data();
    void notifications();
    void refusalSendsNothing();

private:
    // Finds a control by object name; the result is null if no child has that name.
    template<class T> T *c(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    QVariantHash car(const QString &state);
    void openFor(const QVariantHash &row);
    QVariantHash record(int goodNo);
    int posts(const QString &path) const;

    RecordWindowFixture m_fx{{.like = QStringLiteral("ZT%")}};
    // Owned by the test and reset in cleanup before the rows go.
    std::unique_ptr<TFrmReturn> m_window;
};

namespace {
const QString kShop = QStringLiteral("ZT01");
}

void TestReturn::initTestCase()
{
    QString why;
    // Without a database every case of this test is skipped.
    if (!m_fx.connect(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
}

void TestReturn::init()
{
    ResetContext();
    m_fx.services.applyToConfig();
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    QVERIFY(TestDealer::login({.shop = kShop}));
    m_fx.addDealer(kShop, {{"DanjiNo", "01"}, {"ShopName", "시험상사ZT01"}});
    // Cleared last, so posts counts only the requests of the current case.
    m_fx.services.clearRequests();
}

void TestReturn::cleanup()
{
    // The window goes first, then the rows, then DM, so each case starts without them.
    m_window.reset();
    m_fx.removeRows();
    // Nulled as well as deleted, so nothing holds the freed pointer.
    delete DM;
    DM = nullptr;
}

QVariantHash TestReturn::car(const QString &state)
{
    // The returned row carries GoodNo, which the cases use to read the record back.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), {{"GovNo", TestDealer::dealer().govNo},
                                                                      {"ShopNo", kShop},
                                                                      {"BaseNo", 7},
                                                                      {"DemoNo", 4711},
                                                                      {"State", state},
                                                                      {"OldCarNo", "12가3456"},
                                                                      {"ShowDay", "20250301"}});
}

// As the ledger opens it: the row copied into the controls by name, then the state it saw.
void TestReturn::openFor(const QVariantHash &row)
{
    m_window = std::make_unique<TFrmReturn>(TestDealer::dealer());
    // The line edits are named after the columns, so one loop copies them.
    for (const char *name : {"GoodNo", "DemoNo", "BaseNo", "OldCarNo", "ShowDay"})
        c<QLineEdit>(name)->setText(row.value(QLatin1String(name)).toString());
    // Set after the fields; the save checks the record against this state.
    m_window->SetOpeningState(row.value(QStringLiteral("State")).toString());
    m_window->show();
}

QVariantHash TestReturn::record(int goodNo)
{
    QVariantHash out;
    // One scalar query per column, collected under the column's name.
    for (const char *field : {"State", "ReturnGbn", "ReturnBigo", "ReturnNo", "ReturnDay"})
        out[QLatin1String(field)] = TestDb::scalar(
            *m_fx.admin,
            QStringLiteral("SELECT %1 FROM TBL_JH_DemoMaster WHERE GoodNo = :G").arg(QLatin1String(field)),
            {{"G", goodNo}});
    return out;
}

int TestReturn::posts(const QString &path) const
{
    int n = 0;
    for (const QJsonObject &r : m_fx.services.requests())
        n += r.value(QStringLiteral("path")).toString() == path;
    return n;
}

void TestReturn::presets_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Only 미이전 presets a kind and reason, both 계약취소; the other states leave them empty, and Gbn
    // shows the state.
    QTest::newRow("not transferred") << "미이전"
                                     << "계약취소"
                                     << "계약취소";
    QTest::newRow("customer's car") << "제시(고객)"
                                    << ""
                                    << "";
    QTest::newRow("register row") << "원부"
                                  << ""
                                  << "";
}

void TestReturn::presets()
{
    QFETCH(QString, state);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    openFor(car(state));
    QCOMPARE(c<RadioGroup>("ReturnGbn")->selectedText(), kind);
    QCOMPARE(c<QLineEdit>("ReturnBigo")->text(), reason);
    QCOMPARE(c<QLineEdit>("Gbn")->text(), state);
}

void TestReturn::emptyKindIsSent()
{
    // A 제시(고객) car presets no kind, so the save must go through with an empty ReturnGbn.
    const QVariantHash row = car(QStringLiteral("제시(고객)"));
    openFor(row);
    c<QLineEdit>("ReturnBigo")->setText(QStringLiteral("차주 요청"));
    {
        // Anything but "확인" leaves the record alone.
        MessageScript script;
        script.expect(QStringLiteral("반환 처리 하시겠습니까?"), mrNo);
        m_window->BtnSaveClick();
    }
    QCOMPARE(record(row.value("GoodNo").toInt()).value("State").toString(), QStringLiteral("제시(고객)"));
    {
        MessageScript script;
        script.expect(QStringLiteral("반환 처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        m_window->BtnSaveClick();
    }
    // A completed save ends the window with result 1.
    QCOMPARE(m_window->result(), 1);
    const QVariantHash r = record(row.value("GoodNo").toInt());
    QCOMPARE(r.value("State").toString(), QStringLiteral("반환"));
    QCOMPARE(r.value("ReturnGbn").toString(), QString());
    QCOMPARE(r.value("ReturnBigo").toString(), QStringLiteral("차주 요청"));
    // The save assigns a positive return number.
    QVERIFY(r.value("ReturnNo").toInt() > 0);
}

void TestReturn::notifications_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("shopDanji"); // the complex the procedure answers
    QTest::addColumn<QString>("ownDanji");  // gDanjiNo of the context
    QTest::addColumn<int>("complex");
    // Columns: the dealer's association, the DanjiNo stored for the shop, the context's own
    // complex, and the expected posts to /car/demo.php. Only the stored 268 or association 99
    // cause that post; 268 in the context alone does not.
    QTest::newRow("other dealer") << "80"
                                  << "01"
                                  << "01" << 0;
    QTest::newRow("answered 268") << "80"
                                  << "268"
                                  << "01" << 1;
    QTest::newRow("context 268 only") << "80"
                                      << "01"
                                      << "268" << 0;
    QTest::newRow("association 99") << "99"
                                    << "01"
                                    << "01" << 1;
}

void TestReturn::notifications()
{
    QFETCH(QString, govNo);
    QFETCH(QString, shopDanji);
    QFETCH(QString, ownDanji);
    QFETCH(int, complex);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = ownDanji;
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = :D WHERE ShopNo = :S"),
                 {{"D", shopDanji}, {"S", kShop}});
    const QVariantHash row = car(QStringLiteral("미이전"));
    openFor(row);
    {
        MessageScript script;
        script.expect(QStringLiteral("반환 처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        m_window->BtnSaveClick();
    }
    // 미이전 fills in 계약취소, so the kind is saved in every row.
    QCOMPARE(record(row.value("GoodNo").toInt()).value("ReturnGbn").toString(), QStringLiteral("계약취소"));
    // /data.php is posted exactly once whatever the dealer.
    QCOMPARE(posts(QStringLiteral("/data.php")), 1);
    QCOMPARE(posts(QStringLiteral("/car/demo.php")), complex);
}

void TestReturn::refusalSendsNothing()
{
    // The ledger saw "미이전"; the record is in another state by now.
    const QVariantHash row = car(QStringLiteral("제시(고객)"));
    openFor(row);
    // Tells the window it opened on 미이전 while the row holds 제시(고객), so the save finds a changed
    // state.
    m_window->SetOpeningState(QStringLiteral("미이전"));
    {
        MessageScript script;
        script.expect(QStringLiteral("반환 처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요\r차량 상태가 바뀌었습니다"));
        m_window->BtnSaveClick();
    }
    // After the refusal the window stays open, the state is untouched and no service request was
    // made.
    QVERIFY(m_window->isVisible());
    QCOMPARE(record(row.value("GoodNo").toInt()).value("State").toString(), QStringLiteral("제시(고객)"));
    QCOMPARE(m_fx.services.requests().size(), 0);
}

QTEST_MAIN(TestReturn)
#include "tst_return.moc"
