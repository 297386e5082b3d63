/*
 * A dialog that collects a customer's transfer costs and what was paid in. Leaving any amount
 * re-sums the costs through MoveCalc into SumAmt and recomputes BalanceAmt from InAmt. Printing
 * reruns those sums and fills a report template field by field. For associations 80, 10 and 11,
 * both the form and the report are rearranged to add the inspection row. Nothing is read from or
 * written to storage.
 */
#include "records/UCostPrt.h"

#include "lib/ActionGuard.h"
#include "lib/WindowInput.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/UMoveCalcRules.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "ui_UCostPrt.h"
#include "widgets/MoneyEdit.h"

#include <QLabel>

namespace {

// This is the Qt resource holding the statement's report layout.
const QString kRepCalcPrt = QStringLiteral(":/reports/UCostPrt/RepCalcPrt.xml");

// These associations get the extra inspection row; both FormCreate and BtnPrintClick test it, so
// the screen and the printout agree.
bool withInspectionRow(const Dealer &dealer)
{
    return dealer.govNo == QLatin1String("80") || dealer.govNo == QLatin1String("10") ||
           dealer.govNo == QLatin1String("11");
}

} // namespace

TFrmCalcMake::TFrmCalcMake(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmCalcMake>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCalcMake"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(width(), height() + 6);
    ui->PCaption->setMovesWindow(true);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, [this]() { BtnPrintClick(); });
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmCalcMake::PCaptionResize);
    // Leaving an amount sums the statement again; leaving the amount paid in gives the balance.
    for (MoneyEdit *amount : findChildren<MoneyEdit *>()) {
        if (amount == ui->InAmt)
            ConnectAction(amount, &Edit::exited, this, &TFrmCalcMake::InAmtExit);
        else
            ConnectAction(amount, &Edit::exited, this, &TFrmCalcMake::CarPrice1Exit);
        SelectAllOnClick(amount);
    }
    WindowKeys keys;
    keys.enterMovesOn = true;
    // Enter on the two buttons does not move focus on, so it presses them.
    keys.enterStays = {ui->BtnPrint, ui->BtnExit};
    InstallWindowKeys(this, keys);
    FormCreate();
}

TFrmCalcMake::~TFrmCalcMake() = default;

void TFrmCalcMake::FormCreate()
{
    if (!withInspectionRow(dealer()))
        return;
    // The inspection row joins the list: each row moves up into the place of the one before it, and
    // the inspection row goes below the seventh.
    QLabel *labels[] = {ui->La0, ui->La1, ui->La2, ui->La3, ui->La4, ui->La5, ui->La6, ui->La7};
    QLabel *wons[] = {ui->Lw0, ui->Lw1, ui->Lw2, ui->Lw3, ui->Lw4, ui->Lw5, ui->Lw6, ui->Lw7};
    QWidget *amounts[] = {ui->CarCheckAmt1, ui->CarPrice1,  ui->TakeAmt1,  ui->GongcheAmt1,
                          ui->RegiCommi1,   ui->ManageAmt1, ui->BuyCommi1, ui->EtcAmt1};
    // All tops are captured before any widget moves, because each row takes the original top of
    // the row before it.
    int tops[8];
    for (int i = 0; i < 8; ++i)
        tops[i] = labels[i]->y();
    // For example, with rows at tops 100, 124 … 244, label 1 moves to 100 and label 7 to 220, and
    // the inspection row goes to 244, that is 220 + 24.
    for (int i = 1; i < 8; ++i) {
        labels[i]->move(labels[i]->x(), tops[i - 1]);
        wons[i]->move(wons[i]->x(), tops[i - 1]);
        amounts[i]->move(amounts[i]->x(), tops[i - 1]);
    }
    const int below = tops[6] + 24;
    labels[0]->move(labels[0]->x(), below);
    wons[0]->move(wons[0]->x(), below);
    amounts[0]->move(amounts[0]->x(), below);
    if (dealer().govNo == QLatin1String("11"))
        ui->La0->setText(QStringLiteral("성능책임보험료 등"));
    // The inspection label, input and won sign are shown only on this path.
    for (QWidget *w : {static_cast<QWidget *>(ui->La0), static_cast<QWidget *>(ui->CarCheckAmt1),
                       static_cast<QWidget *>(ui->Lw0)})
        w->show();
}

