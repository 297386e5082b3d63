/*
 * Checks the value rules the ledger's prints apply to cells, without opening a ledger window. It
 * covers how amounts, days, resident numbers and ten-thousand-won figures become printed text, and
 * which names each value handler answers or leaves to the report with an empty optional.
 * Data-driven slots pass field names, row indexes and expected texts to the free handler functions
 * over a small LedgerPrintRows table, which holds field names plus string rows whose cells line up
 * with the fields by position. Later slots build a search list from a LedgerSelection alone and
 * read it back from a ReportRecorder, place a column footer in a hand-made layout, load every
 * print template and prepare one report twice. Slots that store EncryptText values first call
 * TestDb::loadConfig and skip with its reason when it fails.
 */
#include "ledger/LedgerDeadlineLists.h"
#include "ledger/LedgerPrints.h"
#include "ledger/LedgerSaleReport.h"
#include "ledger/LedgerStatutory.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"

#include <QTest>

// The value rules of the ledger's prints, the column-footer band and rows read by index.
class TestLedgerPrintRules : public QObject
{
    Q_OBJECT

private slots:
    void seekListCell_data();
    void seekListCell();
    void tenThousand_data();
    void tenThousand();
    void daejangHost_data();
    void daejangHost();
    void listHandler_data();
    void listHandler();
    void columnSum();
    void saleReportHandlers_data();
    void saleReportHandlers();
    void deadlineAndManageValues();
    void seekListTitles_data();
    void seekListTitles();
    void seekListOfASelection();
    void columnFooterUnderLastRow();
    void templatesLoad_data();
    void templatesLoad();
    void preparedTwiceAlike();
};

// Amount fields group digits only for plain non-negative numbers. For example, "-5000" stays as
// typed, a non-number prints 0 and an empty cell stays empty. Day fields turn yyyyMMdd into
// yyyy-MM-dd, and any other field passes through unchanged.
void TestLedgerPrintRules::seekListCell_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero amount") << "ShowAmt"
                                 << "0"
                                 << "0";
    QTest::newRow("one and a half million") << "SaleAmt"
                                            << "1500000"
                                            << "1,500,000";
    QTest::newRow("negative text as it is") << "ShowAmt"
                                            << "-5000"
                                            << "-5000";
    QTest::newRow("non-number amount") << "ShowAmt"
                                       << "abc"
                                       << "0";
    QTest::newRow("empty amount") << "ShowAmt"
                                  << ""
                                  << "";
    QTest::newRow("day") << "ShowDay"
                         << "20240105"
                         << "2024-01-05";
    QTest::newRow("empty day") << "SaleDay"
                               << ""
                               << "";
    QTest::newRow("other") << "OldCarNo"
                           << "12가3456"
                           << "12가3456";
}

void TestLedgerPrintRules::seekListCell()
{
    QFETCH(QString, field);
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    // RepSeekListCellValue needs only the field name and the raw cell, with no row table or
    // configuration.
    QCOMPARE(RepSeekListCellValue(field, cell), expected);
}

// Won figures are divided by 10,000 and rounded half away from zero before grouping. So 12,345,678
// becomes 1,234.5678 and prints 1,235; 15000 gives 1.5 and prints 2, and -15000 prints -2.
// 14999.99 gives 1.499999 and prints 1, and 123456789012 gives 12,345,678.9012 and prints
// 12,345,679. Empty or non-numeric text prints nothing rather than 0.
void TestLedgerPrintRules::tenThousand_data()
{
    QTest::addColumn<QString>("won");
    QTest::addColumn<QString>("expected");
    QTest::newRow("12,345,678") << "12345678"
                                << "1,235";
    QTest::newRow("half up") << "15000"
                             << "2";
    QTest::newRow("negative half away from zero") << "-15000"
                                                  << "-2";
    QTest::newRow("4,999") << "4999"
                           << "0";
    QTest::newRow("just below half") << "14999.99"
                                     << "1";
    QTest::newRow("big") << "123456789012"
                         << "12,345,679";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("not a number") << "12a"
                                  << "";
}

void TestLedgerPrintRules::tenThousand()
{
    QFETCH(QString, won);
    QFETCH(QString, expected);
    QCOMPARE(LedgerTenThousandText(won), expected);
}

