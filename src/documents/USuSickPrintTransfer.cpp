// The printing window's transfer registration application, acquisition-tax report and power of
// attorney for the transfer.
#include "documents/USuSickPrint.h"
#include "ui_USuSickPrint.h"

#include "documents/DocumentRules.h"
#include "documents/USuSickPrintPrivate.h"
#include "lib/FormRoutines.h"
#include "platform/Cipher.h"
#include "report/Report.h"

#include <QAction>

namespace {
// These are the names passed to emitReport with each transfer document.
const QString kYijeon = QStringLiteral("이전등록신청서");
const QString kRegiSingo = QStringLiteral("취득세신고서");
const QString kYangdoHang = QStringLiteral("양도행위위임장");

// The days of the buyer's insurance period on the transfer application.
bool insurancePeriodDay(const QString &name)
{
    // The match ignores case, so a field named totinsurestartday also counts.
    return name.compare(QStringLiteral("TotInsureStartDay"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("TotInsureEndDay"), Qt::CaseInsensitive) == 0;
}

QString textOf(Report &report, const QString &name)
{
    // A name the form lacks yields an empty string. Copying one field into another therefore
    // writes empty text rather than failing.
    const ReportObject *object = report.findObject(name);
    return object ? object->text() : QString();
}

void showObjects(Report &report, std::initializer_list<const char *> names, bool visible)
{
    // Names the form lacks are skipped, so one list can serve layouts that carry only some of
    // these objects.
    for (const char *name : names)
        if (ReportObject *object = report.findObject(QLatin1String(name)))
            object->setVisible(visible);
}

// Ticks the cause box of the registration cause; another cause ticks none.
void tickCause(Report &report, const QString &cause)
{
    // The matching box is only ever set and no box is cleared, so the form's own defaults stand
    // for the others. The match needs the exact cause text.
    static const QList<std::pair<const char *, const char *>> boxes = {
        {"매매", "CBMeme"}, {"증여", "CBJngYu"}, {"촉탁", "CBChoc"}, {"상속", "CBSang"}, {"기타", "CBGi"}};
    for (const auto &[reason, name] : boxes)
        if (cause == QString::fromUtf8(reason))
            if (ReportObject *object = report.findObject(QLatin1String(name)))
                object->setChecked(true);
}

// These are the kinds switched off when only the content is printed. The field objects are made
// visible again, either by the field loops or by put with its show flag.
constexpr ReportObjectKinds kFormKinds =
    ReportObjectKind::Text | ReportObjectKind::Shape | ReportObjectKind::Line;

} // namespace

using namespace SuSickPrint;

// --- PM: transfer registration application and acquisition-tax report ---

QString TFrmSuSickPrint::yijeonReportName() const
{
    // The 2018 layout is chosen for govNo 14 or 99, for shop numbers whose characters 3 to 6 are
    // 9999, or from 20180101 on. The day is compared as text, which orders eight-digit days
    // correctly, so 20171231 keeps RepYijeon.
    if (isOneOf(dealer().govNo, {"14", "99"}) || dealer().shopNo.mid(2, 4) == QStringLiteral("9999") ||
        m_today >= QStringLiteral("20180101"))
        return QStringLiteral("RepYijeon_2018");
    return QStringLiteral("RepYijeon");
}

// Only the first checked document prints on each call. The transfer application takes precedence,
// and a checked acquisition-tax report stays checked for a later call.
void TFrmSuSickPrint::printFirstOfPM(bool contentOnly, QAction *sender)
{
    if (ui->CBYijeon->isChecked()) {
        // The full form follows yijeonReportName. Content-only printing always uses a 2018 text
        // layout, and the DJ variant is used only for govNo 14 when it was the N8 action.
        if (!contentOnly)
            printYijeon(yijeonReportName());
        else if (dealer().govNo == QStringLiteral("14") && sender == N8)
            printYijeonDJ(QStringLiteral("RepYijeonTxt_DJ_2018"));
        else
            printYijeon(QStringLiteral("RepYijeonTxt_2018"));
        ui->CBYijeon->setChecked(false);
    } else if (ui->CBRegiSingo->isChecked()) {
        printRegiSingo(contentOnly);
        ui->CBRegiSingo->setChecked(false);
    }
}

void TFrmSuSickPrint::N1Click()
{
    // BtnPrintClick runs only when printGuarded reports success; a failure has already been told
    // to the user by then.
    if (printGuarded(this, [this] { printFirstOfPM(false); }))
        BtnPrintClick();
}

void TFrmSuSickPrint::N2Click()
{
    auto print = [this] {
        // This action prints the DJ full form whether or not CBYijeon was checked, and then clears
        // the box.
        printYijeonDJ(QStringLiteral("RepYijeon_DJ_2018"));
        ui->CBYijeon->setChecked(false);
    };
    if (printGuarded(this, print))
        BtnPrintClick();
}

void TFrmSuSickPrint::N5Click(QAction *sender)
{
    // For govNo 14 this action does nothing at all.
    if (dealer().govNo != QStringLiteral("14"))
        N7Click(sender);
}

void TFrmSuSickPrint::N7Click(QAction *sender)
{
    auto print = [this, sender] {
        // In blank mode nothing prints, yet the lambda does not fail, so BtnPrintClick still
        // follows.
        if (IsRecordMode())
            printFirstOfPM(true, sender);
    };
    if (printGuarded(this, print))
        BtnPrintClick();
}

void TFrmSuSickPrint::printYijeon(const QString &reportName)
{
    Report report(Report::resourcePath(reportName));
    if (!IsRecordMode()) {
        emitReport(report, kYijeon);
        return;
    }
    // Only the old RepYijeon layout counts as the 2015 form; every content-only layout is treated
    // as 2018.
    const bool form2015 = reportName == QStringLiteral("RepYijeon");
    const DocumentRecord &rec = m_record;
    // Numbers and the dealer's name are written as they stand.
    PrintBracketsAsWritten(report);
    // The branch is chosen by object name. GoodNo and SaleNo are tested before the Jumin test, and
    // that test is a case-sensitive substring match, so TopJuminNo, BuyJumin and similar fields
    // all go through JuminText.
    FieldLoop(report, rec, [](ReportObject &o, const QString &name, const QString &value) {
        if (name.compare(QStringLiteral("GoodNo"), Qt::CaseInsensitive) == 0)
            o.setText(QStringLiteral("제시번호: ") + DefaultText(value));
        else if (name.compare(QStringLiteral("SaleNo"), Qt::CaseInsensitive) == 0)
            o.setText(QStringLiteral("매도번호: ") + DefaultText(value));
        else if (name.contains(QStringLiteral("Jumin")))
            o.setText(JuminText(value));
        else if (name.compare(QStringLiteral("Km"), Qt::CaseInsensitive) == 0)
            o.setText(AmountText(value));
        else if (insurancePeriodDay(name))
            o.setText(PlainDateText(value));
        else
            o.setText(DefaultText(value));
    });
    tickCause(report, rec.value(QStringLiteral("RegiReason")));

    // The applicant fields are decided in this precedence: a checked agent, a customer buyer
    // registering itself, a dealer registering itself, a corporate dealer, and otherwise an
    // individual dealer.
    const bool agent = ui->CBDaeri->isChecked();
    const QString regiGbn = rec.value(QStringLiteral("RegiGbn"));
    const bool selfTransfer = regiGbn == QStringLiteral("본인이전");
    const bool buyerApplicant = selfTransfer && rec.value(QStringLiteral("BuyGbn")) == QStringLiteral("고객");
    const QString buyerName = DefaultText(rec.value(QStringLiteral("BuyName")));
    const QString buyerAddr = DefaultText(rec.value(QStringLiteral("BuyAddr")));
    const QString buyerPlain = DecryptText(rec.value(QStringLiteral("BuyJumin")).trimmed());
    const QString topPlain = DecryptText(rec.value(QStringLiteral("TopJuminNo")).trimmed());
    // The 2018 forms ask for a birth date; a number of 12 characters or fewer is printed as it is.
    const QString topBirth = topPlain.size() > 12 ? ApplicantBirthDate(topPlain) : topPlain;
    // A corporate buyer's number is never shortened. A private buyer's decrypted number longer
    // than 12 characters becomes a birth date.
    const QString buyerBirth =
        rec.value(QStringLiteral("BuyCustomerGbn")) != QStringLiteral("법인") && buyerPlain.size() > 12
            ? ApplicantBirthDate(buyerPlain)
            : buyerPlain;

    if (agent) {
        if (form2015)
            put(report, QStringLiteral("ShopAddr"), DefaultText(ui->DeriJuso->text()));
        put(report, QStringLiteral("TopJuminNo"), DefaultText(ui->DeriJumin->text()));
        put(report, QStringLiteral("TopName"), DefaultText(ui->DeriName->text()));
        put(report, QStringLiteral("BuyName2"), DefaultText(ui->DeriName->text()));
    } else if (buyerApplicant) {
        // The 2015 form takes the buyer's address and full number, while the 2018 form takes only
        // the birth date.
        if (form2015) {
            put(report, QStringLiteral("ShopAddr"), buyerAddr);
            put(report, QStringLiteral("TopJuminNo"), buyerPlain);
        } else {
            put(report, QStringLiteral("TopJuminNo"), buyerBirth);
        }
        put(report, QStringLiteral("TopName"), buyerName);
        put(report, QStringLiteral("BuyName2"), buyerName);
    } else if (selfTransfer) {
        // A dealer buyer registering itself: the dealer stays the applicant.
        if (!form2015)
            put(report, QStringLiteral("TopJuminNo"), topBirth);
    } else if (dealer().shopGbn == QStringLiteral("법인")) {
        put(report, QStringLiteral("TopJuminNo"), dealer().corporateNo);
        put(report, QStringLiteral("TopName"), dealer().shopName);
        put(report, QStringLiteral("BuyName2"), dealer().shopName);
    } else {
        // BuyName2 copies TopName as the field loop wrote it, so this must stay after FieldLoop.
        put(report, QStringLiteral("BuyName2"), textOf(report, QStringLiteral("TopName")));
        if (!form2015)
            put(report, QStringLiteral("TopJuminNo"), topBirth);
    }
    put(report, QStringLiteral("NowDate"), ::TodayText(m_today));
    // For govNo 31 without an agent, these fields are blanked after every earlier write, which
    // overrides the applicant chosen above.
    if (dealer().govNo == QStringLiteral("31") && !agent) {
        if (form2015)
            put(report, QStringLiteral("ShopAddr"), QString());
        for (const char *name : {"TopJuminNo", "TopName", "ShopName"})
            put(report, QLatin1String(name), QString());
    }
    // Long names shrink and wrap within their boxes (the report layer), not over the next row.
    emitReport(report, kYijeon);
}

void TFrmSuSickPrint::printYijeonDJ(const QString &reportName)
{
    Report report(Report::resourcePath(reportName));
    if (!IsRecordMode()) {
        // Visibility is set explicitly in both modes: blank forms hide the date and the two
        // numbers, and record mode shows them again.
        showObjects(report, {"NowDate", "GoodNo", "SaleNo"}, false);
        emitReport(report, kYijeon);
        return;
    }
    showObjects(report, {"NowDate", "GoodNo", "SaleNo"}, true);
    const DocumentRecord &rec = m_record;
    // The applicant's name from the record, numbers and the dealer's name are written as they stand.
    PrintBracketsAsWritten(report);
    // For govNo 31 the sale amount printed is the one typed in the window, not the recorded one.
    // That branch therefore sits before the general Km/SaleAmt branch.
    const bool typedAmount = dealer().govNo == QStringLiteral("31");
    const QString typed = GetControlValue(ui->SaleAmt);
    FieldLoop(report, rec, [&](ReportObject &o, const QString &name, const QString &value) {
        auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("TopName"))
            o.setText(value);
        else if (is("GoodNo"))
            o.setText(QStringLiteral("제시접수번호: ") + DefaultText(value));
        else if (is("SaleNo"))
            o.setText(QStringLiteral("매도접수번호: ") + DefaultText(value));
        else if (name.contains(QStringLiteral("Jumin")))
            o.setText(JuminText(value));
        else if (is("SaleAmt") && typedAmount)
            o.setText(AmountText(typed));
        else if (is("Km") || is("SaleAmt"))
            o.setText(AmountText(value));
        else if (insurancePeriodDay(name))
            o.setText(PlainDateText(value));
        else
            o.setText(DefaultText(value));
    });
    tickCause(report, rec.value(QStringLiteral("RegiReason")));
    const QString buyerName = DefaultText(rec.value(QStringLiteral("BuyName")));
    put(report, QStringLiteral("BuyName1"), buyerName);

