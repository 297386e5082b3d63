/*
 * Lists presented cars whose deadline has passed, chosen by a ledger item code, and prints them
 * with that item's report template. Each of the four known codes gets its own date column,
 * condition and order, all inside one shared query over the dealer's presented records.
 * DeadlineListReportName and BuildDeadlineListQuery know the same four codes. The print therefore
 * checks the template name first, and any other code stops before a query is built.
 */
#include "ledger/LedgerDeadlineLists.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerYearTerm.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Today is worked out by the database's clock inside the SQL, as a YYYYMMDD string comparable with
// the stored day columns.
const QString kToday = QStringLiteral("DATE_FORMAT(NOW(), '%Y%m%d')");

QString title(const QString &item)
{
    // Titles exist only for the two items that share RepCheckEnd; any other item returns an empty
    // title.
    if (item == QLatin1String("N8"))
        return QStringLiteral("검사기간 만료차량 조회 리스트");
    if (item == QLatin1String("N9"))
        return QStringLiteral("등록/취득세 추징차량 조회 리스트");
    return QString();
}

} // namespace

QString DeadlineListReportName(const QString &item)
{
    // Unknown items return an empty name, and LedgerPrintDeadlineList stops on that.
    if (item == QLatin1String("N8") || item == QLatin1String("N9"))
        return QStringLiteral("RepCheckEnd");
    if (item == QLatin1String("N41"))
        return QStringLiteral("RepCarCheckEnd");
    if (item == QLatin1String("N121"))
        return QStringLiteral("RepJesiEnd");
    return QString();
}

// An unknown item returns false and leaves the query untouched. Every known item also requires a
// state starting with "제시" and a non-empty ShowDay.
bool BuildDeadlineListQuery(SqlQuery &query, const QString &item, const Dealer &dealer)
{
    QString dateColumn, condition, order;
    if (item == QLatin1String("N8")) {
        dateColumn = QStringLiteral("A.CheckEndDay");
        // An unknown expiry is not an expired one.
        condition = QStringLiteral("IFNULL(A.CheckEndDay, '') <> '' AND A.CheckEndDay < ") + kToday;
        order = QStringLiteral("A.CheckEndDay ASC");
    } else if (item == QLatin1String("N9")) {
        dateColumn = QStringLiteral("A.CheckEndDay");
        // A passenger car, or one with no CarKind, is listed after 700 days since ShowDay; any
        // other kind after 1065. A car with an empty kind shown 700 days ago therefore qualifies.
        condition = QStringLiteral("(((A.CarKind LIKE '%승용%' OR IFNULL(A.CarKind, '') = '') "
                                   "AND TIMESTAMPDIFF(DAY, A.ShowDay, %1) >= 700) "
                                   "OR (IFNULL(A.CarKind, '') <> '' AND A.CarKind NOT LIKE '%승용%' "
                                   "AND TIMESTAMPDIFF(DAY, A.ShowDay, %1) >= 1065))")
                        .arg(kToday);
        order = QStringLiteral("A.ShowDay ASC");
    } else if (item == QLatin1String("N41")) {
        dateColumn = QStringLiteral("A.CarCheckDay");
        // Only cars with a check day 106 or more days old are listed.
        condition =
            QStringLiteral("IFNULL(A.CarCheckDay, '') <> '' AND TIMESTAMPDIFF(DAY, A.CarCheckDay, %1) >= 106")
                .arg(kToday);
        order = QStringLiteral("A.CarCheckDay DESC");
    } else if (item == QLatin1String("N121")) {
        // This column is selected as JesiEndDay, computed as ShowDay plus 120 days. Cars shown 120
        // or more days ago qualify.
        dateColumn =
            QStringLiteral("DATE_FORMAT(DATE_ADD(A.ShowDay, INTERVAL 120 DAY), '%Y%m%d') AS JesiEndDay");
        condition = QStringLiteral("TIMESTAMPDIFF(DAY, A.ShowDay, %1) >= 120").arg(kToday);
        order = QStringLiteral("A.ShowDay DESC");
    } else {
        return false;
    }
    query.reset();
    query.setSql(
        QStringLiteral("SELECT CASE WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE '매매' END AS RegGbn, "
                       "A.OldCarNo, A.JesiModelName, A.YYMM, A.SaleName, A.ShowDay, %1, B.Old_CarNo, "
                       "A.ShowEmpName FROM TBL_JH_DemoMaster A "
                       "LEFT JOIN (SELECT BaseNo, GoodNo, OldCarNo AS Old_CarNo FROM TBL_JH_DemoMaster "
                       "WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND State = '상사매입') B "
                       "ON A.BaseNo = B.BaseNo "
                       "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND " LEDGER_YEAR_TERM " "
                       "AND LEFT(A.State, 2) = '제시' AND IFNULL(A.ShowDay, '') <> '' AND %2 ORDER BY %3")
            .arg(dateColumn, condition, order));
    LedgerListQueries::BindDealer(query, dealer);
    return true;
}

std::optional<QString> DeadlineListGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    // Values are read through LedgerListValue, with "Day" as the day marker and "-" as its
    // separator.
    return LedgerListValue(rows, name, row, QStringLiteral("Day"), QStringLiteral("-"));
}

void LedgerPrintDeadlineList(const LedgerSelection &selection, const QString &item)
{
    const QString reportName = DeadlineListReportName(item);
    if (reportName.isEmpty())
        return;
    // BuildDeadlineListQuery's result can be ignored here because a non-empty report name already
    // means the item is one it handles.
    const std::optional<LedgerPrintRows> found = RunLedgerListQuery(
        selection, [&](SqlQuery &query) { BuildDeadlineListQuery(query, item, selection.dealer); });
    if (!found)
        return;
    const LedgerPrintRows &rows = *found;
    Report report(Report::resourcePath(reportName));
    if (reportName == QLatin1String("RepCheckEnd"))
        report.object(QStringLiteral("Title")).setText(ReportText(title(item)));
    report.object(QStringLiteral("NowDate")).setText(ReportText(PrintedAtText()));
    report.object(QStringLiteral("ShortShopName")).setText(ReportText(selection.dealer.shopShortName));
    report.setRowCount(rows.count());
    report.setValueCallback(
        [rows](const QString &name, int row) { return DeadlineListGetValue(rows, name, row); });
    // This template skips the shared report display. It previews at once on the template's own
    // printer, with no print dialog, and a message appears only when the preview fails with error
    // text.
    if (reportName == QLatin1String("RepCarCheckEnd")) {
        // The printer the template keeps ("Default": the system's default printer).
        report.printOptions().printerName = report.layout().printerName();
        report.printOptions().showPrintDialog = false;
        QString error;
        if (!report.preview(selection.owner, &error) && !error.isEmpty())
            StyledShowMessage(MessageValue(error), 4);
        return;
    }
    ShowLedgerReport(selection.owner, report);
}
