/*
 * Tests the sale-contract rules: whether a record may get a contract (ContractRefusal), which
 * report and print path the dealer gets (ContractReportName, ContractOutputBranch), and how
 * FillContractOverlay, FillContractForm, PrepareContractCopies, FillBlankContract and
 * ApplyContractOffsets fill or adjust a loaded Report. Each _data slot supplies rows that the
 * matching slot reads with QFETCH. Records are built from "Field=value" strings by record(), and
 * results are read back with text(), visible() and printed(). Tests change the shared
 * TestDealer::dealer() after init sets its baseline. Several tests log in a different dealer with
 * loginAnother to prove the functions follow the Dealer argument and not the logged-in one.
 */
#include "DocumentTestKit.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/DocumentRecord.h"
#include "documents/SaleContract.h"
#include "report/Report.h"
#include "support/TestDealer.h"

#include <QTest>

using namespace DocumentTestKit;

// The sale contract's rules: who may have one, which report prints it, and how each report is filled.
class TestSaleContract : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before every run of every test function, once per data row, so each row starts
    // from the same dealer.
    void init();
    void refusal_data();
    void refusal();
    void variant_data();
    void variant();
    void overlayFill_data();
    void overlayFill();
    void overlayTypedAmount_data();
    void overlayTypedAmount();
    void amounts_data();
    void amounts();
    void formTexts();
    void copiesOfAssociation12();
    void copiesOfOtherAssociations();
    void consentOfAssociation14();
    void blankContract();
    void blankContractOfTheDealerPassed();
    void pageOffsets();
};

namespace {
// Returns false both for a hidden object and for a name the report lacks, so a check for !visible
// also passes when the object is absent.
bool visible(Report &report, const char *name)
{
    const ReportObject *o = report.findObject(QLatin1String(name));
    return o && o->isVisible();
}

// Logs in a dealer that differs from dealer in association, number and contract-number feature.
void loginAnother(const Dealer &dealer)
{
    // Each field is set to a value that must differ from the given dealer's value. For example,
    // govNo "14" gives "99", and govNo "99" gives "31", so a function that wrongly read the
    // logged-in dealer would see a different association.
    TestDealer::dealer().govNo =
        dealer.govNo == QLatin1String("99") ? QStringLiteral("31") : QStringLiteral("99");
    TestDealer::dealer().shopNo =
        dealer.shopNo == QLatin1String("310731") ? QStringLiteral("999999") : QStringLiteral("310731");
    // The contract-number flag is negated, so the overlay and export-check rows that depend on it
    // would change their result if the global dealer were read.
    TestDealer::dealer().conNoYN = !dealer.conNoYN;
    TestDealer::dealer().shopName = QStringLiteral("다른상사");
    TestDealer::dealer().permitNo = QStringLiteral("P-OTHER");
    TestDealer::dealer().topName = QStringLiteral("다른대표");
    TestDealer::dealer().workNo = QStringLiteral("999-99-99999");
    // The kind switches between the two values the tests use, so corporate-number printing would
    // also differ.
    TestDealer::dealer().shopGbn =
        dealer.shopGbn == QStringLiteral("법인") ? QStringLiteral("개인") : QStringLiteral("법인");
    TestDealer::dealer().corporateNo = QStringLiteral("999999-9999999");
}

// Builds the inputs used by every fill test. The date is fixed so results do not depend on the
// clock, and the parsed value is the text with its commas removed: "15,000,000" gives "15000000",
// while "abc" stays "abc". noVat defaults to false.
ContractInputs typed(const QString &text, bool noVat = false)
{
    ContractInputs in;
    in.today = QStringLiteral("20260210");
    in.typedText = text;
    // The copy is needed because QString::remove changes the string in place and text is a const
    // reference.
    in.typedValue = QString(text).remove(QLatin1Char(','));
    in.noVat = noVat;
    return in;
}
} // namespace

void TestSaleContract::init()
{
    // Shared context is cleared first. The three dealer fields below are then the baseline:
    // association 80, a shop number that starts with those digits, and the personal kind.
    ResetContext();
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().shopNo = QStringLiteral("801234");
    TestDealer::dealer().shopGbn = QStringLiteral("개인");
}

