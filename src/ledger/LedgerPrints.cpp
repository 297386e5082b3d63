/*
 * Shared pieces of the ledger's prints, plus the search list and display card prints.
 * RunLedgerListQuery is the common path for list prints: it builds and opens DM->QryGov under a
 * busy cursor, reports an empty result, then either writes a sheet or copies the rows into
 * LedgerPrintRows for a report, closing the query on every path. The value helpers format cells by
 * field name for a report's value callback: amounts get grouped digits through roundedUnits and
 * grouped, and day fields get separators. The search list prints the grid rows read into the
 * selection; display cards query each presented car.
 */
#include "ledger/LedgerPrints.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "data/UsageLog.h"
#include "documents/DisplayCard.h"
#include "documents/DocumentRecord.h"
#include "ledger/LedgerPrintQueries.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QLocale>
#include <cmath>

namespace {

// The digit text of an amount as a whole number of units of `unit` won, rounded half away from zero;
// nullopt when the text is no number.
std::optional<qint64> roundedUnits(const QString &text, qint64 unit)
{
    // Accepts an optional sign, ASCII digits, and an optional fraction, with nothing else. "1,000"
    // and "" give nullopt, while ".5" is read as whole 0 with a fraction.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 whole = 0;
    qsizetype digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        // Stops before whole * 10 + 9 could pass the qint64 maximum.
        if (whole > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        whole = whole * 10 + (t[i++].unicode() - '0');
        ++digits;
    }
    // The fraction only decides a tie at the half when the unit is one won.
    bool fractionAtLeastHalf = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        if (i < t.size() && t[i].isDigit())
            fractionAtLeastHalf = t[i].unicode() >= '5';
        qsizetype fractionDigits = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++fractionDigits;
        }
        digits += fractionDigits;
    }
    // digits == 0 rejects a lone sign or dot. Leftover characters, such as non-ASCII digits, also
    // reject the text.
    if (digits == 0 || i != t.size())
        return std::nullopt;
    // Rounds the magnitude, then applies the sign, so ties go away from zero. "15000" with unit
    // 10000 gives 1 rest 5000, and 5000 * 2 >= 10000, so 2; "-15000" gives -2. For a larger unit
    // the fraction is dropped, so "4999.9" gives 0.
    qint64 units = whole / unit;
    const qint64 rest = whole % unit;
    if (unit == 1 ? fractionAtLeastHalf : rest * 2 >= unit)
        ++units;
    return negative ? -units : units;
}

QString grouped(qint64 value)
{
    // The C locale omits group separators by default; DefaultNumberOptions turns them on, so
    // 1234567 prints as "1,234,567".
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value);
}

} // namespace

// Copies every record by index as text, so the result does not depend on where the query is
// positioned.
LedgerPrintRows LedgerPrintRows::fromQuery(const SqlQuery &query)
{
    LedgerPrintRows rows;
    rows.fields = query.fieldNames();
    for (int r = 0; r < query.recordCount(); ++r) {
        QStringList values;
        values.reserve(rows.fields.size());
        for (int c = 0; c < rows.fields.size(); ++c)
            values << query.valueAt(r, c).toString();
        rows.rows << values;
    }
    return rows;
}

// nullopt means no such field; an out-of-range row gives an empty string. A value callback can
// then tell "not my field" from "no value".
std::optional<QString> LedgerPrintRows::value(int row, const QString &field) const
{
    const int col = indexOf(field);
    if (col < 0)
        return std::nullopt;
    if (row < 0 || row >= count())
        return QString();
    return rows[row].value(col);
}

QString LedgerSelection::cell(int row, LedgerColumn column) const
{
    static const QString names[] = {QStringLiteral("BaseNo"), QStringLiteral("GoodNo"),
                                    QStringLiteral("State")};
    // Column 0 holds the row numbers.
    const int col = rows.indexOf(names[int(column)]);
    // col <= 0 also covers a missing field (-1).
    if (col <= 0 || row < 0 || row >= rows.count())
        return QString();
    return rows.rows[row].value(col);
}