    // This covers only a customer buyer registering itself. A dealer registering itself falls
    // through to the dealer branches below.
    const bool buyerApplicant = rec.value(QStringLiteral("RegiGbn")) == QStringLiteral("본인이전") &&
                                rec.value(QStringLiteral("BuyGbn")) == QStringLiteral("고객");
    const QString buyerPlain = DecryptText(rec.value(QStringLiteral("BuyJumin")).trimmed());
    const QString topPlain = DecryptText(rec.value(QStringLiteral("TopJuminNo")).trimmed());
    if (buyerApplicant) {
        put(report, QStringLiteral("ShopAddr"), DefaultText(rec.value(QStringLiteral("BuyAddr"))));
        put(report, QStringLiteral("TopJuminNo"),
            rec.value(QStringLiteral("BuyCustomerGbn")) != QStringLiteral("법인") && buyerPlain.size() > 12
                ? ApplicantBirthDate(buyerPlain)
                : buyerPlain);
        put(report, QStringLiteral("TopName1"), buyerName);
        put(report, QStringLiteral("TopName"), buyerName);
    } else if (dealer().shopGbn == QStringLiteral("법인")) {
        put(report, QStringLiteral("TopJuminNo"), dealer().corporateNo);
        put(report, QStringLiteral("TopName1"), dealer().shopName);
        put(report, QStringLiteral("TopName"), dealer().shopName);
    } else {
        put(report, QStringLiteral("TopName1"), textOf(report, QStringLiteral("TopName")));
        put(report, QStringLiteral("TopJuminNo"),
            topPlain.size() > 12 ? ApplicantBirthDate(topPlain) : topPlain);
    }
    // Unlike printYijeon, the agent is applied last, overwriting whatever applicant branch ran.
    // The address is written only here and in the buyer branch.
    if (ui->CBDaeri->isChecked()) {
        put(report, QStringLiteral("TopName"), DefaultText(ui->DeriName->text()));
        put(report, QStringLiteral("TopName1"), DefaultText(ui->DeriName->text()));
        put(report, QStringLiteral("TopJuminNo"), DefaultText(ui->DeriJumin->text()));
        put(report, QStringLiteral("ShopAddr"), DefaultText(ui->DeriJuso->text()));
    }
    put(report, QStringLiteral("NowDate"), ::TodayText(m_today));
    // A name of 20 characters or more drops to font size 9. It is measured after every write
    // above.
    for (const char *name : {"SaleName", "BuyName"})
        if (ReportObject *o = report.findObject(QLatin1String(name)); o && o->text().size() >= 20)
            o->setFontSize(9);
    emitReport(report, kYijeon);
}