// An empty message means the contract is allowed. a, b and c are the three refusal texts the kit
// defines, so each row names which refusal it expects.
void TestSaleContract::refusal_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("message");
    // Copies of the kit's messages keep the row lines short. b appears only for association 12's
    // scrapped case, and c only for missing contract numbers in association 31.
    const QString a = kContractMessageA, b = kContractMessageB, c = kContractMessageC;
    const QStringList person = {"BuyCustomerGbn=개인", "ConNo=K-1"};
    // Personal and corporate buyers pass when they have a contract number, as the baseline every
    // other row departs from.
    QTest::newRow("person") << "70"
                            << "701234" << false << person << "";
    QTest::newRow("corporation") << "30"
                                 << "301234" << false << QStringList{"BuyCustomerGbn=법인", "ConNo=K-1"}
                                 << "";
    // The buyer kind alone refuses here: association 70 lets a personal buyer through but not a
    // scrapped one.
    QTest::newRow("scrapped, 70") << "70"
                                  << "701234" << false << QStringList{"BuyCustomerGbn=폐차", "ConNo=K-1"}
                                  << a;
    QTest::newRow("export, 80 off") << "80"
                                    << "801234" << false << QStringList{"BuyCustomerGbn=수출", "ConNo=K-1"}
                                    << a;
    // The shop number is the association digits followed by "1234", so "10" gives "101234". addRow
    // formats the row name from the same string.
    for (const char *gov : {"10", "33", "60", "15"})
        QTest::addRow("scrapped, %s", gov) << gov << QStringLiteral("%1%2").arg(gov, "1234") << false
                                           << QStringList{"BuyCustomerGbn=폐차", "ConNo=K-1"} << a;
    // For 14 and 99 the export check depends only on the dealer flag: off refuses with a, on skips
    // the check and gives an empty message.
    for (const char *gov : {"14", "99"}) {
        QTest::addRow("export, %s off", gov) << gov << QStringLiteral("%1%2").arg(gov, "1234") << false
                                             << QStringList{"BuyCustomerGbn=수출", "ConNo=K-1"} << a;
        QTest::addRow("export, %s on: no check", gov)
            << gov << QStringLiteral("%1%2").arg(gov, "1234") << true
            << QStringList{"BuyCustomerGbn=수출", "ConNo=K-1"} << "";
    }
    // Association 80 behaves like 14 and 99, matching the "export, 80 off" row above, which is
    // refused.
    QTest::newRow("export, 80 on: no check")
        << "80"
        << "801234" << true << QStringList{"BuyCustomerGbn=수출", "ConNo=K-1"} << "";
    // 11 and 16 accept a scrapped buyer even with an empty contract number, so neither the
    // buyer-kind check nor the number check applies to them.
    QTest::newRow("scrapped, 11 exempt")
        << "11"
        << "111234" << false << QStringList{"BuyCustomerGbn=폐차", "ConNo="} << "";
    QTest::newRow("scrapped, 16 exempt")
        << "16"
        << "161234" << false << QStringList{"BuyCustomerGbn=폐차", "ConNo="} << "";
    // Association 12 judges export by date. A sale on 20260228 is refused with a, and a sale on
    // 20260301 passes, so 20260301 is the first allowed day.
    QTest::newRow("12 export before 20260301")
        << "12"
        << "121234" << false
        << QStringList{"BuyCustomerGbn=수출", "State=매도", "SaleDay=20260228", "ReturnDay="} << a;
    QTest::newRow("12 export from 20260301")
        << "12"
        << "121234" << false
        << QStringList{"BuyCustomerGbn=수출", "State=매도", "SaleDay=20260301", "ReturnDay="} << "";
    // On the same day a scrapped buyer in association 12 is refused with b instead of a, so the
    // cut-off does not free every buyer kind.
    QTest::newRow("12 scrapped from 20260301")
        << "12"
        << "121234" << false
        << QStringList{"BuyCustomerGbn=폐차", "State=매도", "SaleDay=20260301", "ReturnDay="} << b;
    // With a returned state, ReturnDay decides. SaleDay 20250101 would be refused, but ReturnDay
    // 20260301 is on the cut-off, so the row passes.
    QTest::newRow("12 returned: the return day counts")
        << "12"
        << "121234" << false
        << QStringList{"BuyCustomerGbn=수출", "State=반환", "SaleDay=20250101", "ReturnDay=20260301"} << "";
    // The reverse case: SaleDay 20260305 would pass, but ReturnDay 20260228 is before the cut-off,
    // so the row is refused with a.
    QTest::newRow("12 returned before 20260301")
        << "12"
        << "121234" << false
        << QStringList{"BuyCustomerGbn=수출", "State=반환", "SaleDay=20260305", "ReturnDay=20260228"} << a;
    // An empty sale day counts as before the cut-off, not as allowed.
    QTest::newRow("12 export, no sale day")
        << "12"
        << "121234" << false << QStringList{"BuyCustomerGbn=수출", "State=매도", "SaleDay=", "ReturnDay="}
        << a;
    // A number of only spaces counts as missing, so association 31 refuses with c.
    QTest::newRow("31 without number")
        << "31"
        << "311234" << false << QStringList{"BuyCustomerGbn=개인", "ConNo=  ", "SaleDay=20200101"} << c;
    QTest::newRow("31 with number") << "31"
                                    << "311234" << false
                                    << QStringList{"BuyCustomerGbn=개인", "ConNo=K-9", "SaleDay=20260101"}
                                    << "";
    // Shop 310731 is exempt from the number rule for sales up to 20240905. The next row, one day
    // later, is refused with c.
    QTest::newRow("310731 sold 20240905")
        << "31"
        << "310731" << false << QStringList{"BuyCustomerGbn=개인", "ConNo=", "SaleDay=20240905"} << "";
    QTest::newRow("310731 sold 20240906")
        << "31"
        << "310731" << false << QStringList{"BuyCustomerGbn=개인", "ConNo=", "SaleDay=20240906"} << c;
    // A sale day of only a space is treated as no date and passes, unlike association 12's empty
    // sale day, which is refused.
    QTest::newRow("310731 no sale day")
        << "31"
        << "310731" << false << QStringList{"BuyCustomerGbn=개인", "ConNo=", "SaleDay= "} << "";
    // The buyer kind is checked before the number: an export buyer with no number gets a, not c.
    QTest::newRow("buyer kind before number")
        << "31"
        << "311234" << false << QStringList{"BuyCustomerGbn=수출", "ConNo="} << a;
    // Association 70 has no contract-number rule.
    QTest::newRow("70 without number")
        << "70"
        << "701234" << false << QStringList{"BuyCustomerGbn=개인", "ConNo="} << "";
}

// Only govNo, shopNo and conNoYN vary per row. The other dealer fields keep init's values.
void TestSaleContract::refusal()
{
    QFETCH(QString, govNo);
    QFETCH(QString, shopNo);
    QFETCH(bool, conNoYN);
    QFETCH(QStringList, row);
    QFETCH(QString, message);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().shopNo = shopNo;
    TestDealer::dealer().conNoYN = conNoYN;
    QCOMPARE(ContractRefusal(record(row), TestDealer::dealer()), message);
}