// Row 0 is a 매도 car with full values and row 1 a 반환 car with empty or zero ones. "no" is matched
// without case and prints row + 1, days print dotted and the resident number keeps its first six
// digits. Turm prints only for the sale row, and amounts or commissions that are zero or empty
// print empty.
void TestLedgerPrintRules::daejangHost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("No any case") << "no" << 1 << "2";
    QTest::newRow("dotted day") << "SaleDay" << 0 << "2024.01.20";
    QTest::newRow("empty day") << "SaleDay" << 1 << "";
    QTest::newRow("Jumin to 6") << "SaleJumin" << 0 << "900101";
    QTest::newRow("empty Jumin") << "SaleJumin" << 1 << "";
    QTest::newRow("Turm of a sale") << "Turm" << 0 << "19";
    QTest::newRow("Turm of 반환 empty") << "Turm" << 1 << "";
    QTest::newRow("amount grouped") << "MarginAmt" << 0 << "1,500,000";
    QTest::newRow("zero amount empty") << "MarginAmt" << 1 << "";
    QTest::newRow("empty commission empty") << "RegiCommi" << 0 << "";
    QTest::newRow("zero commission empty") << "RegiCommi" << 1 << "";
    QTest::newRow("text") << "OldCarNo" << 0 << "12가3456";
}

void TestLedgerPrintRules::daejangHost()
{
    QString why;
    if (!TestDb::loadConfig(&why))
        QSKIP(qPrintable(why));
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QString, expected);
    LedgerPrintRows rows;
    rows.fields = {"State", "OldCarNo", "SaleDay", "SaleJumin", "Turm", "MarginAmt", "RegiCommi"};
    // The resident number goes in through EncryptText, so the expected 900101 shows that the
    // handler decrypts before cutting to six digits.
    rows.rows = {{"매도", "12가3456", "20240120", EncryptText("900101-1234567"), "19", "1500000", ""},
                 {"반환", "34나5678", "", "", "7", "0", "0"}};
    QCOMPARE(RepDaejangHostGetValue(rows, name, row), std::optional<QString>(expected));
    // Page# is neither a field nor a handled name, so the handler returns an empty optional and
    // the report fills the value itself.
    QCOMPARE(RepDaejangHostGetValue(rows, QStringLiteral("Page#"), row), std::nullopt);
}

// The list handler picks its rule from words inside the field name. Any name with 일 is a day
// printed yyyy-MM-dd, and 주민번호 prints the whole decrypted number. 금액, 대행료, 이익금, 현금 and 수수료 are
// grouped amounts where empty or non-numeric cells print 0 and negatives keep their sign. The day
// word wins over the amount word: 금액일 holding 12345678 prints 1234-56-78.
void TestLedgerPrintRules::listHandler_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("No any case") << "NO" << 2 << "3";
    QTest::newRow("day") << "판매일" << 0 << "2024-01-20";
    QTest::newRow("any name with 일") << "보관일시" << 0 << "2024-03-05";
    QTest::newRow("empty day") << "판매일" << 1 << "";
    QTest::newRow("resident number whole") << "매수인주민번호" << 0 << "900101-1234567";
    QTest::newRow("empty resident number") << "매수인주민번호" << 1 << "";
    QTest::newRow("금액") << "매출금액" << 0 << "12,345,678";
    QTest::newRow("금액 negative") << "매출금액" << 2 << "-1,500";
    QTest::newRow("금액 empty is 0") << "매출금액" << 1 << "0";
    QTest::newRow("대행료 no number is 0") << "등록대행료" << 0 << "0";
    QTest::newRow("이익금") << "이익금" << 0 << "1,000";
    QTest::newRow("현금") << "현금" << 0 << "500,000";
    QTest::newRow("수수료") << "알선수수료" << 0 << "30,000";
    QTest::newRow("text") << "차량번호" << 0 << "12가3456";
    QTest::newRow("day word before amount word") << "금액일" << 0 << "1234-56-78";
}