LedgerPeriod MainSearchPeriod()
{
    const MainSearchFields search = MainSearch();
    // Both bounds are trimmed; an empty one means that side is open.
    return {search.startDay.trimmed(), search.endDay.trimmed()};
}

bool LedgerPeriodChosen(const LedgerPeriod &period)
{
    if (!period.isEmpty())
        return true;
    // Shows the message and returns false so the print stops.
    StyledShowMessage(QStringLiteral("조회기간을 선택해 주세요.."), 4);
    return false;
}

QString LedgerPeriodText(const LedgerPeriod &period)
{
    // An empty bound gives an empty side, so a period with only an end reads "~" followed by the
    // end day.
    return LedgerDayText(period.startDay, QStringLiteral("-")) + QLatin1Char('~') +
           LedgerDayText(period.endDay, QStringLiteral("-"));
}

// Builds, shows the query text and opens inside RunAction, so a failing statement is still shown.
// On failure the query is closed and nullopt is returned. Sheet outputs also return nullopt, even
// after a successful write, so a value comes back only for a Report. firstRow sees the query on
// its first record before the rows are copied.
std::optional<LedgerPrintRows> RunLedgerListQuery(const LedgerSelection &selection,
                                                  const std::function<void(SqlQuery &)> &build,
                                                  LedgerListOutput output, const QString &sheetTitle,
                                                  const std::function<void(const SqlQuery &)> &firstRow)
{
    SqlQuery &query = DM->QryGov;
    {
        BusyCursor busy;
        if (!RunAction(selection.owner, [&]() {
                build(query);
                if (selection.showQueryText)
                    selection.showQueryText(query.sql());
                query.open();
            })) {
            query.close();
            return std::nullopt;
        }
    }
    if (query.isEmpty()) {
        query.close();
        StyledShowMessage(QStringLiteral("조회내역이 없습니다."), 4);
        return std::nullopt;
    }
    query.first();
    if (output != LedgerListOutput::Report) {
        QString error;
        const bool written =
            output == LedgerListOutput::MaskedSheet
                ? ExportDataSetToSheetMasked(sheetTitle, query, QStringLiteral("Y"), gOfficeKind, &error)
                : ExportDataSetToSheet(sheetTitle, query, gOfficeKind, &error);
        // A failed write with no error text shows nothing.
        if (!written && !error.isEmpty())
            StyledShowMessage(MessageValue(error), 4);
        query.close();
        return std::nullopt;
    }
    if (firstRow)
        firstRow(query);
    LedgerPrintRows rows = LedgerPrintRows::fromQuery(query);
    query.close();
    return rows;
}

// Each cell is rounded to a whole won before adding, and unreadable cells count 0. Two cells of
// "10.5" sum to 22; a missing field gives 0.
qint64 LedgerColumnSum(const LedgerPrintRows &rows, const QString &field)
{
    const int col = rows.indexOf(field);
    if (col < 0)
        return 0;
    qint64 sum = 0;
    for (const QStringList &row : rows.rows)
        sum += roundedUnits(row.value(col), 1).value_or(0);
    return sum;
}

void WriteLedgerUsageLog(const LedgerSelection &selection, const QString &action)
{
    // Runs through RunAction, so a failing log write is reported there and does not stop the
    // caller.
    RunAction(selection.owner,
              [&]() { WriteUsageLog(selection.dealer.shopNo, QStringLiteral("대장관리"), action); });
}

QString LedgerDayText(const QString &day, const QString &separator)
{
    if (day.isEmpty())
        return QString();
    // Splits the text at characters 4 and 6. A six-character value ends in a separator with
    // nothing after it.
    return day.left(4) + separator + day.mid(4, 2) + separator + day.mid(6, 2);
}

QString LedgerAmountText(const QString &number)
{
    // Unreadable text prints as "0".
    return grouped(roundedUnits(number, 1).value_or(0));
}

QString LedgerTenThousandText(const QString &won)
{
    // Rounds to whole ten-thousands: "125000" gives 12 rest 5000, rounded up to "13". Unreadable
    // text gives an empty string.
    const std::optional<qint64> units = roundedUnits(won, 10000);
    return units ? grouped(*units) : QString();
}

