/*
 * Shared routines of the car record windows: input checks before a save, message texts, the
 * address search, point ledger bookings, a few server lookups, option flag strings and filling one
 * named control. RecordInputsAccepted runs its checks in a fixed order and stops at the first
 * failure. The option flags form a string of '0'/'1' characters whose length comes from
 * CarOptionLength. PaddedCarOption keeps the string at that length, and TickedCarOption writes the
 * list's ticks into it. The query helpers reset or open the SqlQuery they are given and let
 * database errors propagate.
 */
#include "records/RecordRoutines.h"

#include "data/Dealer.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "lib/UJuso.h"
#include "lib/USeek.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "widgets/CheckListBox.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace {
// The day of an input's "YYYYMMDD" value; null when empty, invalid (and *bad set) when no date.
QDate dayOf(const NamedInput &field, bool *bad)
{
    *bad = false;
    // A null input gives a null date with *bad left false, so an absent input is no check.
    if (!field.input)
        return {};
    const QString value = GetControlValue(field.input);
    if (value.isEmpty())
        return {};
    // A value that is not a calendar day in yyyyMMdd form gives an invalid date, and *bad is set.
    // An empty value returned earlier, so it never counts as bad.
    const QDate day = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    *bad = !day.isValid();
    return day;
}
} // namespace

bool IsGov(const Dealer &dealer, std::initializer_list<const char *> numbers)
{
    // govNo is compared exactly, without trimming, against each listed number.
    return std::ranges::any_of(numbers,
                               [&dealer](const char *n) { return dealer.govNo == QLatin1String(n); });
}

bool PreviewReport(Report &report, QWidget *parent, QString *reportName)
{
    // The name is stored before the preview, so the caller has it even when the preview fails.
    report.selectDefaultPrinter();
    *reportName = report.name();
    QString error;
    if (!report.preview(parent, &error)) {
        StyledShowMessage(MessageValue(error), 4);
        return false;
    }
    return true;
}

QString SaveFailedMessage()
{
    return QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
}

qlonglong WholeNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed first. Text that is not a plain integer counts as 0, so "12,000" and
    // "1.5" both give 0, while " 42 " gives 42.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

NamedInput LabelledInput(const QWidget *input, const QLabel *label, const QString &prefix)
{
    // simplified() collapses the label's inner runs of whitespace and trims it, so a label split
    // over lines still names the input on one line.
    return {input, prefix + label->text().simplified()};
}

bool RecordInputsAccepted(const RecordInputChecks &checks)
{
    for (const NamedInput &amount : checks.amounts) {
        bool ok = false;
        // Amounts that do not parse as numbers pass here. Only a parsed value below zero is
        // refused.
        const double value = GetControlValue(amount.input).toDouble(&ok);
        if (ok && value < 0)
            return RefuseInput(amount, QStringLiteral("%1에 0보다 작은 값은 입력할 수 없습니다."));
    }
    if (!PastDaysAccepted(checks.pastDays))
        return false;
    bool bad = false;
    // Both period ends are checked for a real date before their order is compared. The dates are
    // re-read afterwards because the second dayOf call resets bad.
    for (const NamedInput *day : {&checks.periodStart, &checks.periodEnd}) {
        dayOf(*day, &bad);
        if (bad)
            return RefuseInput(*day, QStringLiteral("%1에 올바른 날짜를 입력해 주세요."));
    }
    const QDate start = dayOf(checks.periodStart, &bad);
    const QDate end = dayOf(checks.periodEnd, &bad);
    // The period is refused only when both ends are valid days and the end falls strictly before
    // the start; a period that starts and ends on the same day passes. The focus goes to the end
    // input, named by periodName.
    if (start.isValid() && end.isValid() && end < start)
        return RefuseInput({checks.periodEnd.input, checks.periodName},
                           QStringLiteral("%1의 만료일이 시작일보다 앞설 수 없습니다."));
    return true;
}

QString PresentedCarMessage(const SqlQuery &row, const QString &shown)
{
    // Lines are separated by doubled carriage returns, the same break the other messages of these
    // windows use.
    return MessageWith(
        QStringLiteral("현재차량대장 상태 (%1)로 있습니다.\r\r지  역 : %2\r\r상사명 : %3\r\r제시일 : "
                       "%4\r\r전  화 : %5"),
        {row.str(QStringLiteral("State")), row.str(QStringLiteral("Area")),
         row.str(QStringLiteral("ShopName")), shown, row.str(QStringLiteral("Tel"))});
}

QString MessageDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString MessageDay(const QString &stored)
{
    const QDate day = QDate::fromString(stored.trimmed(), QStringLiteral("yyyyMMdd"));
    // A stored value that is not a yyyyMMdd day comes back unchanged, without the trimming used
    // for parsing.
    return day.isValid() ? MessageDay(day) : stored;
}

bool SearchAddress(QWidget *parent, const QString &text, AddressPick *picked, bool *failed)
{
    TFrmJuso juso(parent);
    juso.RodAddr()->setText(text);
    const int result = juso.exec();
    // *failed is only written when the caller asks for it. It is true only when the dialog closed
    // without OK and its last search had failed.
    if (failed)
        *failed = result != mrOk && juso.searchFailed();
    if (result != mrOk)
        return false;
    // picked may be null, so a caller can ask only whether an address was chosen.
    if (picked) {
        picked->zipAddr = juso.Juso1;
        picked->zip = juso.Juso3;
        picked->lawCode = juso.LawCode1;
        picked->addr = juso.Juso2.trimmed();
    }
    return true;
}