// yangdo and txt are the two boxes the user ticks, and branch is the ContractBranch enum as an
// int. An empty report means no report is chosen for that combination.
void TestSaleContract::variant_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<bool>("yangdo");
    QTest::addColumn<bool>("txt");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("branch");
    // The enum is turned into ints because the column type is int, and variant compares it the
    // same way.
    const int copies = int(ContractBranch::Copies), overlay = int(ContractBranch::Overlay),
              single = int(ContractBranch::SingleCopy);
    // old is 20171231 and the "window of 20180101" row gets the 2018 form, so the 2018 forms start
    // on 20180101.
    const QString now = QStringLiteral("20260210"), old = QStringLiteral("20171231");
    // Association 14 with the flag on uses the overlay. With txt ticked it gets the 2018_DJ form
    // whether or not yangdo is ticked.
    QTest::newRow("A1 14 2018신양식")
        << "14"
        << "141234" << true << true << true << now << "RepYangdo2018_DJ" << overlay;
    QTest::newRow("A1 14 2018신양식 alone")
        << "14"
        << "141234" << true << false << true << now << "RepYangdo2018_DJ" << overlay;
    QTest::newRow("A2 11") << "11"
                           << "111234" << false << true << false << now << "RepYangdo2018_GJ" << overlay;
    QTest::newRow("A2 99 on") << "99"
                              << "991234" << true << true << false << now << "RepYangdo2018_GJ" << overlay;
    QTest::newRow("A3 80 2018신양식")
        << "80"
        << "801234" << true << false << true << now << "RepYangdo_2018_JS" << overlay;
    // With nothing that matches ticked, the overlay path names no report. For example, 99 with
    // only txt ticked, or 16 with nothing ticked, both give an empty name.
    QTest::newRow("A4 99 구양식 alone") << "99"
                                        << "991234" << true << false << true << now << "" << overlay;
    QTest::newRow("A4 16 nothing ticked") << "16"
                                          << "161234" << false << false << false << now << "" << overlay;
    QTest::newRow("A5 16") << "16"
                           << "161234" << false << true << false << now << "RepYangdo_2018_US" << overlay;
    QTest::newRow("A6 13") << "13"
                           << "131234" << false << true << false << now << "RepYangdo_BS" << overlay;
    // With both boxes ticked, 99 gets the older GJ overlay. 11 gets the same form only in the old
    // window, and gets 2018_GJ with yangdo alone now.
    QTest::newRow("A7 99 구양식") << "99"
                                  << "991234" << true << true << true << now << "RepYangdo_GJ" << overlay;
    QTest::newRow("A7 11 구양식") << "11"
                                  << "111234" << false << true << true << old << "RepYangdo_GJ" << overlay;
    QTest::newRow("A8 80") << "80"
                           << "801234" << true << true << false << now << "RepYangdo_JS" << overlay;
    QTest::newRow("A9 14") << "14"
                           << "141234" << true << true << false << now << "RepYangdoTxt" << overlay;
    // The copies branch picks a content-only form when only txt is ticked: the 2018 one now, and
    // the older one in the old window.
    QTest::newRow("B1 12 내용만") << "12"
                                  << "121234" << false << false << true << now << "RepYangdoTxt1_2018"
                                  << copies;
    QTest::newRow("B1 older window") << "10"
                                     << "101234" << false << false << true << old << "RepYangdoTxt1"
                                     << copies;
    QTest::newRow("B2 55") << "55"
                           << "551234" << false << true << false << now << "RepYangdo_2018" << copies;
    // In the copies branch a report is named even with nothing ticked. Dealer 459999 gets the 2018
    // form in the old window, where shop 311234 gets the older form.
    QTest::newRow("B2 older window") << "31"
                                     << "311234" << false << false << false << old << "RepYangdo" << copies;
    QTest::newRow("B2 older window, dealer 9999")
        << "45"
        << "459999" << false << false << false << old << "RepYangdo_2018" << copies;
    // Association 80 with the flag off falls to the copies branch, unlike the overlay rows for 80
    // with the flag on.
    QTest::newRow("B2 80 off") << "80"
                               << "801234" << false << false << false << now << "RepYangdo_2018" << copies;
    QTest::newRow("B2 14 off, window of 20180101") << "14"
                                                   << "141234" << false << false << false << "20180101"
                                                   << "RepYangdo_2018" << copies;
    // Association 70 prints a single copy. 33 uses the same branch with the older form in the old
    // window.
    QTest::newRow("70 single copy") << "70"
                                    << "701234" << false << true << false << now << "RepYangdo_2018"
                                    << single;
    QTest::newRow("33 older window") << "33"
                                     << "331234" << false << true << false << old << "RepYangdo" << single;
}

void TestSaleContract::variant()
{
    QFETCH(QString, govNo);
    QFETCH(QString, shopNo);
    QFETCH(bool, conNoYN);
    QFETCH(bool, yangdo);
    QFETCH(bool, txt);
    QFETCH(QString, today);
    QFETCH(QString, report);
    QFETCH(int, branch);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().shopNo = shopNo;
    TestDealer::dealer().conNoYN = conNoYN;
    // Only today and the two boxes are set. Every other input keeps its default.
    ContractInputs in;
    in.today = today;
    in.yangdo = yangdo;
    in.yangdoTxt = txt;
    QCOMPARE(ContractReportName(in, TestDealer::dealer()), report);
    // The branch depends on the dealer alone, so the same dealer always gets the same branch
    // whatever boxes are ticked.
    QCOMPARE(int(ContractOutputBranch(TestDealer::dealer())), branch);
    // IsContractOverlay judges from the report name alone. It is checked only when a name exists,
    // because an empty name matches no form.
    if (!report.isEmpty())
        QCOMPARE(IsContractOverlay(report), branch == int(ContractBranch::Overlay));

    // The refusal, the report and the branch follow the dealer passed, not the one logged in.
    const Dealer dealer = TestDealer::dealer();
    const DocumentRecord scrapped = record({"BuyCustomerGbn=폐차", "ConNo=", "SaleDay=20260210"});
    const DocumentRecord person = record({"BuyCustomerGbn=개인", "ConNo=", "SaleDay=20260210"});
    // The refusals are computed while the row's dealer is logged in, and are then required to stay
    // the same after the switch.
    const QString scrappedRefusal = ContractRefusal(scrapped, dealer);
    const QString personRefusal = ContractRefusal(person, dealer);
    // After this the logged-in dealer differs in association, shop number, flag and kind, so any
    // read of the global would change one of the results below.
    loginAnother(dealer);
    QCOMPARE(ContractReportName(in, dealer), report);
    QCOMPARE(int(ContractOutputBranch(dealer)), branch);
    // ContractOnOverlay must agree with the branch for the dealer passed.
    QCOMPARE(ContractOnOverlay(dealer), branch == int(ContractBranch::Overlay));
    QCOMPARE(ContractRefusal(scrapped, dealer), scrappedRefusal);
    QCOMPARE(ContractRefusal(person, dealer), personRefusal);
}