std::optional<QString> LedgerListValue(const LedgerPrintRows &rows, const QString &name, int row,
                                       const QString &dayWord, const QString &separator,
                                       const std::function<QString(const QString &text)> &other)
{
    // "No" in any case gives the 1-based row number, even for a field the rows lack.
    if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QString::number(row + 1);
    const std::optional<QString> value = rows.value(row, name);
    if (!value)
        return std::nullopt;
    // The day rule comes first, so a name holding dayWord is formatted as a day even if it also
    // holds an amount word; empty values skip it.
    if (name.contains(dayWord) && !value->isEmpty())
        return LedgerDayText(*value, separator);
    return other ? other(*value) : *value;
}

std::optional<QString> RepSilJuckMemeGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    // Names holding "주민" are decrypted when non-empty. Names holding one of the five amount words
    // get grouped whole won, and other values pass through.
    return LedgerListValue(rows, name, row, QStringLiteral("일"), QStringLiteral("-"),
                           [&](const QString &value) {
                               if (name.contains(QStringLiteral("주민")) && !value.isEmpty())
                                   return DecryptText(value);
                               for (const QString &word : {QStringLiteral("금액"), QStringLiteral("대행료"),
                                                           QStringLiteral("이익금"), QStringLiteral("현금"),
                                                           QStringLiteral("수수료")})
                                   if (name.contains(word))
                                       return LedgerAmountText(value);
                               return value;
                           });
}

QString RepSeekListCellValue(const QString &fieldName, const QString &cell)
{
    // Text comparison: only cells that sort after "0" are grouped, so "0", an empty cell and a
    // value starting with "-" stay as they are.
    if (fieldName.contains(QLatin1String("Amt")) && cell > QLatin1String("0"))
        return LedgerAmountText(cell);
    if (fieldName.contains(QLatin1String("Day")) && !cell.isEmpty())
        return LedgerDayText(cell, QStringLiteral("-"));
    return cell;
}

std::optional<QString> RepSeekListGetValue(const LedgerSelection &selection, const QString &name, int row)
{
    const std::optional<QString> cell = selection.rows.value(row, name);
    if (!cell)
        return std::nullopt;
    return RepSeekListCellValue(name, *cell);
}

QString SeekListTitle(int detailIndex, const QString &seekText)
{
    // Any chosen detail kind gives "전체현황"; index 0 gives the search state's text followed by "현황".
    return detailIndex > 0 ? QStringLiteral("전체현황") : seekText + QStringLiteral("현황");
}

QString SeekListDetailText(const QString &shopShortName, int detailIndex, const QString &detailText)
{
    return shopShortName + (detailIndex > 0 ? QStringLiteral("(거래유형:") + detailText + QLatin1Char(')')
                                            : QStringLiteral("(거래유형:전체)"));
}