void TestLedgerPrintRules::listHandler()
{
    QString why;
    if (!TestDb::loadConfig(&why))
        QSKIP(qPrintable(why));
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QString, expected);
    LedgerPrintRows rows;
    rows.fields = {"판매일", "보관일시", "매수인주민번호", "매출금액", "등록대행료",
                   "이익금", "현금",     "알선수수료",     "차량번호", "금액일"};
    // Row 1 is all empty and row 2 holds only a negative 매출금액, so the empty and negative rules
    // each get a row of their own.
    rows.rows = {{"20240120", "20240305", EncryptText("900101-1234567"), "12345678", "없음", "1000", "500000",
                  "30000", "12가3456", "12345678"},
                 {"", "", "", "", "", "", "", "", "", ""},
                 {"", "", "", "-1500", "", "", "", "", "", ""}};
    QCOMPARE(RepSilJuckMemeGetValue(rows, name, row), std::optional<QString>(expected));
    // A name must match a field exactly; the trailing space makes "판매일 " unknown and the result an
    // empty optional.
    QCOMPARE(RepSilJuckMemeGetValue(rows, QStringLiteral("판매일 "), row), std::nullopt);
}

// Empty cells and the non-number 없음 add nothing, so 12345678 + 1 gives 12345679. The cash total
// 751 equals 1000.5 − 250 + 0.4 rounded, and equally 1001 − 250 with each cell rounded first. A
// column absent from fields sums to 0.
void TestLedgerPrintRules::columnSum()
{
    LedgerPrintRows rows;
    rows.fields = {"매출금액", "현금"};
    rows.rows = {{"12345678", "1000.5"}, {"", "-250"}, {"없음", "0.4"}, {"1", ""}};
    QCOMPARE(LedgerColumnSum(rows, QStringLiteral("매출금액")), qint64(12345679));
    QCOMPARE(LedgerColumnSum(rows, QStringLiteral("현금")), qint64(1001 - 250));
    QCOMPARE(LedgerColumnSum(rows, QStringLiteral("이익금")), qint64(0));
}

// The tax form's handler prints 판매금액 in ten-thousand-won units (12345678 as 1,235), its day dotted
// and the whole decrypted resident number. The dealer form's handler applies the same units to 금액,
// 수수료 and 이익금, so 4999 prints 0 and -15000 prints -2. An empty day prints empty.
void TestLedgerPrintRules::saleReportHandlers_data()
{
    QTest::addColumn<bool>("sangsa");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tax: amount") << false << "판매금액"
                                 << "1,235";
    QTest::newRow("tax: day") << false << "판매일"
                              << "2024.01.31";
    QTest::newRow("tax: whole resident number") << false << "매도인주민번호"
                                                << "900101-1234567";
    QTest::newRow("tax: No") << false << "NO"
                             << "1";
    QTest::newRow("dealer: amount") << true << "금액"
                                    << "1,235";
    QTest::newRow("dealer: small commission") << true << "수수료"
                                              << "0";
    QTest::newRow("dealer: negative profit") << true << "이익금"
                                             << "-2";
    QTest::newRow("dealer: empty day") << true << "매도일"
                                       << "";
    QTest::newRow("dealer: text") << true << "차량번호"
                                  << "12가3456";
}

void TestLedgerPrintRules::saleReportHandlers()
{
    QString why;
    if (!TestDb::loadConfig(&why))
        QSKIP(qPrintable(why));
    QFETCH(bool, sangsa);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    LedgerPrintRows rows;
    if (sangsa) {
        rows.fields = {"차량번호", "매도인주민번호", "매도일", "금액", "수수료", "이익금"};
        rows.rows = {{"12가3456", EncryptText("900101-1234567"), "", "12345678", "4999", "-15000"}};
        QCOMPARE(RepSaleSangsaGetValue(rows, name, 0), std::optional<QString>(expected));
        // The other form's date word is only text here.
        QCOMPARE(RepSaleSaeMuSingoGetValue(rows, QStringLiteral("수수료"), 0),
                 std::optional<QString>("4999"));
    } else {
        rows.fields = {"차량번호", "매도인주민번호", "판매일", "판매금액"};
        rows.rows = {{"12가3456", EncryptText("900101-1234567"), "20240131", "12345678"}};
        QCOMPARE(RepSaleSaeMuSingoGetValue(rows, name, 0), std::optional<QString>(expected));
    }
    // In both branches a name with no field gives an empty optional from the dealer handler.
    QCOMPARE(RepSaleSangsaGetValue(rows, QStringLiteral("없는이름"), 0), std::nullopt);
}