// Expected texts differ per overlay because each form spaces its date pieces differently. The
// columns give the spacing for SaleDay, ConDay and ConDay1, and the expected ShopNo, WorkNo and
// LicenseNo texts.
void TestSaleContract::overlayFill_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<bool>("corporate");
    QTest::addColumn<QString>("saleDay");
    QTest::addColumn<QString>("conDay");
    QTest::addColumn<QString>("conDay1");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("workNo");
    QTest::addColumn<QString>("licenseNo");
    QTest::addColumn<bool>("clauses");
    const QString permit = QStringLiteral("P-77");
    // corp adds the corporate number after the work line. Only GJ, JS, 2018_GJ and BS print it for
    // a corporate dealer; 2018_DJ prints work, and 2018_US prints the bare number.
    const QString work = QStringLiteral("취급상사 사업자번호:111-22-33333");
    const QString corp = work + QStringLiteral("      법인번호:110111-7777777");
    const QString bracket = QStringLiteral("［사원번호:L-5］");
    // 2018_DJ and Txt print "제1234호" in ShopNo, where the other forms print the dealer's permit
    // number P-77.
    QTest::newRow("2018_DJ") << "RepYangdo2018_DJ" << true << "2026       02      10"
                             << "2026   02    09"
                             << " 2026   02  09"
                             << "제1234호" << work << "<none>" << false;
    QTest::newRow("2018_GJ") << "RepYangdo2018_GJ" << true << "2026           02            10"
                             << "2026     02    09"
                             << "2026     02    09" << permit << corp << bracket << false;
    QTest::newRow("2018_JS") << "RepYangdo_2018_JS" << false << "2026           02            10"
                             << "2026     02    09"
                             << "2026   02   09" << permit << work << bracket << false;
    QTest::newRow("2018_US") << "RepYangdo_2018_US" << true << "2026           02            10"
                             << "2026     02    09"
                             << "2026     02    09" << permit << "111-22-33333"
                             << "<none>" << false;
    QTest::newRow("BS") << "RepYangdo_BS" << true << "2026         02         10"
                        << "2026     02    09"
                        << "2026  02  09" << permit << corp << "L-5" << false;
    // clauses is true only for the older GJ and JS forms, and it decides whether Etc1 or RegiGbn
    // is shown.
    QTest::newRow("GJ") << "RepYangdo_GJ" << false << "2026           02            10"
                        << "2026     02    09"
                        << "2026     02    09" << permit << work << bracket << true;
    QTest::newRow("JS") << "RepYangdo_JS" << true << "2026           02            10"
                        << "2026     02    09"
                        << "2026   02   09" << permit << corp << bracket << true;
    QTest::newRow("Txt") << "RepYangdoTxt" << true << "2026       02      10"
                         << "2026     02    09"
                         << "2026     02    09"
                         << "제1234호" << work << "<none>" << false;
}

// The association is fixed to 16 so every row varies only in the form and the corporate kind.
void TestSaleContract::overlayFill()
{
    QFETCH(QString, overlay);
    QFETCH(bool, corporate);
    QFETCH(QString, saleDay);
    QFETCH(QString, conDay);
    QFETCH(QString, conDay1);
    QFETCH(QString, shopNo);
    QFETCH(QString, workNo);
    QFETCH(QString, licenseNo);
    QFETCH(bool, clauses);
    TestDealer::dealer().govNo = QStringLiteral("16");
    TestDealer::dealer().shopNo = QStringLiteral("161234");
    TestDealer::dealer().permitNo = QStringLiteral("P-77");
    TestDealer::dealer().shopGbn = corporate ? QStringLiteral("법인") : QStringLiteral("개인");
    TestDealer::dealer().corporateNo = QStringLiteral("110111-7777777");
    Report r(Report::resourcePath(overlay));
    // The loading error is shown in the failure message, so a missing or broken form is reported
    // as such rather than through later checks on null objects.
    QVERIFY2(!r.hasErrors(), qPrintable(r.errorString()));
    // The record mixes well-formed and short or odd values: MidDay has seven digits, LastDay and
    // AttachCnt are empty, MidPay is not a number, and SpcInfo contains a bracket. Each check
    // below covers one of these cases.
    const DocumentRecord rec = record(
        {"ConNo=K-1",        "GoodNo=71",        "SaleNo=31",  "SaleDay=20260210",    "ConDay=20260209",
         "ConDay2=20260209", "MidDay=2026031",   "LastDay=",   "OwnMoveDay=20260212", "ConPay=200000",
         "MidPay=12만",      "SaleAmt=2200000",  "Km=52000",   "PermitNo=허가-1",     "WorkNo=111-22-33333",
         "LicenseNo=L-5",    "SpcInfo=특약 [A]", "AttachCnt=", "MortgageCnt=2",       "RegiGbn=본인이전",
         "BuyGbn=고객"});
    // A typed text of "0" means the amounts come from the record.
    FillContractOverlay(r, rec, typed(QStringLiteral("0")), TestDealer::dealer());
    QCOMPARE(text(r, "SaleDay"), saleDay);
    QCOMPARE(text(r, "ConDay"), conDay);
    QCOMPARE(text(r, "ConDay2"), QStringLiteral("2026       02      09"));
    QCOMPARE(text(r, "ConDay1"), conDay1);
    // A short date gives short pieces, an empty one only the gaps.
    QString midDay = conDay.chopped(2) + QLatin1Char('1');
    midDay.replace(midDay.lastIndexOf(QStringLiteral("02")), 2, QStringLiteral("03"));
    QCOMPARE(text(r, "MidDay"), midDay);
    // An empty date still yields its gaps, so only the trimmed text is empty.
    QCOMPARE(text(r, "LastDay").trimmed(), QString());
    // OwnMoveDay has the same year, month and day labels on every overlay.
    QCOMPARE(text(r, "OwnMoveDay"), QStringLiteral("2026 년 02 월 12  일"));
    QCOMPARE(text(r, "ShopNo"), shopNo);
    QCOMPARE(text(r, "WorkNo"), workNo);
    QCOMPARE(text(r, "LicenseNo"), licenseNo);
    QCOMPARE(text(r, "GoodNo"), QStringLiteral("제시번호: 71"));
    QCOMPARE(text(r, "SaleNo"), QStringLiteral("매도번호: 31"));
    QCOMPARE(text(r, "ConPay"), QStringLiteral("200,000"));
    // "12만" is not a plain number, so it prints as 0 instead of being copied.
    QCOMPARE(text(r, "MidPay"), QStringLiteral("0"));
    QCOMPARE(text(r, "SaleAmt"), QStringLiteral("2,200,000"));
    QCOMPARE(text(r, "Km"), QStringLiteral("52,000"));
    // Only the opening bracket becomes full-width. The closing one is left as it is.
    QCOMPARE(text(r, "SpcInfo"), QStringLiteral("특약 ［A]"));
    // The empty AttachCnt prints as 0, and MortgageCnt 2 as given.
    QCOMPARE(text(r, "Attach_new"), QStringLiteral("압류: 0건 저당: 2건"));
    // The 2018_US form is left out of the PermitNo check. The other forms label the record's
    // permit number, not the dealer's.
    if (overlay != QLatin1String("RepYangdo_2018_US"))
        QCOMPARE(text(r, "PermitNo"), QStringLiteral("허가번호:허가-1"));
    QCOMPARE(text(r, "RegiGbn"), QStringLiteral("본인이전"));
    // RegiGbn and Etc1 are never both shown: forms with clauses show Etc1 and hide the transfer
    // method.
    QCOMPARE(visible(r, "RegiGbn"), !clauses);
    QCOMPARE(visible(r, "Etc1"), clauses);

    // A dealer buyer: no transfer method printed; no counts at all: both 0.
    FillContractOverlay(r, record({"RegiGbn=본인이전", "BuyGbn=상사"}), typed(QStringLiteral("0")),
                        TestDealer::dealer());
    // A dealer buyer gets an empty transfer method even though RegiGbn is set in the record.
    QCOMPARE(text(r, "RegiGbn"), QString());
    QCOMPARE(text(r, "Attach_new"), QStringLiteral("압류: 0건 저당: 0건"));
    QString error;
    // The filled report must still prepare without error.
    QVERIFY2(r.prepare(&error), qPrintable(error));
}