void TFrmSuSickPrint::printRegiSingo(bool contentOnly)
{
    Report report(Report::resourcePath(QStringLiteral("RepRegiSingo")));
    // The form's frame is switched by mode before the blank/record split, so a blank print is
    // always full.
    report.setVisibleByKind(kFormKinds, !contentOnly);
    if (!IsRecordMode()) {
        showObjects(report, {"SaleDay1"}, false);
        emitReport(report, kRegiSingo);
        return;
    }
    const DocumentRecord &rec = m_record;
    const bool agent = ui->CBDaeri->isChecked();
    // Every put below passes this flag as its show argument.
    const bool show = contentOnly;
    // The car number, the dealer's name and address and the agent's number are written as they stand.
    PrintBracketsAsWritten(report);
    // The callback ignores the object and writes by column name through put. One column can thus
    // fill several objects: SaleDay fills three, TopName three, BuyName three and OldCarNo two.
    FieldLoop(report, rec, [&](ReportObject &, const QString &column, const QString &value) {
        auto is = [&column](const char *n) {
            return column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        };
        const QString name = column;
        if (is("SaleDay")) {
            // SaleDay gets a short form with dots. SaleDay1 and SaleDay2 get the long form with
            // unit words after year, month and day.
            put(report, name, DateText(value, QStringLiteral("."), QStringLiteral("."), QString()), show);
            const QString long_ =
                DateText(value, QStringLiteral(" 년"), QStringLiteral(" 월"), QStringLiteral(" 일"));
            put(report, QStringLiteral("SaleDay1"), long_, show);
            put(report, QStringLiteral("SaleDay2"), long_, show);
        } else if (is("TopName")) {
            const QString text = agent ? DefaultText(ui->DeriName->text()) : dealer().shopName;
            for (const char *n : {"TopName", "TopName1", "TopName2"})
                put(report, QLatin1String(n), text, show);
        } else if (is("OldCarNo")) {
            put(report, name, value, show);
            put(report, QStringLiteral("OldCarNo1"), value, show);
        } else if (is("BuyName")) {
            for (const char *n : {"BuyName", "BuyName1", "BuyName2"})
                put(report, QLatin1String(n), DefaultText(value), show);
        } else if (name.contains(QStringLiteral("Jumin"))) {
            // An agent's TopJuminNo is printed exactly as typed, without JuminText.
            put(report, name, is("TopJuminNo") && agent ? ui->DeriJumin->text() : JuminText(value), show);
        } else if (is("SaleAmt")) {
            const bool typedSet = TypedSaleAmountSet(ui->SaleAmt->text());
            const qint64 typed = AmountValue(GetControlValue(ui->SaleAmt));
            const bool noVat = !ui->CBRegiTaxYN->isHidden() && ui->CBRegiTaxYN->isChecked();
            const qint64 recorded = AmountValue(value);
            // The precedence runs as follows. govNo 31 or 10 with no-VAT and a typed amount gives
            // WithoutVat(typed). Otherwise govNo 31, 11 or 99 with a typed amount gives the typed
            // amount. Otherwise no-VAT with a positive recorded amount gives WithoutVat(recorded).
            // Otherwise the recorded amount is used. So govNo 10 with a typed amount but no no-VAT
            // keeps the recorded amount, and no-VAT counts only while its box is shown.
            qint64 amount = recorded;
            if (isOneOf(dealer().govNo, {"31", "10"}) && noVat && typedSet)
                amount = WithoutVat(typed);
            else if (isOneOf(dealer().govNo, {"31", "11", "99"}) && typedSet)
                amount = typed;
            else if (noVat && recorded > 0)
                amount = WithoutVat(recorded);
            put(report, name, AmountText(amount) + QStringLiteral("원"), show);
        } else if (is("ShopAddr")) {
            put(report, name, agent ? DefaultText(ui->DeriJuso->text()) : value, show);
        } else {
            put(report, name, DefaultText(value), show);
        }
    });
    const bool buyerApplicant = rec.value(QStringLiteral("RegiGbn")) == QStringLiteral("본인이전") &&
                                rec.value(QStringLiteral("BuyGbn")) == QStringLiteral("고객");
    // A customer buyer without an agent blanks the dealer's applicant fields. The buyer's name,
    // taken from BuyName2 as the loop filled it, goes into TopName2.
    if (buyerApplicant && !agent) {
        for (const char *n : {"TopName", "TopName1", "TopJuminNo", "ShopTel", "ShopAddr"})
            put(report, QLatin1String(n), QString());
        showObjects(report, {"TopName", "TopName2"}, true);
        put(report, QStringLiteral("TopName2"), textOf(report, QStringLiteral("BuyName2")));
    }
    // For govNo 12 the prefix is put before the model name the loop already wrote.
    if (dealer().govNo == QStringLiteral("12")) {
        put(report, QStringLiteral("RegiType"), QStringLiteral("매매"));
        put(report, QStringLiteral("JesiModelName"),
            QStringLiteral("\"상동\" ") + textOf(report, QStringLiteral("JesiModelName")));
    }
    emitReport(report, kRegiSingo);
}

