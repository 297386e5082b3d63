/*
 * Builds the SQL for three ledger prints: the transfer-form usage list, the plate custody list and
 * one car's dealer contract. It also formats their fields for the report templates. The two list
 * prints run their query through RunLedgerListQuery, which can produce a sheet or rows. They then
 * fill the report's header objects and hand the rows to a per-cell callback. The contract print
 * runs its own query on the shared DM->QryGov and copies the first row before closing it.
 */
#include "ledger/LedgerContractLists.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerYearTerm.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/Control.h"

namespace {

// The bounds of the period that are set, on a day column.
void addPeriod(SqlQuery &query, const QString &column, const LedgerPeriod &period)
{
    // Each bound is added only when it is set, so an empty start or end leaves that side of the
    // period open.
    if (!period.startDay.isEmpty()) {
        query.addSql(QStringLiteral("AND %1 >= :StartDay").arg(column));
        query.bind(QStringLiteral("StartDay"), period.startDay);
    }
    if (!period.endDay.isEmpty()) {
        query.addSql(QStringLiteral("AND %1 <= :EndDay").arg(column));
        query.bind(QStringLiteral("EndDay"), period.endDay);
    }
}

} // namespace

// The query lists sold records that have a non-empty SaleNo and one of three states. A purchase by
// the dealer is marked "매입" in the remark column, and rows are ordered by contract number, then
// day.
void BuildSubulListQuery(SqlQuery &query, const LedgerPeriod &period, const QString &empName,
                         const Dealer &dealer)
{
    query.reset();
    query.addSql(QStringLiteral(
        "SELECT ConNo AS `계약서번호`, SaleDay AS `매도일자`, OldCarNo AS `차량번호`, "
        "JesiModelName AS `차명`, BuyName AS `매수인`, 'Y' AS `유효`, "
        "CASE WHEN State = '상사매입' THEN '매입' ELSE '' END AS `비고` "
        "FROM V_SaleShop WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND " LEDGER_YEAR_TERM_NO_ALIAS " "
        "AND IFNULL(SaleNo, '') <> ''"));
    LedgerListQueries::BindDealer(query, dealer);
    addPeriod(query, QStringLiteral("SaleDay"), period);
    if (!empName.isEmpty()) {
        query.addSql(QStringLiteral("AND ShowEmpName LIKE :EmpName"));
        // The employee name is matched as a substring, using LikeContaining's pattern.
        query.bind(QStringLiteral("EmpName"), LikeContaining(empName));
    }
    query.addSql(QStringLiteral("AND State IN ('상사매입', '매도', '미이전') ORDER BY ConNo, SaleDay"));
}

// B finds the dealer's purchase record of the same BaseNo, whose seller then becomes the owner. C
// and D are the custody ("영치") and release ("불출") plate rows. When one of these rows is missing,
// its day and employee fall back to the car's show or sale values.
void BuildPlateListQuery(SqlQuery &query, const LedgerPeriod &period, const Dealer &dealer)
{
    query.reset();
    query.addSql(
        QStringLiteral(
            "SELECT A.JesiModelName AS `자동차명`, A.OldCarNo AS `등록번호`, "
            "CASE WHEN IFNULL(B.SaleNo, '') <> '' THEN B.SaleName ELSE A.SaleName END AS `소유자`, "
            "CASE WHEN C.Idx IS NOT NULL THEN C.InDay ELSE A.ShowDay END AS `보관일시`, "
            "CASE WHEN C.Idx IS NOT NULL THEN C.EmpName ELSE A.ShowEmpName END AS `보관의뢰자`, "
            "CASE WHEN D.Idx IS NOT NULL THEN D.InDay ELSE A.SaleDay END AS `반환일시`, "
            "CASE WHEN D.Idx IS NOT NULL THEN D.EmpName ELSE A.SaleEmpName END AS `반환의뢰자`, "
            "CONCAT(C.PlateDetail, D.PlateDetail) AS `비고` "
            "FROM V_SaleShop A "
            "LEFT JOIN (SELECT BaseNo, SaleName, SaleNo FROM TBL_JH_DemoMaster "
            "WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND State = '상사매입') B ON B.BaseNo = A.BaseNo "
            "LEFT JOIN TBL_JH_CarPlate C ON C.GoodNo = A.GoodNo AND C.PlateGbn = '영치' "
            "LEFT JOIN TBL_JH_CarPlate D ON D.GoodNo = A.GoodNo AND D.PlateGbn = '불출' "
            "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND " LEDGER_YEAR_TERM " "
            "AND A.State NOT IN ('삭제', '상사매입') AND ") +
        LedgerListQueries::PeriodTerm(QStringLiteral("A.ShowDay"), period) +
        QStringLiteral(" ORDER BY `보관일시`"));
    // PeriodTerm in the SQL and BindPeriod here go together; the term names the parameters this
    // binds.
    LedgerListQueries::BindDealer(query, dealer);
    LedgerListQueries::BindPeriod(query, period);
}

void BuildDealerSaleQuery(SqlQuery &query, const QString &baseNo, const QString &goodNo, const Dealer &dealer)
{
    query.reset();
    // The query returns one car, keyed by BaseNo and GoodNo. Addr joins ZipAddr and Addr with a
    // space, and is empty when ZipAddr is NULL.
    query.setSql(QStringLiteral(
        "SELECT A.OldCarNo, A.Km, A.CarKind, A.YYMM, A.JesiModelName, A.SaleDay, A.FrameNo, A.ConDay, "
        "A.MidDay, A.LastDay, A.OwnMoveDay, A.CarCheckNo, A.SaleEmpName, B.MobileNum, B.Addr, A.SpcInfo "
        "FROM V_SaleShop A "
        "LEFT JOIN (SELECT ShopNo, EmpNo, MobileNum, "
        "CASE WHEN ZipAddr IS NULL THEN '' ELSE CONCAT(ZipAddr, ' ', IFNULL(Addr, '')) END AS Addr "
        "FROM TBL_JH_Employee) B ON B.ShopNo = A.ShopNo AND B.EmpNo = A.SaleEmpNo "
        "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND A.BaseNo = :BaseNo AND A.GoodNo = :GoodNo"));
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    query.bind(QStringLiteral("BaseNo"), baseNo);
    query.bind(QStringLiteral("GoodNo"), goodNo);
}