// Every row uses a record of 14,000,000 total, 1,000,000 down, 3,000,000 middle and 10,000,000
// final. The rows show whether and how the typed text replaces the total.
void TestSaleContract::overlayTypedAmount_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("typedText");
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("conPay");
    // A typed 15,000,000 replaces the total, and the down payment becomes the rest: 15,000,000 −
    // 3,000,000 − 10,000,000 = 2,000,000.
    QTest::newRow("2018_GJ typed") << "RepYangdo2018_GJ"
                                   << "15,000,000"
                                   << "15,000,000"
                                   << "2,000,000";
    QTest::newRow("GJ typed") << "RepYangdo_GJ"
                              << "15,000,000"
                              << "15,000,000"
                              << "2,000,000";
    // A typed "0" keeps the record's total and down payment.
    QTest::newRow("GJ edit 0") << "RepYangdo_GJ"
                               << "0"
                               << "14,000,000"
                               << "1,000,000";
    // Text that is not a number counts as 0, so the down payment becomes 0 − 3,000,000 −
    // 10,000,000 = −13,000,000.
    QTest::newRow("GJ not a number") << "RepYangdo2018_GJ"
                                     << "abc"
                                     << "0"
                                     << "-13,000,000";
    // The JS overlay ignores the typed text and prints the record's values.
    QTest::newRow("JS not typed") << "RepYangdo_JS"
                                  << "15,000,000"
                                  << "14,000,000"
                                  << "1,000,000";
}

void TestSaleContract::overlayTypedAmount()
{
    QFETCH(QString, overlay);
    QFETCH(QString, typedText);
    QFETCH(QString, saleAmt);
    QFETCH(QString, conPay);
    // All rows use association 11, so the JS row differs from the GJ rows only in the form.
    TestDealer::dealer().govNo = QStringLiteral("11");
    Report r(Report::resourcePath(overlay));
    FillContractOverlay(r,
                        record({"SaleAmt=14000000", "ConPay=1000000", "MidPay=3000000", "LastPay=10000000"}),
                        typed(typedText), TestDealer::dealer());
    QCOMPARE(text(r, "SaleAmt"), saleAmt);
    QCOMPARE(text(r, "ConPay"), conPay);
}