// The deadline handler matches "nO" without case and prints row + 1 whatever the rows hold, so row
// 4 of a one-row table gives 5. Days are dashed, an empty day stays empty, and Page# is left to
// the report.
void TestLedgerPrintRules::deadlineAndManageValues()
{
    LedgerPrintRows rows;
    rows.fields = {"OldCarNo", "ShowDay", "JesiEndDay"};
    rows.rows = {{"12가3456", "20240105", ""}};
    QCOMPARE(DeadlineListGetValue(rows, QStringLiteral("nO"), 4), std::optional<QString>("5"));
    QCOMPARE(DeadlineListGetValue(rows, QStringLiteral("ShowDay"), 0), std::optional<QString>("2024-01-05"));
    QCOMPARE(DeadlineListGetValue(rows, QStringLiteral("JesiEndDay"), 0), std::optional<QString>(""));
    QCOMPARE(DeadlineListGetValue(rows, QStringLiteral("Page#"), 0), std::nullopt);
    // The record ledger knows no "No" and dashes its days.
    QCOMPARE(RepManageGetValue(rows, QStringLiteral("No"), 0), std::nullopt);
    QCOMPARE(RepManageGetValue(rows, QStringLiteral("ShowDay"), 0), std::optional<QString>("2024-01-05"));
}

// Detail index 1 makes the title 전체현황 whatever the state, while index 0 or -1 gives the state text
// plus 현황. The header wraps the shop name around the detail text, and index -1 with empty text
// reads 전체.
void TestLedgerPrintRules::seekListTitles_data()
{
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("detailText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::newRow("위탁 with 제시") << 1 << "위탁"
                                    << "전체현황"
                                    << "대장(거래유형:위탁)";
    QTest::newRow("전체 with 제시") << 0 << "전체"
                                    << "제시현황"
                                    << "대장(거래유형:전체)";
    QTest::newRow("none selected") << -1 << ""
                                   << "제시현황"
                                   << "대장(거래유형:전체)";
}

void TestLedgerPrintRules::seekListTitles()
{
    QFETCH(int, detail);
    QFETCH(QString, detailText);
    QFETCH(QString, title);
    QFETCH(QString, header);
    QCOMPARE(SeekListTitle(detail, QStringLiteral("제시")), title);
    QCOMPARE(SeekListDetailText(QStringLiteral("대장"), detail, detailText), header);
}

// The search list built from a selection alone, no window: the selection's rows in order, its filters,
// count and period, the cells by the report's rules; a selection's cells by column.
void TestLedgerPrintRules::seekListOfASelection()
{
    LedgerSelection selection;
    selection.dealer.shopShortName = QStringLiteral("대장");
    // The state is set, but detailIndex 1 below makes the printed title 전체현황, as in
    // seekListTitles.
    selection.stateIndex = 2;
    selection.stateText = QStringLiteral("제시");
    selection.detailIndex = 1;
    selection.detailText = QStringLiteral("위탁");
    selection.seekCount = QStringLiteral("2");
    selection.period = {QStringLiteral("20240101"), QStringLiteral("20240131")};
    // Column 0 holds the row numbers; the fields the report reads, then two it does not.
    for (const char *field : {"", "BaseNo", "RegGbn", "OldCarNo", "Old_CarNo", "JesiModelName", "YYMM",
                              "ShowDay", "ShowAmt", "SaleDay", "SaleAmt", "SaleName", "BuyName",
                              "OldSaleName", "ShowEmpName", "ReturnDay", "AutoGbn", "GoodNo", "State"})
        selection.rows.fields << QString::fromUtf8(field);
    // Each car names only the cells it has; the rest come out as empty strings when the rows are
    // built below.
    const QList<QHash<QString, QString>> cars = {{{"", "1"},
                                                  {"BaseNo", "11"},
                                                  {"OldCarNo", "11가1111"},
                                                  {"ShowAmt", "1500000"},
                                                  {"GoodNo", "G1"},
                                                  {"State", "제시(상사)"}},
                                                 {{"", "2"},
                                                  {"BaseNo", "12"},
                                                  {"OldCarNo", "22나2222"},
                                                  {"ShowAmt", "0"},
                                                  {"SaleDay", "20240120"},
                                                  {"GoodNo", "G2"},
                                                  {"State", "매도"}}};
    // Cells follow the order of selection.rows.fields, so each row number lands under the empty
    // field name in column 0.
    for (const QHash<QString, QString> &car : cars) {
        QStringList cells;
        for (const QString &field : selection.rows.fields)
            cells << car.value(field);
        selection.rows.rows << cells;
    }
    // selected() reads from the row chosen by selectedRow. cell() returns an empty string for row
    // 2, past the last row, and for row -1.
    selection.selectedRow = 1;
    QCOMPARE(selection.selected(LedgerColumn::GoodNo), QStringLiteral("G2"));
    QCOMPARE(selection.cell(0, LedgerColumn::State), QStringLiteral("제시(상사)"));
    QCOMPARE(selection.cell(2, LedgerColumn::State), QString());
    QCOMPARE(selection.cell(-1, LedgerColumn::BaseNo), QString());

    // The report prepared during the print is read back from recorder.reports; the script stays
    // alive for the whole call.
    ReportRecorder recorder;
    MessageScript script;
    // With false as its second argument the print carries no GovName text, which the last check
    // confirms.
    LedgerPrintSeekList(selection, false);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepSeekList"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("BaseNo")), QStringList({"11", "12"}));
    QCOMPARE(PrintedTexts(report, QStringLiteral("OldCarNo")), QStringList({"11가1111", "22나2222"}));
    // Amounts follow RepSeekListCellValue, so 1500000 prints 1,500,000 and 0 stays 0; an empty
    // SaleDay prints empty and 20240120 prints dashed.
    QCOMPARE(PrintedTexts(report, QStringLiteral("ShowAmt")), QStringList({"1,500,000", "0"}));
    QCOMPARE(PrintedTexts(report, QStringLiteral("SaleDay")), QStringList({"", "2024-01-20"}));
    QCOMPARE(PrintedTexts(report, QStringLiteral("Title")), QStringList{QStringLiteral("전체현황")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("RGDetailGbn")),
             QStringList{QStringLiteral("대장(거래유형:위탁)")});
    // The count text is the selection's seekCount after the 전체댓수: prefix, and only its first
    // printed copy is compared.
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekCount")).value(0), QStringLiteral("전체댓수:2"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekStrDay")), QStringList{QStringLiteral("2024-01-01")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekEndDay")), QStringList{QStringLiteral("2024-01-31")});
    QVERIFY(PrintedTexts(report, QStringLiteral("GovName")).isEmpty());
}

