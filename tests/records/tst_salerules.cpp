/*
 * Tests the sale-save helpers. Table-driven checks cover mapping contract-number check results to
 * answers and messages, the used-number message, normalising a typed contract number, the
 * extended-warranty entry, age, rule and offer choices, the shop and employee info strings, sale
 * amount and margin arithmetic, and lenient number parsing. Two read functions are checked against
 * real rows. ReadConNoUsage uses rows inserted through m_admin, and ReadWarrantyOffers uses a
 * car-tax row inserted through m_central. Those tests skip when initTestCase found no test
 * database and left the connections null.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/USaleQueries.h"
#include "records/USaleRules.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QTest>

// The contract-number answers and the extended-warranty offer of the sale save.
class TestSaleRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void conNoAnswers_data();
    void conNoAnswers();
    void conNoUsedMessage();
    void conNoKey_data();
    void conNoKey();
    void conNoUsageRead();
    void warrantyEntry_data();
    void warrantyEntry();
    void youngEnough_data();
    void youngEnough();
    void warrantyRules_data();
    void warrantyRules();
    void warrantyOffers();
    void warrantyRead();
    void outSaleInfo();
    void amounts_data();
    void amounts();
    void numberOrZero_data();
    void numberOrZero();

private:
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_central;
};

namespace {
// Distinct from the shop used by the sale-charges test; conNoUsageRead uses "ZS03" as a second
// shop that owns no rows.
const QString kShop = QStringLiteral("ZS02");
// The three expected offer texts are compared character for character; kQmOffer and kKindOffer
// differ only by a doubled space after the first word.
const QString kFirstOffer =
    QStringLiteral("<FONT face=\"@굴림체\">연장보증 서비스에<br> 가입가능합니다. 가입할까요?</FONT>");
const QString kQmOffer = QStringLiteral(
    "<FONT face=\"@굴림체\">오늘까지만  연장보증 서비스에<br> 가입가능합니다. 가입할까요?</FONT>");
const QString kKindOffer = QStringLiteral(
    "<FONT face=\"@굴림체\">오늘까지만 연장보증 서비스에<br> 가입가능합니다. 가입할까요?</FONT>");
} // namespace

void TestSaleRules::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        return; // the database tests skip themselves
    QVERIFY(TestDb::loadConfig());
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    // The two connections reach different databases; warrantyRead inserts through m_central and
    // skips when it is null, independently of m_admin.
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    QVERIFY(TestDealer::login({.gov = {}}));
}

void TestSaleRules::cleanupTestCase()
{
    delete DM;
    DM = nullptr;
}

void TestSaleRules::conNoAnswers_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    // 0 and any positive result count as valid with no message. -1 and -3 carry fixed texts. -2
    // has an empty message here because ConNoUsedMessage builds the used-number text from the
    // usage record. -4, -99 and any other result below -3 tested map to Refused.
    QTest::newRow("0") << 0 << int(ConNoAnswer::Valid) << QString();
    QTest::newRow("positive") << 3 << int(ConNoAnswer::Valid) << QString();
    QTest::newRow("-1")
        << -1 << int(ConNoAnswer::WrongNumber)
        << QStringLiteral(
               "계약서 번호를 정확히 입력하세요 !.\r\r계약서 번호가 바르다면 조합으로 연락하세요 !.");
    QTest::newRow("-2") << -2 << int(ConNoAnswer::AlreadyUsed) << QString();
    QTest::newRow("-3") << -3 << int(ConNoAnswer::NoForms)
                        << QStringLiteral("계약서 발행 건수가 없습니다 !.\r\r조합으로 연락하세요!.");
    QTest::newRow("-4") << -4 << int(ConNoAnswer::Refused) << QString();
    QTest::newRow("-99") << -99 << int(ConNoAnswer::Refused) << QString();
}

void TestSaleRules::conNoAnswers()
{
    QFETCH(int, result);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QCOMPARE(int(ConNoAnswerOf(result)), answer);
    QCOMPARE(ConNoMessage(ConNoAnswerOf(result)), message);
}

void TestSaleRules::conNoUsedMessage()
{
    // The usage fields go in as sale number, car number, state and day, but the message lists the
    // car number first. The day "20250310" is reformatted to "2025-03-10", and lines are separated
    // by "\r\r".
    QCOMPARE(ConNoUsedMessage({QStringLiteral("25-0012"), QStringLiteral("12가3456"),
                               QStringLiteral("미이전"), QStringLiteral("20250310")}),
             QStringLiteral(
                 "이미 사용하신 계약서 번호 입니다 !.\r\r차량번호 : 12가3456\r\r매도번호 : 25-0012\r\r"
                 "매 도 일 : 2025-03-10\r\r현재상태 : 미이전\r\r계약서 번호가 바르다면 조합으로 연락하세요"));
}

void TestSaleRules::conNoKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    // Numeric input is trimmed and loses leading zeros: "01050" becomes "1050". "000" keeps one
    // zero rather than becoming empty. Non-numeric text such as "61-12" is only trimmed, and empty
    // stays empty.
    QTest::newRow("leading zeros") << "01050"
                                   << "1050";
    QTest::newRow("blanks") << " 1050 "
                            << "1050";
    QTest::newRow("zeros only") << "000"
                                << "0";
    QTest::newRow("not a number") << " 61-12 "
                                  << "61-12";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSaleRules::conNoKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(ConNoKey(typed), key);
}

void TestSaleRules::conNoUsageRead()
{
    if (!m_admin)
        QSKIP("no test database");
    TestDb::Rows rows(*m_admin);
    // GoodNo is not supplied; it is read back from the hash insertRow returns, so the usage row
    // below points at this car.
    const QVariantHash car = rows.insertRow(QStringLiteral("TBL_JH_DemoMaster"), {{"ShopNo", kShop},
                                                                                  {"SaleNo", 250012},
                                                                                  {"OldCarNo", "12가3456"},
                                                                                  {"State", "미이전"},
                                                                                  {"SaleDay", "20250310"}});
    rows.insertRow(QStringLiteral("TBL_JH_UseConNo"),
                   {{"ShopNo", kShop}, {"ConNo", "1050"}, {"GoodNo", car.value("GoodNo")}});
    ConNoUsage usage;
    // The stored number is "1050" and the typed one "01050", so the lookup matches after the same
    // leading-zero normalisation that conNoKey checks.
    QVERIFY(ReadConNoUsage(DM->QryGov, kShop, QStringLiteral("01050"), &usage));
    QCOMPARE(usage.saleNo, QStringLiteral("250012"));
    QCOMPARE(usage.oldCarNo, QStringLiteral("12가3456"));
    QCOMPARE(usage.state, QStringLiteral("미이전"));
    QCOMPARE(usage.saleDay, QStringLiteral("20250310"));
    // Another dealer's usage of the same number is not shown.
    QVERIFY(!ReadConNoUsage(DM->QryGov, QStringLiteral("ZS03"), QStringLiteral("1050"), &usage));
    // A number with no usage row returns false.
    QVERIFY(!ReadConNoUsage(DM->QryGov, kShop, QStringLiteral("1051"), &usage));
}

void TestSaleRules::warrantyEntry_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("carType");
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("entry");
    // Kinds 0 and 1 can enter, and 2 and 3 cannot. The mileage limit sits between 199999 (allowed)
    // and 200000 (refused). Mileage that is not a number does not block entry, but a blank car
    // type does. Gov codes "45", "12", "80" and "11" refuse even with otherwise valid input.
    QTest::newRow("person") << 0 << "150000"
                            << "A1"
                            << "10" << true;
    QTest::newRow("corporation") << 1 << "0"
                                 << "A1"
                                 << "14" << true;
    QTest::newRow("scrapped") << 2 << "0"
                              << "A1"
                              << "14" << false;
    QTest::newRow("export") << 3 << "0"
                            << "A1"
                            << "14" << false;
    QTest::newRow("199999 km") << 0 << "199999"
                               << "A1"
                               << "99" << true;
    QTest::newRow("200000 km") << 0 << "200000"
                               << "A1"
                               << "99" << false;
    QTest::newRow("mileage not a number") << 0 << "약 20만"
                                          << "A1"
                                          << "99" << true;
    QTest::newRow("no car type") << 0 << "100"
                                 << " "
                                 << "99" << false;
    QTest::newRow("45") << 0 << "100"
                        << "A1"
                        << "45" << false;
    QTest::newRow("12") << 0 << "100"
                        << "A1"
                        << "12" << false;
    QTest::newRow("80") << 0 << "100"
                        << "A1"
                        << "80" << false;
    QTest::newRow("11") << 0 << "100"
                        << "A1"
                        << "11" << false;
}

void TestSaleRules::warrantyEntry()
{
    QFETCH(int, kindIndex);
    QFETCH(QString, km);
    QFETCH(QString, carType);
    QFETCH(QString, gov);
    QFETCH(bool, entry);
    QCOMPARE(WarrantyEntry(kindIndex, km, carType, gov), entry);
}

void TestSaleRules::youngEnough_data()
{
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<bool>("young");
    // With today fixed at 2026-03-15, a first day exactly ten years earlier still counts as young,
    // one day earlier does not, and an empty or seven-digit day is never young.
    QTest::newRow("ten years ago today") << "20160315" << true;
    QTest::newRow("one day more") << "20160314" << false;
    QTest::newRow("newer") << "20240101" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a day") << "2016031" << false;
}

void TestSaleRules::youngEnough()
{
    QFETCH(QString, firstDay);
    QFETCH(bool, young);
    QCOMPARE(WarrantyYoungEnough(firstDay, QDate(2026, 3, 15)), young);
}

void TestSaleRules::warrantyRules_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<bool>("young");
    QTest::addColumn<QList<int>>("rules");
    // A "QM" name yields rule 1, plus rule 2 only when domestic; a car that is not young gets no
    // rules. Listed van and truck names give rule 3 or 4, while imported non-QM passenger cars and
    // other van or truck names give nothing.
    QTest::newRow("QM domestic passenger") << "국산"
                                           << "승용"
                                           << "QM6" << true << QList<int>{1, 2};
    QTest::newRow("QM imported") << "수입"
                                 << "승합"
                                 << "QM3" << true << QList<int>{1};
    QTest::newRow("QM too old") << "국산"
                                << "승용"
                                << "QM6" << false << QList<int>{};
    QTest::newRow("imported passenger") << "수입"
                                        << "승용"
                                        << "320i" << true << QList<int>{};
    QTest::newRow("van 스타렉스") << "국산"
                                  << "승합"
                                  << "스타렉스" << true << QList<int>{3};
    QTest::newRow("van 스타리아") << "국산"
                                  << "승합"
                                  << "스타리아" << true << QList<int>{3};
    QTest::newRow("van 카니발") << "국산"
                                << "승합"
                                << "카니발" << true << QList<int>{3};
    QTest::newRow("other van") << "국산"
                               << "승합"
                               << "쏠라티" << true << QList<int>{};
    QTest::newRow("truck 렉스턴") << "국산"
                                  << "화물"
                                  << "렉스턴 스포츠" << true << QList<int>{4};
    QTest::newRow("truck 코란도") << "국산"
                                  << "화물"
                                  << "코란도 스포츠" << true << QList<int>{4};
    QTest::newRow("truck 엑티") << "국산"
                                << "화물"
                                << "엑티언 스포츠" << true << QList<int>{4};
    QTest::newRow("other truck") << "국산"
                                 << "화물"
                                 << "포터" << true << QList<int>{};
}

void TestSaleRules::warrantyRules()
{
    QFETCH(QString, country);
    QFETCH(QString, kind);
    QFETCH(QString, carName);
    QFETCH(bool, young);
    QFETCH(QList<int>, rules);
    QCOMPARE(WarrantyRules(country, kind, carName, young), rules);
}

void TestSaleRules::warrantyOffers()
{
    using O = WarrantyOffer;
    // Gov "10" turns every rule into the first-partner offer. For "14", "16", "31" and "99", rule
    // 1 gives the QM text and rules 2 and 3 the kind text, all second-partner. Offers keep the
    // order of the rules. Gov "55", gov "13", and an empty rule list give no offers.
    QCOMPARE(WarrantyOffers(QStringLiteral("10"), {1, 2}),
             (QList<O>{{kFirstOffer, O::FirstPartner}, {kFirstOffer, O::FirstPartner}}));
    // QLatin1String wraps each C string so the loop can pass it where a QString is expected.
    for (const char *gov : {"14", "16", "31", "99"})
        QCOMPARE(WarrantyOffers(QLatin1String(gov), {1, 2}),
                 (QList<O>{{kQmOffer, O::SecondPartner}, {kKindOffer, O::SecondPartner}}));
    QCOMPARE(WarrantyOffers(QStringLiteral("14"), {3}), (QList<O>{{kKindOffer, O::SecondPartner}}));
    QVERIFY(WarrantyOffers(QStringLiteral("55"), {1, 2}).isEmpty());
    QVERIFY(WarrantyOffers(QStringLiteral("13"), {2}).isEmpty());
    QVERIFY(WarrantyOffers(QStringLiteral("10"), {}).isEmpty());
}

void TestSaleRules::warrantyRead()
{
    if (!m_central)
        QSKIP("no test database");
    TestDb::Rows rows(*m_central);
    rows.insertRow(QStringLiteral("TBL_Car_Tax"),
                   {{"CarType", "ZSALE-QM6"}, {"CarName", "QM6 2.0"}, {"Country", "국산"}, {"Kind", "승용"}});
    const QDate today(2026, 3, 15);
    using O = WarrantyOffer;
    // The inserted car type is domestic, passenger and named "QM6 2.0", with a first day exactly
    // ten years before today. It yields the same two offers as WarrantyOffers("99", {1, 2}). One
    // day older gives none, and a car type with no row gives none.
    QCOMPARE(ReadWarrantyOffers(DM->QryData, QStringLiteral("99"), QStringLiteral("ZSALE-QM6"),
                                QStringLiteral("20160315"), today),
             (QList<O>{{kQmOffer, O::SecondPartner}, {kKindOffer, O::SecondPartner}}));
    QVERIFY(ReadWarrantyOffers(DM->QryData, QStringLiteral("99"), QStringLiteral("ZSALE-QM6"),
                               QStringLiteral("20160314"), today)
                .isEmpty());
    QVERIFY(ReadWarrantyOffers(DM->QryData, QStringLiteral("99"), QStringLiteral("ZSALE-NONE"),
                               QStringLiteral("20200101"), today)
                .isEmpty());
}

void TestSaleRules::outSaleInfo()
{
    // OutEmpInfo starts with "/", so appending it to OutShopInfo gives the combined form.
    // OutShopEmpInfo keeps an empty field as an empty slot, giving "김알선//010-1234-5678".
    QCOMPARE(OutShopInfo(QStringLiteral("서울"), QStringLiteral("강서"), QStringLiteral("한빛모터스")),
             QStringLiteral("서울/강서/한빛모터스"));
    QCOMPARE(OutEmpInfo(QStringLiteral("김알선"), QStringLiteral("L-77"), QStringLiteral("010-1234-5678")),
             QStringLiteral("/김알선/L-77/010-1234-5678"));
    QCOMPARE(OutShopEmpInfo(QStringLiteral("서울"), QStringLiteral("강서"), QStringLiteral("한빛모터스"),
                            QStringLiteral("김알선"), QString(), QStringLiteral("010-1234-5678")),
             QStringLiteral("서울/강서/한빛모터스/김알선//010-1234-5678"));
}

void TestSaleRules::amounts_data()
{
    QTest::addColumn<QString>("conPay");
    QTest::addColumn<QString>("midPay");
    QTest::addColumn<QString>("lastPay");
    QTest::addColumn<QString>("showAmt");
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("margin");
    // Commas are dropped before adding the three payments: 1,000,000 + 2,500,000 + 6,500,000 =
    // 10000000. The margin is sale minus shown amount, here 1000000. Empty or non-numeric fields
    // count as 0, giving 3000000 - 3500000 = -500000. The large row exceeds the 32-bit int range,
    // and the empty shown amount leaves a margin of 12000000000.
    QTest::newRow("separators") << "1,000,000"
                                << "2,500,000"
                                << "6,500,000"
                                << "9,000,000"
                                << "10000000"
                                << "1000000";
    QTest::newRow("empty and text count 0") << ""
                                            << "abc"
                                            << "3,000,000"
                                            << "3,500,000"
                                            << "3000000"
                                            << "-500000";
    QTest::newRow("large") << "12,000,000,000"
                           << "0"
                           << "0"
                           << ""
                           << "12000000000"
                           << "12000000000";
}

void TestSaleRules::amounts()
{
    QFETCH(QString, conPay);
    QFETCH(QString, midPay);
    QFETCH(QString, lastPay);
    QFETCH(QString, showAmt);
    QFETCH(QString, saleAmt);
    QFETCH(QString, margin);
    QCOMPARE(SaleAmountOf(conPay, midPay, lastPay), saleAmt);
    QCOMPARE(MarginOf(saleAmt, showAmt), margin);
}

void TestSaleRules::numberOrZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // Surrounding blanks are trimmed, but trailing text makes the whole value 0 rather than the
    // leading 12.
    QTest::newRow("number") << " 1042 " << 1042;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("text") << "12a" << 0;
}

void TestSaleRules::numberOrZero()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(NumberOrZero(text), number);
}

QTEST_MAIN(TestSaleRules)
#include "tst_salerules.moc"