bool ShowLedgerReport(QWidget *owner, Report &report, bool keepDialog)
{
    // The default printer is selected first. keepDialog decides whether printing from the preview
    // shows the print dialog.
    report.selectDefaultPrinter();
    report.printOptions().showPrintDialog = keepDialog;
    QString error;
    if (report.preview(owner, &error))
        return true;
    // An empty error text means no message is shown.
    if (!error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
    return false;
}

void LedgerPrintSeekList(const LedgerSelection &selection, bool confirmed)
{
    Report report(Report::resourcePath(QStringLiteral("RepSeekList")));
    // The confirmation objects and the footer height follow confirmed.
    for (const char *name : {"Stamp", "GovName", "PsChairMan", "Intro", "Memo1", "SeekCount1"})
        report.object(QLatin1String(name)).setVisible(confirmed);
    report.band(QStringLiteral("PF")).setHeight(confirmed ? 57 : 1);

    const int detailIndex = selection.detailIndex;
    report.object(QStringLiteral("Title"))
        .setText(ReportText(SeekListTitle(detailIndex, selection.stateText)));
    const Dealer &dealer = selection.dealer;
    report.object(QStringLiteral("RGDetailGbn"))
        .setText(ReportText(SeekListDetailText(dealer.shopShortName, detailIndex, selection.detailText)));
    const QString count = QStringLiteral("전체댓수:") + selection.seekCount;
    report.object(QStringLiteral("SeekCount")).setText(ReportText(count));
    const LedgerPeriod &period = selection.period;
    report.object(QStringLiteral("SeekStrDay")).setText(LedgerDayText(period.startDay, QStringLiteral("-")));
    report.object(QStringLiteral("SeekEndDay")).setText(LedgerDayText(period.endDay, QStringLiteral("-")));

    if (confirmed) {
        report.object(QStringLiteral("SeekCount1")).setText(ReportText(count));
        LedgerPrintQueries::DocInfo info;
        // If reading the association's row fails, the print stops before the report is shown.
        if (!RunAction(selection.owner,
                       [&]() { info = LedgerPrintQueries::ReadDocInfo(DM->QryGov, dealer.govNo); }))
            return;
        report.setPictureData(QStringLiteral("Stamp"), info.stamp);
        report.object(QStringLiteral("GovName")).setText(ReportText(dealer.govName));
        report.object(QStringLiteral("PsChairMan")).setText(ReportText(info.chairMan));
        report.object(QStringLiteral("Intro"))
            .setText(ReportText(
                QStringLiteral("※ 본 현황표는") + dealer.govName +
                QStringLiteral("에서 각 회원사에 보급한 자동차매매관리 시스템에서 출력된 현황입니다.")));
    }

    // The rows are those copied from the grid when the item was chosen, so the report prints what
    // the grid showed.
    report.setRowCount(selection.rows.count());
    report.setValueCallback(
        [&selection](const QString &name, int row) { return RepSeekListGetValue(selection, name, row); });
    ShowLedgerReport(selection.owner, report);
}

void LedgerPrintDisplayCards(const LedgerSelection &selection)
{
    // An empty BaseNo in the first row means the grid holds only its empty row, and nothing
    // happens.
    if (selection.rows.count() < 1 || selection.cell(0, LedgerColumn::BaseNo).trimmed().isEmpty())
        return;
    QStringList goodNos;
    for (int r = 0; r < selection.rows.count(); ++r) {
        // Only rows whose State begins with "제시" get a card, in grid order.
        if (selection.cell(r, LedgerColumn::State).startsWith(QStringLiteral("제시")))
            goodNos << selection.cell(r, LedgerColumn::GoodNo);
    }
    if (goodNos.isEmpty()) {
        StyledShowMessage(QStringLiteral("출력할 제시차량이 없습니다. 조회 후 다시 시도해 보세요..."), 4);
        return;
    }
    const Dealer &dealer = selection.dealer;
    const QString reportName = DisplayCardReportName(dealer);
    // The report name decides whether the two extra fields are read.
    const bool usCard = reportName == QStringLiteral("RepDemoUse_US");
    QList<DocumentRecord> cars;
    {
        BusyCursor busy;
        // One query per car, on DM->QryGov_Tmp. A failure anywhere prints no cards.
        if (!RunAction(selection.owner, [&]() {
                for (const QString &goodNo : goodNos)
                    cars << LedgerPrintQueries::ReadDisplayCardCar(DM->QryGov_Tmp, dealer, goodNo, usCard);
            }))
            return;
    }
    Report report(Report::resourcePath(reportName));
    PrepareDisplayCard(report, dealer);
    report.setRowCount(int(cars.size()));
    // The callback keeps its own copy of the cars and refers to the selection's dealer. Each card
    // gets the dealer's shop name and phone added to its record. It is marked when the car's
    // SaleGbn is "고객".
    report.setRowCallback([cars, &dealer](Report &card, int row) {
        DocumentRecord car = cars.value(row);
        car.names << QStringLiteral("ShopName") << QStringLiteral("ShopTel");
        car.values << dealer.shopName << dealer.tel;
        car.raw << dealer.shopName << dealer.tel;
        FillDisplayCard(card, car);
        SetDisplayCardMark(card, car.value(QStringLiteral("SaleGbn")) == QStringLiteral("고객"));
    });
    ShowLedgerReport(selection.owner, report, true);
}