QString BookPoints(SqlQuery &query, const PointBooking &booking)
{
    // reset clears any earlier statement on the shared query before the procedure call is built.
    // Every one of the twelve parameters is bound, including empty ones.
    query.reset();
    query.addSql(
        QStringLiteral("CALL SP_JH_PointSave(:ShopNo, :AmtGbn, :Point, :PrgGbn, :InAmt, :Bigo, :InGbn,"
                       " :Inday, :BankName, :BankOnwer, :BankNo, :OldCarNo)"));
    query.bind(QStringLiteral("ShopNo"), booking.shopNo);
    query.bind(QStringLiteral("AmtGbn"), booking.amtGbn);
    query.bind(QStringLiteral("Point"), booking.point);
    query.bind(QStringLiteral("PrgGbn"), booking.prgGbn);
    query.bind(QStringLiteral("InAmt"), booking.inAmt);
    query.bind(QStringLiteral("Bigo"), booking.bigo);
    query.bind(QStringLiteral("InGbn"), booking.inGbn);
    query.bind(QStringLiteral("Inday"), booking.inDay);
    query.bind(QStringLiteral("BankName"), booking.bankName);
    query.bind(QStringLiteral("BankOnwer"), booking.bankOnwer);
    query.bind(QStringLiteral("BankNo"), booking.bankNo);
    query.bind(QStringLiteral("OldCarNo"), booking.oldCarNo);
    query.open();
    // The first column of the first row is the result; no row gives an empty string.
    return query.isEmpty() ? QString() : query.str(0);
}

int ServerNextYear(SqlQuery &query)
{
    query.reset();
    // The year is read from the server's clock, so the local machine's date does not matter.
    query.addSql(QStringLiteral("SELECT YEAR(NOW()) + 1 AS NextYear"));
    query.open();
    const int next = query.toInt(QStringLiteral("NextYear"));
    query.close();
    return next;
}

QString WonbuModelYear(const QString &vin)
{
    if (vin.trimmed().isEmpty())
        return {};
    SqlQuery q(&DM->FDGov);
    // No shop filter is applied. Rows without a YYMM are skipped, and InDate, then Seq, picks the
    // newest row.
    q.addSql(QStringLiteral("SELECT YYMM FROM TBL_JH_WonbuRec WHERE Vin = :Vin AND IFNULL(YYMM, '') <> ''"
                            " ORDER BY InDate DESC, Seq DESC LIMIT 1"));
    q.bind(QStringLiteral("Vin"), vin.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.str(0);
}

int CarOptionLength()
{
    SqlQuery q(&DM->FDData);
    q.addSql(QStringLiteral("SELECT COUNT(*) AS N, IFNULL(MAX(CAST(CodeNo AS UNSIGNED)), 0) AS Top"
                            " FROM TBL_CommonCode WHERE GroupCode = :GroupCode"));
    q.bind(QStringLiteral("GroupCode"), QStringLiteral("021"));
    q.open();
    // The larger of row count and top code is taken, capped at 200. For example, 30 rows whose
    // codes run up to 45 give 45, and an empty group gives 0 from both.
    return int(std::min<qlonglong>(200, std::max(q.value(0).toLongLong(), q.value(1).toLongLong())));
}

QString PaddedCarOption(const QString &flags, int count)
{
    // The flags are cut to 200 first and then padded. For example, "101" with count 5 becomes
    // "10100", while a string already longer than count but within 200 keeps its length.
    QString padded = flags.left(200);
    if (padded.size() < count)
        padded += QString(count - padded.size(), QLatin1Char('0'));
    return padded;
}

QString TickedCarOption(QString flags, const CheckListBox *list, const QComboBox *codes)
{
    // The last list item is skipped. Item i's code is a 1-based position, so code "7" writes
    // flags[6]. Codes that are not numbers or that lie past the string are skipped.
    for (int i = 0; i < list->count() - 1; ++i) {
        bool ok = false;
        const qlonglong position = codes->itemText(i).trimmed().toLongLong(&ok);
        if (ok && position >= 1 && position <= flags.size())
            flags[int(position - 1)] = list->isChecked(i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return flags;
}

void PutControlValue(QWidget *form, const QString &name, const QString &value)
{
    QWidget *w = Controls::find(form, name);
    if (!w)
        return;
    QString text = value.trimmed();
    // MaskEdit is tested before QLineEdit, so a mask edit whose name contains "Jumin" gets its
    // non-empty value deciphered.
    if (auto *mask = qobject_cast<MaskEdit *>(w)) {
        if (name.contains(QLatin1String("Jumin"), Qt::CaseInsensitive) && !text.isEmpty())
            text = DecryptText(text);
        mask->setText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        box->setChecked(text == QLatin1String("Y"));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // An editable combo takes the text as typed. A fixed combo selects the equal item, and
        // findText's -1 leaves it with no choice.
        if (combo->isEditable())
            combo->setCurrentText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *group = qobject_cast<RadioGroup *>(w)) {
        // The radio group uses the untrimmed value. A caption that is not found gives index -1.
        group->setItemIndex(int(group->items().indexOf(value)));
    } else if (auto *memo = qobject_cast<MemoEdit *>(w)) {
        memo->setText(text);
    }
}