// The record always has a 14,000,000 total and 1,000,000 down. regi fills both RegiAmt and
// RegiCommi. printed lists the seven amount texts in the order amounts() reads them.
void TestSaleContract::amounts_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("noVat");
    QTest::addColumn<QString>("typedText");
    QTest::addColumn<QString>("midPay");
    QTest::addColumn<QString>("lastPay");
    QTest::addColumn<QString>("buyCommi");
    QTest::addColumn<QString>("regi"); // RegiAmt and RegiCommi of the record
    // SaleAmt, ConPay, MidPay, LastPay, BuyCommi, RegiAmt, RegiCommi as printed
    QTest::addColumn<QStringList>("printed");
    // With noVat, association 31 and a typed 15,000,000, each amount is divided by 1.1 and
    // rounded. 15,000,000 gives 13,636,364, 3,000,000 gives 2,727,273, 10,000,000 gives 9,090,909
    // and 330,000 gives 300,000. The down payment is the rest: 13,636,364 − 2,727,273 − 9,090,909
    // = 1,818,182.
    QTest::newRow("31 without VAT") << "31"
                                    << "RepYangdo_2018" << true << "15,000,000"
                                    << "3000000"
                                    << "10000000"
                                    << "330000"
                                    << "0" << QStringList{"13,636,364", "1,818,182", "2,727,273", "9,090,909",
                                                          "300,000",    "0",         "0"};
    // The remainder rule shows here. 1,000,000 gives 909,091 and 500,000 gives 454,545, so ConPay
    // is 909,091 − 454,545 − 0 = 454,546, not the 454,545 that dividing 500,000 would give. The
    // empty LastPay prints as 0.
    QTest::newRow("31 without VAT, part by part")
        << "31"
        << "RepYangdoTxt1_2018" << true << "1,000,000"
        << "500000"
        << ""
        << "0"
        << "0" << QStringList{"909,091", "454,546", "454,545", "0", "0", "0", "0"};
    QTest::newRow("31 with VAT") << "31"
                                 << "RepYangdo_2018" << false << "15,000,000"
                                 << "3000000"
                                 << "10000000"
                                 << "330000"
                                 << "0" << QStringList{"15,000,000", "2,000,000", "3,000,000", "10,000,000",
                                                       "330,000",    "0",         "0"};
    // The older RepYangdo form prints undivided amounts even with noVat.
    QTest::newRow("31 older form: no division")
        << "31"
        << "RepYangdo" << true << "15,000,000"
        << "3000000"
        << "10000000"
        << "330000"
        << "0" << QStringList{"15,000,000", "2,000,000", "3,000,000", "10,000,000", "330,000", "0", "0"};
    // Association 10 prints undivided amounts on the same 2018 form, so the division depends on
    // the association as well as the form.
    QTest::newRow("10 box ticked: no division")
        << "10"
        << "RepYangdo_2018" << true << "15,000,000"
        << "3000000"
        << "10000000"
        << "330000"
        << "0" << QStringList{"15,000,000", "2,000,000", "3,000,000", "10,000,000", "330,000", "0", "0"};
    // With a typed "0", nothing is divided even though noVat is set, and the record's 14,000,000
    // and 1,000,000 are printed.
    QTest::newRow("31 edit 0") << "31"
                               << "RepYangdo_2018" << true << "0"
                               << "3000000"
                               << "10000000"
                               << "330000"
                               << "0" << QStringList{"14,000,000", "1,000,000", "3,000,000", "10,000,000",
                                                     "330,000",    "0",         "0"};
    QTest::newRow("10 edit 0") << "10"
                               << "RepYangdoTxt1" << false << "0"
                               << "3000000"
                               << "10000000"
                               << "0"
                               << "0" << QStringList{"14,000,000", "1,000,000", "3,000,000", "10,000,000",
                                                     "0",          "0",         "0"};
    // The registration cost and fee are divided too; a fee of 0 stays 0.
    QTest::newRow("31 without VAT, registration")
        << "31"
        << "RepYangdo_2018" << true << "15,000,000"
        << "3000000"
        << "10000000"
        << "0"
        << "550000"
        << QStringList{"13,636,364", "1,818,182", "2,727,273", "9,090,909", "0", "500,000", "500,000"};
    QTest::newRow("31 with VAT, registration")
        << "31"
        << "RepYangdo_2018" << false << "15,000,000"
        << "3000000"
        << "10000000"
        << "0"
        << "550000"
        << QStringList{"15,000,000", "2,000,000", "3,000,000", "10,000,000", "0", "550,000", "550,000"};
    // Association 55 reads neither the typed total nor noVat, so the record's values print
    // unchanged.
    QTest::newRow("55 typed is not read")
        << "55"
        << "RepYangdo_2018" << true << "15,000,000"
        << "3000000"
        << "10000000"
        << "330000"
        << "0" << QStringList{"14,000,000", "1,000,000", "3,000,000", "10,000,000", "330,000", "0", "0"};
}

void TestSaleContract::amounts()
{
    QFETCH(QString, govNo);
    QFETCH(QString, report);
    QFETCH(bool, noVat);
    QFETCH(QString, typedText);
    QFETCH(QString, midPay);
    QFETCH(QString, lastPay);
    QFETCH(QString, buyCommi);
    QFETCH(QString, regi);
    QFETCH(QStringList, printed);
    TestDealer::dealer().govNo = govNo;
    Report r(Report::resourcePath(report));
    // ManageAmt is in every record so the check after the loop can show it is never divided.
    const DocumentRecord rec =
        record({"SaleAmt=14000000", "ConPay=1000000", "MidPay=" + midPay, "LastPay=" + lastPay,
                "BuyCommi=" + buyCommi, "RegiAmt=" + regi, "RegiCommi=" + regi, "ManageAmt=110000"});
    FillContractForm(r, rec, typed(typedText, noVat), TestDealer::dealer());
    QStringList shown;
    for (const char *name : {"SaleAmt", "ConPay", "MidPay", "LastPay", "BuyCommi", "RegiAmt", "RegiCommi"})
        shown << text(r, name);
    QCOMPARE(shown, printed);
    // ManageAmt is 110,000 in every row, including the divided ones.
    QCOMPARE(text(r, "ManageAmt"), QStringLiteral("110,000"));
}