std::optional<QString> RepSubulListGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    // "No" in any case gives the one-based row number, so row 0 prints as 1.
    if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QString::number(row + 1);
    const std::optional<QString> value = rows.value(row, name);
    // Only a non-empty "매도일자" is reformatted, with "-" as the separator; empty values pass
    // through.
    if (value && name == QStringLiteral("매도일자") && !value->isEmpty())
        return LedgerDayText(*value, QStringLiteral("-"));
    return value;
}

std::optional<QString> RepDealerSaleGetValue(const LedgerPrintRows &rows, const QString &name)
{
    const std::optional<QString> value = rows.value(0, name);
    if (!value)
        return std::nullopt;
    // Names are matched case-sensitively by substring. An empty day prints the blank "년 월 일" form.
    // Otherwise the first eight characters "YYYYMMDD" become "YYYY 년 MM 월 DD 일".
    if (name.contains(QLatin1String("Day"))) {
        if (value->isEmpty())
            return QStringLiteral("     년    월     일");
        return value->left(4) + QStringLiteral(" 년 ") + value->mid(4, 2) + QStringLiteral(" 월 ") +
               value->mid(6, 2) + QStringLiteral(" 일");
    }
    if (name.contains(QLatin1String("Km"))) {
        bool ok = false;
        const qlonglong km = value->trimmed().toLongLong(&ok);
        // Only a whole mileage of 1000 or more is grouped, so "999" or non-numeric text prints as
        // stored.
        if (ok && km >= 1000)
            return LedgerAmountText(*value);
    }
    return *value;
}

void LedgerPrintSubulList(const LedgerSelection &selection, bool sheet)
{
    const LedgerPeriod &period = selection.period;
    // Without a chosen period nothing is queried.
    if (!LedgerPeriodChosen(period))
        return;
    const QString empName = selection.employee;
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection, [&](SqlQuery &query) { BuildSubulListQuery(query, period, empName, selection.dealer); },
        sheet ? LedgerListOutput::Sheet : LedgerListOutput::Report,
        QStringLiteral("양도증명서 수불(사용) 대장"));
    // nullopt ends the print, since there are no rows left to put in a report.
    if (!rows)
        return;
    Report report(Report::resourcePath(QStringLiteral("RepSubulList")));
    report.object(QStringLiteral("SeekDay")).setText(LedgerPeriodText(period));
    report.object(QStringLiteral("ShortShopName")).setText(ReportText(selection.dealer.shopShortName));
    report.setRowCount(rows->count());
    // The callback captures its own copy of the rows, so it stays valid after this function
    // returns.
    report.setValueCallback(
        [rows = *rows](const QString &name, int row) { return RepSubulListGetValue(rows, name, row); });
    ShowLedgerReport(selection.owner, report);
}

void LedgerPrintPlateList(const LedgerSelection &selection, bool sheet)
{
    const LedgerPeriod &period = selection.period;
    if (!LedgerPeriodChosen(period))
        return;
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection, [&](SqlQuery &query) { BuildPlateListQuery(query, period, selection.dealer); },
        sheet ? LedgerListOutput::Sheet : LedgerListOutput::Report, QStringLiteral("등록 번호판 보관 대장"));
    if (!rows)
        return;
    Report report(Report::resourcePath(QStringLiteral("RepPlateList")));
    report.object(QStringLiteral("SerchDay")).setText(LedgerPeriodText(period));
    report.object(QStringLiteral("PageTitle"))
        .setText(ReportText(QStringLiteral("업체명 : ") + selection.dealer.shopName + QStringLiteral("  ") +
                            QStringLiteral("관리담당자: ")));
    report.object(QStringLiteral("ShopName")).setText(ReportText(selection.dealer.shopName));
    report.setRowCount(rows->count());
    report.setValueCallback(
        [rows = *rows](const QString &name, int row) { return RepSilJuckMemeGetValue(rows, name, row); });
    ShowLedgerReport(selection.owner, report);
}

void LedgerPrintDealerSale(const LedgerSelection &selection)
{
    // The shared DM->QryGov is used. It is closed on every path, so the next user starts from a
    // closed query.
    SqlQuery &query = DM->QryGov;
    {
        BusyCursor busy;
        if (!RunAction(selection.owner, [&]() {
                BuildDealerSaleQuery(query, selection.selected(LedgerColumn::BaseNo),
                                     selection.selected(LedgerColumn::GoodNo), selection.dealer);
                // The optional hook receives the SQL text before the query opens.
                if (selection.showQueryText)
                    selection.showQueryText(query.sql());
                query.open();
            })) {
            query.close();
            return;
        }
    }
    // The rows are copied before the close, so the report does not depend on the open query.
    const LedgerPrintRows rows = LedgerPrintRows::fromQuery(query);
    query.close();
    Report report(Report::resourcePath(QStringLiteral("RepDealerSale")));
    // The row index is ignored, so every value comes from the first row.
    report.setValueCallback([rows](const QString &name, int) { return RepDealerSaleGetValue(rows, name); });
    ShowLedgerReport(selection.owner, report);
}