// --- PMYangdo: power of attorney for the transfer ---

void TFrmSuSickPrint::MenuItem1Click(QAction *sender)
{
    printGuarded(this, [this, sender] {
        // Only the N3 action prints content only; any other sender prints the full form.
        printYangdoHang(sender == N3);
        ui->CBYangdoHang->setChecked(false);
    });
}

void TFrmSuSickPrint::MenuItem2Click(QAction *sender)
{
    printGuarded(this, [this, sender] {
        printYangdoHangNew(sender == N6);
        ui->CBYangdoHang->setChecked(false);
    });
}

void TFrmSuSickPrint::printYangdoHang(bool contentOnly)
{
    Report report(Report::resourcePath(QStringLiteral("RepYangdoHang")));
    // Only govNo 16 gets the extra objects: the second seller name, the date and the two memo
    // objects.
    const bool ulsan = dealer().govNo == QStringLiteral("16");
    if (!IsRecordMode()) {
        if (ulsan)
            showObjects(report, {"SaleName1", "NowDate", "UlsanMemo", "SUlsan"}, true);
        emitReport(report, kYangdoHang);
        return;
    }
    // The frame is switched only in record mode; a blank print keeps the layout as loaded.
    report.setVisibleByKind(kFormKinds, !contentOnly);
    FieldLoop(report, m_record, [](ReportObject &o, const QString &name, const QString &value) {
        if (name.compare(QStringLiteral("Numcc"), Qt::CaseInsensitive) == 0)
            o.setText(AmountText(value));
        else if (name.contains(QStringLiteral("Jumin")))
            o.setText(JuminText(value));
        else
            o.setText(DefaultText(value));
        // Every field object is forced visible, so content-only printing still shows the values.
        o.setVisible(true);
    });
    put(report, QStringLiteral("NowDate"),
        DateText(m_today, QStringLiteral("  년 "), QStringLiteral("  월 "), QStringLiteral("  일")), true);
    // SaleName1 copies SaleName after the loop has written it.
    put(report, QStringLiteral("SaleName1"), textOf(report, QStringLiteral("SaleName")));
    // For govNo 16, SaleName1 always shows, while the date and memos show only with the frame.
    // Other dealers hide all four.
    if (ulsan) {
        showObjects(report, {"SaleName1"}, true);
        if (!contentOnly)
            showObjects(report, {"NowDate", "UlsanMemo", "SUlsan"}, true);
    } else {
        showObjects(report, {"SaleName1", "NowDate", "UlsanMemo", "SUlsan"}, false);
    }
    emitReport(report, kYangdoHang);
}