void TestSaleContract::formTexts()
{
    // This uses init's dealer, association 80.
    Report r(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    // The record has an unpadded MidDay, a non-numeric MortgageCnt, a dealer buyer and brackets in
    // both ConNo and SpcInfo.
    FillContractForm(r,
                     record({"ConNo=[K]-1", "GoodNo=71", "SaleNo=31", "SaleDay=20260210", "ConDay=20260209",
                             "ConDay2=20260209", "MidDay=202603", "Km=52000", "AttachCnt=1", "MortgageCnt=x",
                             "RegiGbn=본인이전", "BuyGbn=상사", "SpcInfo=특약 [A]"}),
                     typed(QStringLiteral("0")), TestDealer::dealer());
    QCOMPARE(text(r, "GoodNo"), QStringLiteral("제시번호: 71"));
    QCOMPARE(text(r, "SaleNo"), QStringLiteral("매도번호: 31"));
    QCOMPARE(text(r, "SaleDay"), QStringLiteral("2026년 02월 10일"));
    // The object name "Conday" is the form's own spelling. ConDay3 uses the same date without
    // spaces.
    QCOMPARE(text(r, "Conday"), QStringLiteral("2026년 02월 09일"));
    QCOMPARE(text(r, "ConDay3"), QStringLiteral("2026년02월09일"));
    // MidDay "202603" has no day, so the day number is blank and only its label remains.
    QCOMPARE(text(r, "MidDay"), QStringLiteral("2026년 03월 일"));
    QCOMPARE(text(r, "Km"), QStringLiteral("52,000"));
    // AttachCnt 1 prints as given, and "x" for mortgages prints as 0.
    QCOMPARE(text(r, "Attach_new"), QStringLiteral("압류: 1건 저당: 0건"));
    // A dealer buyer gets an empty transfer method.
    QCOMPARE(text(r, "RegiGbn"), QString());
    QCOMPARE(text(r, "SpcInfo"), QStringLiteral("특약 ［A]"));
    QString error;
    // ConNo and SpcInfo are read from the prepared page through printed(), so the check covers
    // what is finally printed and not only the object text.
    const std::optional<PreparedReport> page = r.prepare(&error);
    QVERIFY2(page, qPrintable(error));
    // The contract number prints as stored, brackets and all.
    QCOMPARE(printed(*page, "ConNo"), QStringLiteral("[K]-1"));
    QCOMPARE(printed(*page, "SpcInfo"), QStringLiteral("특약 ［A]"));
}

// For association 12, copies print the record's stored dealer details instead of the logged-in
// dealer's current ones. The test checks three forms in a loop.
void TestSaleContract::copiesOfAssociation12()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    TestDealer::dealer().govName = QStringLiteral("시험조합");
    TestDealer::dealer().permitNo = QStringLiteral("현재허가");
    TestDealer::dealer().topName = QStringLiteral("현재대표");
    TestDealer::dealer().workNo = QStringLiteral("999-99-99999");
    const DocumentRecord rec = record({"PermitNo=옛허가", "TopName=옛대표", "WorkNo=111-22-33333"});
    for (const char *name : {"RepYangdo_2018", "RepYangdoTxt1_2018", "RepYangdo"}) {
        Report r(Report::resourcePath(QLatin1String(name)));
        // The title starts red in each form, and preparing the copies turns it black, together
        // with ConNo.
        QCOMPARE(r.findObject(QStringLiteral("Title"))->color(), QColor(Qt::red));
        PrepareContractCopies(r, rec, TestDealer::dealer());
        QCOMPARE(r.findObject(QStringLiteral("Title"))->color(), QColor(Qt::black));
        QCOMPARE(r.findObject(QStringLiteral("ConNo"))->color(), QColor(Qt::black));
        // YYMM stays visible only on the older RepYangdo form.
        QCOMPARE(visible(r, "YYMM"), QLatin1String(name) == QLatin1String("RepYangdo"));
        // Both association-name fields take govName from the dealer, and the second one and the
        // image are made visible. The image must also carry a picture.
        QCOMPARE(text(r, "GovName"), QStringLiteral("시험조합"));
        QCOMPARE(text(r, "GovName1"), QStringLiteral("시험조합"));
        QVERIFY(visible(r, "GovName1"));
        QVERIFY(visible(r, "Img"));
        QVERIFY(!r.findObject(QStringLiteral("Img"))->picture().isNull());
    }
    // A fresh 2018 report shows where the dealer details come from: the old values stored in the
    // record, not the dealer's current ones.
    Report full(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    PrepareContractCopies(full, rec, TestDealer::dealer());
    QVERIFY(!visible(full, "Memo67"));
    QCOMPARE(text(full, "PermitNo"), QStringLiteral("옛허가"));
    QCOMPARE(text(full, "TopName"), QStringLiteral("옛대표"));
    // The label here differs from the overlay's WorkNo label.
    QCOMPARE(text(full, "WorkNo"), QStringLiteral("취급상사 사업번호:111-22-33333"));
    // The corporate number stays hidden because init set the personal kind.
    QVERIFY(!visible(full, "CorporateNo"));
}

// For other associations the dealer's current details are printed, and the record's stored ones
// are ignored.
void TestSaleContract::copiesOfOtherAssociations()
{
    TestDealer::dealer().govNo = QStringLiteral("55");
    TestDealer::dealer().permitNo = QStringLiteral("현재허가");
    TestDealer::dealer().topName = QStringLiteral("현재대표");
    TestDealer::dealer().workNo = QStringLiteral("999-99-99999");
    TestDealer::dealer().shopGbn = QStringLiteral("법인");
    TestDealer::dealer().corporateNo = QStringLiteral("110111-7777777");
    Report r(Report::resourcePath(QStringLiteral("RepYangdo")));
    PrepareContractCopies(r, record({"PermitNo=옛허가", "TopName=옛대표", "WorkNo=111"}),
                          TestDealer::dealer());
    // Unlike association 12, the title keeps its red colour and YYMM stays shown.
    QCOMPARE(r.findObject(QStringLiteral("Title"))->color(), QColor(Qt::red));
    QVERIFY(visible(r, "YYMM"));
    QCOMPARE(text(r, "PermitNo"), QStringLiteral("현재허가"));
    QCOMPARE(text(r, "TopName"), QStringLiteral("현재대표"));
    QCOMPARE(text(r, "WorkNo"), QStringLiteral("취급상사 사업번호:999-99-99999"));
    // A corporate dealer gets the corporate-number line, labelled and visible.
    QVERIFY(visible(r, "CorporateNo"));
    QCOMPARE(text(r, "CorporateNo"), QStringLiteral("법인번호:110111-7777777"));
    // The content-only forms have no dealer block.
    Report txt(Report::resourcePath(QStringLiteral("RepYangdoTxt1_2018")));
    // An empty record must not cause errors on a form that has no dealer block.
    PrepareContractCopies(txt, record({}), TestDealer::dealer());
    QVERIFY(!txt.hasErrors());
    QVERIFY(!txt.findObject(QStringLiteral("CorporateNo")));
    // Each true flag adds one title, in flag order. Flags one, three and four give their three
    // titles, flag two alone gives its title, and all false gives an empty list.
    QCOMPARE(ContractCopyTitles(true, false, true, true),
             (QStringList{"(이전등록용)", "(매수인용)", "(매도인용)"}));
    QCOMPARE(ContractCopyTitles(false, true, false, false), QStringList{"(업소보관용)"});
    QCOMPARE(ContractCopyTitles(false, false, false, false), QStringList());
}

void TestSaleContract::consentOfAssociation14()
{
    TestDealer::dealer().govNo = QStringLiteral("14");
    Report r(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    // An empty record is enough, because the consent text depends on the association and the form.
    FillContractForm(r, record({}), typed(QStringLiteral("0")), TestDealer::dealer());
    const ReportObject *consent = r.findObject(QStringLiteral("Memo68"));
    // The consent is set to 7 pt and split on '\r' into exactly three lines. Each line's leading
    // spaces are part of the expected text.
    QCOMPARE(consent->font().size, 7.0);
    const QStringList lines = consent->text().split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("        제1조 매매업자는")));
    QVERIFY(lines[1].startsWith(QStringLiteral("        제2조 「※개인정보이용동의」")));
    QVERIFY(lines[2].startsWith(QStringLiteral("                위의 매매상사에서")));
    QVERIFY(lines[2].endsWith(QStringLiteral("동의합니다.   (인)")));
    // The older form keeps its own consent.
    Report older(Report::resourcePath(QStringLiteral("RepYangdo")));
    // The text is read before filling, so the comparison shows that the fill leaves the older
    // form's consent unchanged.
    const QString before = text(older, "Memo68");
    FillContractForm(older, record({}), typed(QStringLiteral("0")), TestDealer::dealer());
    QCOMPARE(text(older, "Memo68"), before);
    QVERIFY(before.contains(QStringLiteral("개인정보 보호법 제15조 및 제24조")));
}