namespace {

// A list of one header, 10 mm rows, a 6 mm column footer and a 5 mm page footer on a 100 mm page.
Report footedList(int rows)
{
    ReportLayout layout;
    layout.setName(QStringLiteral("Footed"));
    // Sizes are in millimetres: a 100 mm square page with 5 mm margins on every side.
    layout.page().setPaperSize(QSizeF(100, 100));
    layout.page().setMargins(QMarginsF(5, 5, 5, 5));
    ReportBand header(ReportBandKind::PageHeader, QStringLiteral("PH"), 10);
    ReportBand data(ReportBandKind::MasterData, QStringLiteral("MD"), 10);
    ReportObject cell(ReportObjectKind::Text, QStringLiteral("Cell"));
    cell.setGeometry(QRectF(0, 0, 50, 10));
    cell.setText(QStringLiteral("[No]"));
    data.objects() << cell;
    // The column footer carries the page number, so both its text and its position can be checked
    // on every page.
    ReportBand columnFooter(ReportBandKind::ColumnFooter, QStringLiteral("CF"), 6);
    ReportObject page(ReportObjectKind::Text, QStringLiteral("PageNo"));
    page.setGeometry(QRectF(0, 0, 50, 6));
    page.setText(QStringLiteral("페이지 : [Page#]"));
    columnFooter.objects() << page;
    ReportBand footer(ReportBandKind::PageFooter, QStringLiteral("PF"), 5);
    layout.bands() << header << data << columnFooter << footer;
    Report report(layout);
    report.setRowCount(rows);
    // The callback answers only No, with row + 1. Its empty optional for Page# lets the report put
    // its own page number into the footer text.
    report.setValueCallback([](const QString &name, int row) -> std::optional<QString> {
        if (name == QLatin1String("No"))
            return QString::number(row + 1);
        return std::nullopt;
    });
    return report;
}

} // namespace