void TFrmSuSickPrint::printYangdoHangNew(bool contentOnly)
{
    Report report(Report::resourcePath(QStringLiteral("RepYangdoHangNew")));
    if (!IsRecordMode()) {
        report.setVisibleByKind(kFormKinds, true);
        showObjects(report, {"NowDay"}, false);
        emitReport(report, kYangdoHang);
        return;
    }
    report.setVisibleByKind(kFormKinds, !contentOnly);
    FieldLoop(report, m_record, [](ReportObject &o, const QString &name, const QString &value) {
        o.setVisible(true);
        if (name.compare(QStringLiteral("Numcc"), Qt::CaseInsensitive) == 0) {
            o.setText(AmountText(value));
        } else if (name.contains(QStringLiteral("Jumin"))) {
            // The decrypted number is cut to its first six characters in pairs with dots, so
            // abcdef… becomes ab.cd.ef. A value shorter than six characters leaves empty pairs
            // around the dots.
            const QString plain = DecryptText(value.trimmed());
            o.setText(DefaultText(plain.mid(0, 2) + QLatin1Char('.') + plain.mid(2, 2) + QLatin1Char('.') +
                                  plain.mid(4, 2)));
        } else {
            o.setText(DefaultText(value));
        }
    });
    put(report, QStringLiteral("NowDay"),
        DateText(m_today, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral(" 일")), true);
    // An agent replaces the address, name and permit number with the typed agent values and blanks
    // the shop name.
    if (ui->CBDaeri->isChecked()) {
        put(report, QStringLiteral("ShopAddr"), DefaultText(ui->DeriJuso->text()));
        put(report, QStringLiteral("TopName"), DefaultText(ui->DeriName->text()));
        put(report, QStringLiteral("ShopName"), QString());
        put(report, QStringLiteral("PermitNo"), DefaultText(ui->DeriJumin->text()));
    }
    emitReport(report, kYangdoHang);
}