void TFrmCalcMake::PCaptionResize()
{
    // The buttons hang from the caption's right edge: Exit sits 6 pixels in, and Print sits 4
    // pixels to the left of Exit.
    ui->BtnExit->move(ui->PCaption->width() - 6 - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnPrint->move(ui->BtnExit->x() - 4 - ui->BtnPrint->width(), ui->BtnPrint->y());
}

void TFrmCalcMake::CarPrice1Exit()
{
    // CarPrice1 is not among the costs, so the tax base never enters the sum; AmountValue turns
    // each text into a number.
    MoveCalc::StatementCosts costs;
    costs.take = MoveCalc::AmountValue(ui->TakeAmt1->text());
    costs.agency = MoveCalc::AmountValue(ui->RegiCommi1->text());
    costs.manage = MoveCalc::AmountValue(ui->ManageAmt1->text());
    costs.broker = MoveCalc::AmountValue(ui->BuyCommi1->text());
    costs.other = MoveCalc::AmountValue(ui->EtcAmt1->text());
    costs.bond = MoveCalc::AmountValue(ui->GongcheAmt1->text());
    costs.inspection = MoveCalc::AmountValue(ui->CarCheckAmt1->text());
    ui->SumAmt->setText(QString::number(MoveCalc::StatementSum(costs)));
    // The balance is recomputed afterwards, so it uses the new sum.
    InAmtExit();
}

void TFrmCalcMake::InAmtExit()
{
    ui->BalanceAmt->setText(QString::number(MoveCalc::StatementBalance(
        MoveCalc::AmountValue(ui->InAmt->text()), MoveCalc::AmountValue(ui->SumAmt->text()))));
}

void TFrmCalcMake::BtnPrintClick()
{
    // The sums are redone before printing, so the totals match the inputs even if the last amount
    // was never left.
    CarPrice1Exit();
    Report report(kRepCalcPrt);
    // The layout is rearranged only when the template's M8 row is still hidden, so a template that
    // already shows it is left alone.
    if (withInspectionRow(dealer()) && !report.object(QStringLiteral("M8")).isVisible()) {
        if (dealer().govNo == QLatin1String("11")) {
            report.object(QStringLiteral("M8")).setText(QStringLiteral("(8) 성능책임보험료 등"));
            report.object(QStringLiteral("Memo13")).setVisible(true);
        }
        ReportObject &m8 = report.object(QStringLiteral("M8"));
        ReportObject &m9 = report.object(QStringLiteral("M9"));
        ReportObject &m10 = report.object(QStringLiteral("M10"));
        ReportObject &m11 = report.object(QStringLiteral("M11"));
        ReportObject &check = report.object(QStringLiteral("CarCheckAmt1"));
        ReportObject &sum = report.object(QStringLiteral("SumAmt"));
        ReportObject &in = report.object(QStringLiteral("InAmt"));
        ReportObject &balance = report.object(QStringLiteral("BalanceAmt"));
        m8.setVisible(true);
        check.setVisible(true);
        report.object(QStringLiteral("Line14")).setVisible(true);
        m9.setText(QStringLiteral("(9) 합 계 금 액"));
        m10.setText(QStringLiteral("(10) 입 금 금 액"));
        m11.setText(QStringLiteral("(11) 잔    금"));
        // The four tops are read before any move. For example, with M8=160, M9=100, M10=120 and
        // M11=140, the result is M8 at 100, M9 at 120, M10 at 140 and M11 at 160, and each amount
        // field follows its row.
        const double m8Top = m8.top();
        const double m9Top = m9.top();
        const double m10Top = m10.top();
        const double m11Top = m11.top();
        m8.setTop(m9Top);
        check.setTop(m9Top);
        m9.setTop(m10Top);
        sum.setTop(m10Top);
        m10.setTop(m11Top);
        in.setTop(m11Top);
        m11.setTop(m8Top);
        balance.setTop(m8Top);
        // The column lines and the outer frame reach down to the added row.
        for (const char *name : {"Line10", "Line11", "LineL", "LineRt"}) {
            ReportObject &line = report.object(QLatin1String(name));
            // m10.top() already holds M11's old top, so each line grows by M8's old top minus
            // that. With the numbers above, that is 160 - 140 = 20.
            line.setHeight(line.height() + (m8Top - m10.top()));
        }
    }
    const auto put = [&report](const QString &name, const QString &text) {
        // Every field goes through ReportText before it is placed on the report.
        report.object(name).setText(ReportText(text));
    };
    put(QStringLiteral("CarName"), ui->CarName->text());
    put(QStringLiteral("CustName"), ui->CustName->text());
    put(QStringLiteral("CarNo"), ui->CarNo->text());
    put(QStringLiteral("sYYMM"), ui->sYYMM->text());
    put(QStringLiteral("EmpName"), ui->EmpName->text());
    put(QStringLiteral("ShopShortName"), dealer().shopShortName);
    put(QStringLiteral("ShopTel"), dealer().tel);
    // Each amount is matched to the report object of the same name and printed with thousands
    // separators.
    for (QLineEdit *amount :
         std::initializer_list<QLineEdit *>{ui->CarPrice1, ui->TakeAmt1, ui->RegiCommi1, ui->ManageAmt1,
                                            ui->BuyCommi1, ui->EtcAmt1, ui->GongcheAmt1, ui->CarCheckAmt1})
        put(amount->objectName(), MoveCalc::Thousands(MoveCalc::AmountValue(amount->text())));
    // The totals are printed the same way, with "원" appended.
    for (QLineEdit *total : std::initializer_list<QLineEdit *>{ui->SumAmt, ui->InAmt, ui->BalanceAmt})
        put(total->objectName(),
            MoveCalc::Thousands(MoveCalc::AmountValue(total->text())) + QStringLiteral("원"));
    PreviewReport(report, this, &m_reportName);
}