void TestLedgerPrintRules::columnFooterUnderLastRow()
{
    // Room for rows: 100 - 5 - 10 (header) - 5 (footer) - 5 (margin) = 75 mm; with the 6 mm column
    // footer 6 rows fit, without it 7 would.
    Report report = footedList(13);
    const std::optional<PreparedReport> prepared = report.prepare();
    QVERIFY(prepared);
    QCOMPARE(prepared->pages.size(), 3);
    // At 6 rows per page, 13 rows split into 6, 6 and 1 over three pages.
    const int perPage[] = {6, 6, 1};
    for (int p = 0; p < 3; ++p) {
        const PreparedPage &page = prepared->pages[p];
        const QList<const ReportObject *> cells = page.findAll(QStringLiteral("Cell"));
        QCOMPARE(cells.size(), perPage[p]);
        const ReportObject *foot = page.find(QStringLiteral("PageNo"));
        QVERIFY(foot);
        QCOMPARE(foot->text(), QStringLiteral("페이지 : %1").arg(p + 1));
        // The footer follows straight after the last row's 10 mm rather than sitting at the page
        // bottom, even on the last page with a single row.
        QCOMPARE(foot->top(), cells.last()->top() + 10);
    }
    // No rows: the footer stands under the header.
    Report empty = footedList(0);
    const std::optional<PreparedReport> none = empty.prepare();
    QVERIFY(none);
    QCOMPARE(none->pages.size(), 1);
    // 15 mm is the 5 mm top margin plus the 10 mm header.
    QCOMPARE(none->pages[0].find(QStringLiteral("PageNo"))->top(), 15.0);
}

// One row per print template, named after the report it defines; each must load from its resource
// path.
void TestLedgerPrintRules::templatesLoad_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"RepSeekList", "RepCheckEnd", "RepCarCheckEnd", "RepJesiEnd", "RepDaejangHost",
                             "RepManage", "RepSaleSaeMuSingo", "RepSaleSangsa"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestLedgerPrintRules::templatesLoad()
{
    QFETCH(QString, name);
    Report report(Report::resourcePath(name));
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    // The loaded report's own name must equal the name it was loaded by, since other cases compare
    // report.name against these names.
    QCOMPARE(report.name(), name);
}

// Prepares the same report object twice and expects the same plates both times. The 70 rows must
// spill past one page and keep their numbering across the break.
void TestLedgerPrintRules::preparedTwiceAlike()
{
    Report report(Report::resourcePath(QStringLiteral("RepJesiEnd")));
    LedgerPrintRows rows;
    rows.fields = {"RegGbn",  "OldCarNo",   "JesiModelName", "YYMM",       "SaleName",
                   "ShowDay", "JesiEndDay", "Old_CarNo",     "ShowEmpName"};
    for (int i = 0; i < 70; ++i)
        rows.rows << QStringList{"매매",     QStringLiteral("%1가%2").arg(10 + i).arg(1000 + i),
                                 "쏘나타",   "2020",
                                 "홍길동",   "20240101",
                                 "20240430", "",
                                 "김대장"};
    // The template's NowDate and ShortShopName objects get fixed texts, so only row values could
    // differ between the two runs.
    report.object(QStringLiteral("NowDate")).setText(QStringLiteral("출력일:"));
    report.object(QStringLiteral("ShortShopName")).setText(QStringLiteral("대장"));
    report.setRowCount(rows.count());
    report.setValueCallback(
        [rows](const QString &name, int row) { return DeadlineListGetValue(rows, name, row); });
    QString error;
    const std::optional<PreparedReport> first = report.prepare(&error);
    QVERIFY2(first, qPrintable(error));
    const std::optional<PreparedReport> second = report.prepare(&error);
    QVERIFY(second);
    QVERIFY(first->pages.size() > 1);
    QCOMPARE(PrintedTexts(*second, QStringLiteral("OldCarNo")),
             PrintedTexts(*first, QStringLiteral("OldCarNo")));
    // No comes from the deadline handler as row + 1, so 70 rows number 1 to 70 across all pages.
    const QStringList numbers = PrintedTexts(*first, QStringLiteral("No"));
    QCOMPARE(numbers.size(), 70);
    QCOMPARE(numbers.first(), QStringLiteral("1"));
    QCOMPARE(numbers.last(), QStringLiteral("70"));
    // A page break keeps the order: the second page starts with the row after the first page's last.
    const int onFirst = int(first->pages[0].findAll(QStringLiteral("No")).size());
    QCOMPARE(first->pages[1].findAll(QStringLiteral("No")).first()->text(), QString::number(onFirst + 1));
}

QTEST_MAIN(TestLedgerPrintRules)
#include "tst_ledgerprintrules.moc"