// A blank contract for association 12 leaves the record numbers empty and hides the parts that
// copies for 12 show. The dealer's current details are filled in.
void TestSaleContract::blankContract()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().permitNo = QStringLiteral("P-1");
    TestDealer::dealer().topName = QStringLiteral("김대표");
    TestDealer::dealer().workNo = QStringLiteral("111-22-33333");
    Report r(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    // The special terms get the same opening-bracket conversion as SpcInfo.
    FillBlankContract(r, true, QStringLiteral("특약 [있음]"), TestDealer::dealer());
    QCOMPARE(text(r, "GoodNo"), QString());
    QCOMPARE(text(r, "SaleNo"), QString());
    QVERIFY(!visible(r, "GovName1"));
    QVERIFY(!visible(r, "Img"));
    QVERIFY(!visible(r, "YYMM"));
    QVERIFY(!visible(r, "Memo67"));
    QCOMPARE(text(r, "ShopName"), QStringLiteral("시험모터스"));
    QCOMPARE(text(r, "PermitNo"), QStringLiteral("P-1"));
    QCOMPARE(text(r, "TopName"), QStringLiteral("김대표"));
    QCOMPARE(text(r, "WorkNo"), QStringLiteral("취급상사 사업번호:111-22-33333"));
    QCOMPARE(text(r, "Memo"), QStringLiteral("특약 ［있음]"));
    QVERIFY(!visible(r, "CorporateNo"));
    // An emptied edit empties the special terms.
    FillBlankContract(r, true, QString(), TestDealer::dealer());
    QCOMPARE(text(r, "Memo"), QString());

    // The second part switches to association 55, a corporate dealer and the older form. There
    // YYMM and the corporate number are shown.
    TestDealer::dealer().govNo = QStringLiteral("55");
    TestDealer::dealer().shopGbn = QStringLiteral("법인");
    TestDealer::dealer().corporateNo = QStringLiteral("110111-7777777");
    Report older(Report::resourcePath(QStringLiteral("RepYangdo")));
    FillBlankContract(older, false, QString(), TestDealer::dealer());
    QVERIFY(visible(older, "YYMM"));
    QVERIFY(visible(older, "CorporateNo"));
    QCOMPARE(text(older, "CorporateNo"), QStringLiteral("법인번호:110111-7777777"));
}

void TestSaleContract::blankContractOfTheDealerPassed()
{
    // This dealer is built locally and is never logged in. The global dealer is then made to
    // differ and set to association 12, so reading the global would show 12's hidden year and the
    // other dealer's details.
    Dealer dealer;
    dealer.govNo = QStringLiteral("14");
    dealer.shopName = QStringLiteral("시험모터스");
    dealer.permitNo = QStringLiteral("P-1");
    dealer.topName = QStringLiteral("김대표");
    dealer.workNo = QStringLiteral("111-22-33333");
    dealer.shopGbn = QStringLiteral("법인");
    dealer.corporateNo = QStringLiteral("110111-7777777");
    loginAnother(dealer);
    TestDealer::dealer().govNo = QStringLiteral("12");
    Report r(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    FillBlankContract(r, false, QString(), dealer);
    QCOMPARE(text(r, "ShopName"), QStringLiteral("시험모터스"));
    QCOMPARE(text(r, "PermitNo"), QStringLiteral("P-1"));
    QCOMPARE(text(r, "TopName"), QStringLiteral("김대표"));
    QCOMPARE(text(r, "WorkNo"), QStringLiteral("취급상사 사업번호:111-22-33333"));
    QCOMPARE(text(r, "CorporateNo"), QStringLiteral("법인번호:110111-7777777"));
    // Association 14's consent, not association 12's hidden year.
    QVERIFY(text(r, "Memo68").startsWith(QStringLiteral("        제1조 매매업자는")));
    QVERIFY(visible(r, "YYMM"));
}

void TestSaleContract::pageOffsets()
{
    // The US form gets 5 on every side before the test sets either global margin.
    Report us(Report::resourcePath(QStringLiteral("RepYangdo_2018_US")));
    ApplyContractOffsets(us);
    QCOMPARE(us.page().margins(), QMarginsF(5, 5, 5, 5));
    // gTopMargin and gLeftMargin are globals the offsets read. QMarginsF is ordered left, top,
    // right, bottom, so GJ gets the left global as its left margin and the top global as its top
    // margin, with 0 right and bottom.
    gTopMargin = 0;
    gLeftMargin = 5;
    Report gj(Report::resourcePath(QStringLiteral("RepYangdo_GJ")));
    ApplyContractOffsets(gj);
    QCOMPARE(gj.page().margins(), QMarginsF(5, 0, 0, 0));
    // With top 7 and left 0, the Txt form's left margin is 15, so that form supplies a left value
    // of its own that does not come from gLeftMargin.
    gTopMargin = 7;
    gLeftMargin = 0;
    Report txt(Report::resourcePath(QStringLiteral("RepYangdoTxt")));
    ApplyContractOffsets(txt);
    QCOMPARE(txt.page().margins(), QMarginsF(15, 7, 0, 0));
}

// Creates the Qt application and runs every private slot. The moc include that follows is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSaleContract)
#include "tst_salecontract.moc"
