/*
 * Implements the transfer cost calculator. A search fills the catalogue grid, and double-clicking
 * a row loads it into the detail panel. That triggers a calculation: tax base from the new price
 * and remaining rate, public bond from the rate row, and tax by use. The sum step copies these
 * values into the "1" fields and totals them, and the two prints read those copies. The m_filling
 * counter is raised around programmatic changes so combo and radio signals do not start a
 * calculation. Association "10" alone shows and sums the inspection cost.
 */
#include "records/UMoveCalc.h"

#include "app/UMain.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CarTax.h"
#include "records/RecordRoutines.h"
#include "records/UCostPrt.h"
#include "records/UMoveCalcQueries.h"
#include "records/UMoveCalcRules.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "ui_UMoveCalc.h"
#include "widgets/MoneyEdit.h"

#include <QEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// Points at the open window; the destructor clears it, and being a QPointer it also reads null
// once the window is deleted.
QPointer<TFrmMoveCalc> FrmMoveCalc;

namespace {

const QString kRepPrt = QStringLiteral(":/reports/UMoveCalc/RepPrt.xml");
const QString kRepCalcPrt = QStringLiteral(":/reports/UMoveCalc/RepCalcPrt.xml");

// Plain decimal without separators, e.g. 1234567 gives "1234567".
QString digits(qint64 value)
{
    return QString::number(value);
}

using CarTax::ColCarPrice;
using CarTax::ColCountry;
using CarTax::ColKind;

} // namespace

TFrmMoveCalc::TFrmMoveCalc(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(std::make_unique<Ui::TFrmMoveCalc>())
{
    ui->setupUi(this);
    setObjectName(QLatin1String(FormName));
    // Layout and signal wiring come before FormCreate. The defaults FormCreate sets would fire the
    // connected handlers, which is why FormCreate raises m_filling.
    FrmMoveCalc = this;
    layOut();
    connectControls();
    FormCreate();
    FormShow();
}

// The window takes the child area's size: the list grows with it, and the detail panel below keeps its
// design inside a scroll area, which scrolls where the area is lower than the window's design.
void TFrmMoveCalc::layOut()
{
    // The design size is captured before the panel is reparented into the scroll area, and the
    // panel is then fixed to it so it never stretches.
    const QSize detailSize = ui->PDetail->size();
    auto *detail = new QScrollArea(this);
    detail->setObjectName(QStringLiteral("PDetailScroll"));
    detail->setFrameShape(QFrame::NoFrame);
    detail->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control
    detail->setWidget(ui->PDetail);
    ui->PDetail->setFixedSize(detailSize);
    // As wide as the panel and its vertical scroll bar: it scrolls only up and down.
    detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail->setMinimumHeight(100);
    // At most the panel's height plus one scroll bar's thickness, so with enough room the area
    // shows the whole panel without scrolling.
    detail->setMaximumHeight(detailSize.height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The scroll area comes and goes with the panel; as tall as the panel where there is room.
    m_detailScroll = detail;
    // The filter mirrors the panel's show and hide onto the scroll area, so hiding the panel frees
    // its room for the list.
    ui->PDetail->installEventFilter(this);
    // The list gives up its room first, down to a few rows.
    ui->SGGrid->setMinimumHeight(90);
    // An ignored vertical policy lets the grid take only what is left after the fixed rows and the
    // detail area, down to its 90-pixel minimum.
    ui->SGGrid->setSizePolicy(ui->SGGrid->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    ui->PCaption->setFixedHeight(ui->PCaption->height());
    // The search row and the detail keep their design width; the window no narrower.
    ui->GBSeek->setFixedHeight(ui->GBSeek->height());
    ui->GBSeek->setMinimumWidth(ui->GBSeek->width());
    // The scroll bar's thickness is added so the vertical bar never covers the panel's right edge.
    detail->setMinimumWidth(detailSize.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 5);
    outer->setSpacing(5);
    outer->addWidget(ui->PCaption);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(5, 0, 5, 0);
    inner->setSpacing(5);
    inner->addWidget(ui->GBSeek);
    // Stretch 1 on the grid alone makes it the part that grows with the window.
    inner->addWidget(ui->SGGrid, 1);
    inner->addWidget(detail);
    outer->addLayout(inner, 1);
}

bool TFrmMoveCalc::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent report the panel's own visibility changes, not those caused by
    // the window showing or hiding; the event always goes on to the base filter.
    if (watched == ui->PDetail &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_detailScroll->setVisible(event->type() == QEvent::ShowToParent);
    return TChildForm::eventFilter(watched, event);
}

void TFrmMoveCalc::Load()
{
    // The model years: the server's next year and the 25 before it.
    ++m_filling;
    // The scope guard lowers m_filling even when reading the server year throws, so the combo
    // handlers are not left blocked.
    const auto filled = qScopeGuard([this]() { --m_filling; });
    SqlQuery year(&DM->FDGov);
    const int top = ServerNextYear(year);
    // With top = Y the list runs Y, Y-1, ..., Y-25, 26 entries newest first; index -1 leaves no
    // year chosen until the user picks one.
    for (int y = top; y > top - 26; --y)
        ui->sYYMM->addItem(QString::number(y));
    ui->sYYMM->setCurrentIndex(-1);
}

TFrmMoveCalc::~TFrmMoveCalc()
{
    if (FrmMoveCalc == this)
        FrmMoveCalc = nullptr;
}

void TFrmMoveCalc::connectControls()
{
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmMoveCalc::BtnSeekClick);
    // Both buttons run the same calculation; passing the button lets BtnCalcClick tell them apart,
    // and BtnChCalc keeps a hand-edited tax base.
    ConnectAction(ui->BtnCalc, &QPushButton::clicked, this, [this]() { BtnCalcClick(ui->BtnCalc); });
    ConnectAction(ui->BtnChCalc, &QPushButton::clicked, this, [this]() { BtnCalcClick(ui->BtnChCalc); });
    ConnectAction(ui->BtnCalcSum, &QPushButton::clicked, this, &TFrmMoveCalc::BtnCalcSumClick);
    ConnectAction(ui->BtnNew, &QPushButton::clicked, this, &TFrmMoveCalc::BtnNewClick);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, &TFrmMoveCalc::BtnPrintClick);
    ConnectAction(ui->BtnCalcPrt, &QPushButton::clicked, this, &TFrmMoveCalc::BtnCalcPrtClick);
    ConnectAction(ui->BtnMake, &QPushButton::clicked, this, &TFrmMoveCalc::BtnMakeClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QWidget::close);
    // The close button on the detail panel only hides it; the event filter then hides the scroll
    // area too.
    connect(ui->AdvSmoothButton2, &QPushButton::clicked, ui->PDetail, &QWidget::hide);
    for (QComboBox *choice : {static_cast<QComboBox *>(ui->sYYMM), static_cast<QComboBox *>(ui->Kind),
                              static_cast<QComboBox *>(ui->UseKind)}) {
        // A change of year, kind or use recalculates at once unless the change comes from code
        // under m_filling.
        ConnectAction(choice, &QComboBox::currentIndexChanged, this, [this]() {
            if (!m_filling)
                BtnCalcClick(ui->BtnCalc);
        });
    }
    for (RadioGroup *group : {ui->RGCongChae, ui->RGRegiGbn}) {
        ConnectAction(group, &RadioGroup::itemIndexChanged, this, [this]() {
            if (!m_filling)
                RGCongChaeClick();
        });
    }
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, [this]() { SGGridDblClick(); });
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this, [this](int, int row) {
        // Repaints only when the selected row actually changes, so the highlight follows the
        // current row.
        if (row != m_selectRow) {
            m_selectRow = row;
            ui->SGGrid->invalidate();
        }
    });
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGGridDrawCell(col, row, rect, state);
    });
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmMoveCalc::PCaptionResize);
    ConnectAction(ui->SeekCarName, &Edit::exited, this, [this]() { SeekTextExit(ui->SeekCarName); });
    ConnectAction(ui->SeekCarType, &Edit::exited, this, [this]() { SeekTextExit(ui->SeekCarType); });
    ConnectAction(ui->NewPrice, &Edit::exited, this, &TFrmMoveCalc::NewPriceExit);
    // Every line edit but the two search fields selects its text on click; the search fields keep
    // their caret so partial names can be edited.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit != ui->SeekCarName && edit != ui->SeekCarType)
            SelectAllOnClick(edit);
    }
    // Enter moves on (the grid's Enter too, once the grid has had it); Enter on the last cost sums up.
    WindowKeys keys;
    keys.enterMovesOn = true;
    keys.enterStays = {ui->SGGrid};
    keys.enterRuns = {{ui->CarCheckAmt, [this]() { BtnCalcSumClick(); }, true}};
    for (MoneyEdit *cost : {ui->EtcAmt, ui->BuyCommi}) {
        // These two costs finish the input and sum only when the inspection cost is hidden;
        // otherwise Enter moves on to it.
        keys.enterRuns.append({cost,
                               [this]() {
                                   if (ui->CarCheckAmt->isHidden())
                                       BtnCalcSumClick();
                               },
                               true});
    }
    InstallWindowKeys(this, keys);
}

void TFrmMoveCalc::SGGridDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    // The current row gets the tooltip background colour and every other row white.
    ui->SGGrid->canvas()->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase)
                                                      : QColor(Qt::white));
    // The blank row of an empty list shows no price (a number column would draw "0").
    if (col < int(m_columns.size()) && m_columns.at(col).Format == gvInt &&
        ui->SGGrid->cells(col, row).isEmpty()) {
        std::vector<TGridValue> plain = m_columns;
        plain[col].Format = gvNormal;
        DrawGridCell(ui->SGGrid, col, row, rect, state, plain);
        return;
    }
    DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
}

void TFrmMoveCalc::FormCreate()
{
    ++m_filling;
    // The column list is sized before SetGridColumns fills it and InitGridColumns applies it.
    // ClearGridToOneRow leaves one empty data row.
    m_columns.resize(CarTax::CatalogueColumnCount);
    SetGridColumns(m_columns, CarTax::CatalogueColumns(500, 80));
    InitGridColumns(ui->SGGrid, m_columns, CarTax::CatalogueColumnCount);
    ClearGridToOneRow(ui->SGGrid);
    // The default discount rate and agency fee come from the logged-in dealer's settings.
    ui->DcRate->setText(QString::number(dealer().dcRate));
    ui->RegiCommi->setText(QString::number(dealer().regiCommi));
    ui->Kind->setCurrentIndex(-1);
    ui->UseKind->setCurrentIndex(0);
    ui->Country->setCurrentIndex(-1);
    ui->RGRegiGbn->setItemIndex(0);
    ui->RGCongChae->setItemIndex(0);
    ui->PDetail->hide();
    --m_filling;
}

// The association's switches of the inspection cost, once before the window is first shown.
void TFrmMoveCalc::FormShow()
{
    // Only association "10" changes. It shows six inspection widgets, makes the two cost boxes 24
    // pixels taller and moves the sum row down 24 to make room.
    if (dealer().govNo != QLatin1String("10"))
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LCarCheck, ui->CarCheckAmt, ui->LWon,
                                                       ui->LCarCheck1, ui->CarCheckAmt1, ui->LWon2})
        w->show();
    for (QWidget *box : std::initializer_list<QWidget *>{ui->GBEct, ui->GBTot})
        box->resize(box->width(), box->height() + 24);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LSumAmt, ui->SumAmt, ui->RWon2})
        w->move(w->x(), w->y() + 24);
}

void TFrmMoveCalc::PCaptionResize()
{
    QWidget *previous = nullptr;
    for (QWidget *button : std::initializer_list<QWidget *>{
             ui->BtnExit, ui->BtnCalcPrt, ui->BtnPrint, ui->BtnCalc, ui->BtnSeek, ui->BtnNew, ui->BtnMake}) {
        // Buttons are laid from right to left. The first ends 6 pixels inside the caption and each
        // next one ends 4 pixels left of the previous. E.g. a caption 800 wide puts a 60-wide exit
        // button at x 734, and the next button ends at 730.
        const int right = previous ? previous->x() - 4 : ui->PCaption->width() - 6;
        button->move(right - button->width(), button->y());
        previous = button;
    }
}

void TFrmMoveCalc::PrepareValues(const QHash<QString, QString> &values)
{
    // Fills both search fields from the given values and runs the search, so an opener can land
    // the window on a car.
    ui->SeekCarName->setText(values.value(QStringLiteral("SeekCarName")));
    ui->SeekCarType->setText(values.value(QStringLiteral("SeekCarType")));
    BtnSeekClick();
}

// --- search ---

void TFrmMoveCalc::BtnSeekClick()
{
    // At least one search field must hold more than spaces.
    if (ui->SeekCarName->text().trimmed().isEmpty() && ui->SeekCarType->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("산출할 차량명의 일부를 기록 하세요.!\r\r"));
        ui->SeekCarName->setFocus();
        return;
    }
    SqlQuery &q = DM->QryData;
    MoveCalc::OpenCarSearch(q, ui->SeekCarName->text().trimmed(), ui->SeekCarType->text().trimmed());
    // Data rows start at row 1; the query is closed right after filling, and the first data row
    // becomes the highlighted one.
    FillGridFromDataSet(ui->SGGrid, q, 1, m_columns);
    q.close();
    m_selectRow = 1;
}

void TFrmMoveCalc::SeekTextExit(QLineEdit *edit)
{
    // Runs only for an edited, non-empty field; clearing the modified flag keeps a second exit
    // without typing from searching again.
    if (!edit->isModified() || edit->text().trimmed().isEmpty())
        return;
    edit->setModified(false);
    ClearGridToOneRow(ui->SGGrid);
    BtnSeekClick();
    ui->PDetail->hide();
    // The year is cleared under the guard so the change does not start a calculation for a car no
    // longer chosen.
    ++m_filling;
    ui->sYYMM->setCurrentIndex(-1);
    --m_filling;
}

void TFrmMoveCalc::SGGridDblClick()
{
    ++m_filling;
    ClearFormInputs(this, 100, 100);
    const int row = ui->SGGrid->row();
    // A row without a price, such as the blank row of an empty list, loads nothing; the guard is
    // lowered on this path too.
    if (ui->SGGrid->cells(ColCarPrice, row).trimmed().isEmpty()) {
        --m_filling;
        return;
    }
    // The row's values go into the controls of the same names. The year is cleared, and kind and
    // country are matched by text. findText gives -1 for text not in the list, which leaves that
    // box empty.
    GridRowToControls(this, ui->SGGrid, 1, m_columns);
    ui->PDetail->show();
    ui->sYYMM->setCurrentIndex(-1);
    ui->Kind->setCurrentIndex(ui->Kind->findText(ui->SGGrid->cells(ColKind, row)));
    ui->Country->setCurrentIndex(ui->Country->findText(ui->SGGrid->cells(ColCountry, row)));
    --m_filling;
    // Called with the grid as sender, which passes both checks in BtnCalcClick even though the
    // panel was just shown and no year is chosen.
    BtnCalcClick(ui->SGGrid);
    ui->sYYMM->setFocus();
}

// --- calculation ---

void TFrmMoveCalc::BtnCalcClick(QObject *sender)
{
    // The year box and the amounts show only once a car of the list is chosen.
    if (ui->PDetail->isHidden() && sender != ui->SGGrid) {
        StyledShowMessage(QStringLiteral("계산할 차량을 조회해서 목록에서 선택해 주세요.."));
        if (ui->SGGrid->cells(ColCarPrice, 1).trimmed().isEmpty())
            ui->SeekCarName->setFocus();
        else
            ui->SGGrid->setFocus();
        return;
    }
    // The grid's own call skips this check as well, so the first figures appear before the user
    // picks a year.
    if (ui->sYYMM->currentText().isEmpty() && sender != ui->SGGrid) {
        StyledShowMessage(QStringLiteral("년식을 선택해 주세요.."));
        ui->sYYMM->setFocus();
        return;
    }
    const QString kind = ui->Kind->currentText();
    const QString useKind = ui->UseKind->currentText();
    // The age in years from today's year and the chosen model year, capped by CappedAge according
    // to kind and use.
    const int age = CarTax::CappedAge(Clock::today().year(), ui->sYYMM->currentText(), kind, useKind);
    QString statement;
    // FindBondRateRow also fills statement, which Memo1 shows. The remaining rate is shown with
    // three decimals, e.g. 0.5 gives "0.500".
    const MoveCalc::BondRateRow rates =
        MoveCalc::FindBondRateRow(DM->QryData, kind, useKind, ui->TaxCode->text().trimmed(),
                                  ui->Country->currentText(), age, &statement);
    ui->Memo1->setText(statement);
    ui->RemainRate->setText(QString::number(rates.remainRate.toDouble(), 'f', 3));
    // The two bond rates are kept so RGCongChaeClick can recompute the bond without querying
    // again.
    m_locMoveRate = rates.locMoveRate;
    m_subMoveRate = rates.subMoveRate;
    // Any sender but BtnChCalc rewrites the tax base from the new price and the remaining rate;
    // BtnChCalc keeps the base the user typed.
    if (sender != ui->BtnChCalc)
        ui->CarPrice->setText(
            CarTax::TaxBaseText(MoveCalc::AmountValue(ui->NewPrice->text()), rates.remainRate));
    // The base is read back from the field, so both paths feed the bond and the tax the same
    // value.
    const qint64 base = MoveCalc::AmountValue(ui->CarPrice->text());
    ui->Gongche->setText(
        digits(MoveCalc::BondAmount(ui->RGCongChae->itemIndex(), kind, base, m_locMoveRate, m_subMoveRate)));
    const CarTax::TaxPerUse tax =
        CarTax::FindTaxPerUse(DM->QryData, kind, ui->TaxCode->text().trimmed(), base);
    ui->NoSaleRegAmt->setText(digits(tax.privateUse));
    ui->SaleRegAmt->setText(digits(tax.businessUse));
    // Item 1 of RGRegiGbn selects the business-use tax; any other index, none included, selects
    // the private-use tax.
    ui->TakeAmt->setText(ui->RGRegiGbn->itemIndex() == 1 ? ui->SaleRegAmt->text() : ui->NoSaleRegAmt->text());
}

void TFrmMoveCalc::NewPriceExit()
{
    // The modified flag is cleared first so one edit asks at most once.
    if (!ui->NewPrice->isModified())
        return;
    ui->NewPrice->setModified(false);
    // A price typed as exactly "0" asks nothing.
    if (MoveCalc::AmountValue(ui->NewPrice->text()) == 0 &&
        ui->NewPrice->text().trimmed() == QLatin1String("0"))
        return;
    if (DM->MessageDialogOpen(
            QStringLiteral("계산확인"),
            QStringLiteral("<FONT face=\"@굴림체\">신차금액을 바꾸어서 이전비용 계산 하시겠습니까?</FONT>"),
            QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        BtnCalcClick(ui->BtnCalc);
}

// A change of the bond type or of the tax basis: the tax by the basis, and the bond by the type from
// the last calculation's rates (the totals follow once computed).
void TFrmMoveCalc::RGCongChaeClick()
{
    // A private-use tax of 0 means no calculation has run yet, so there is nothing to redo.
    if (MoveCalc::AmountValue(ui->NoSaleRegAmt->text()) == 0)
        return;
    ui->TakeAmt->setText(ui->RGRegiGbn->itemIndex() == 1 ? ui->SaleRegAmt->text() : ui->NoSaleRegAmt->text());
    ui->Gongche->setText(digits(MoveCalc::BondAmount(ui->RGCongChae->itemIndex(), ui->Kind->currentText(),
                                                     MoveCalc::AmountValue(ui->CarPrice->text()),
                                                     m_locMoveRate, m_subMoveRate)));
    // A non-zero copied tax shows the sum step has run, so the totals are redone to match the new
    // bond and tax.
    if (MoveCalc::AmountValue(ui->TakeAmt1->text()) != 0)
        BtnCalcSumClick();
}

void TFrmMoveCalc::BtnCalcSumClick()
{
    // The totals stand on the tax base of a chosen year.
    if (ui->sYYMM->currentText().isEmpty()) {
        StyledShowMessage(QStringLiteral("년식을 선택해 주세요.."));
        ui->sYYMM->setFocus();
        return;
    }
    ui->NewPrice1->setText(ui->NewPrice->text());
    ui->CarPrice1->setText(ui->CarPrice->text());
    ui->TakeAmt1->setText(ui->TakeAmt->text());
    // The bond copy is the bond after the discount rate in DcRate, and that discounted figure is
    // what the sum and both prints use.
    ui->GongcheAmt1->setText(
        digits(MoveCalc::DiscountedBond(MoveCalc::AmountValue(ui->Gongche->text()), ui->DcRate->text())));
    ui->NoAmt1->setText(ui->NoAmt->text());
    ui->InjiAmt1->setText(ui->InjiAmt->text());
    ui->RegiCommi1->setText(ui->RegiCommi->text());
    ui->ManageAmt1->setText(ui->ManageAmt->text());
    ui->BuyCommi1->setText(ui->BuyCommi->text());
    ui->EtcAmt1->setText(ui->EtcAmt->text());
    ui->CarCheckAmt1->setText(ui->CarCheckAmt->text());
    MoveCalc::Costs costs;
    costs.take = MoveCalc::AmountValue(ui->TakeAmt1->text());
    costs.discountedBond = MoveCalc::AmountValue(ui->GongcheAmt1->text());
    costs.plate = MoveCalc::AmountValue(ui->NoAmt1->text());
    costs.stamp = MoveCalc::AmountValue(ui->InjiAmt1->text());
    costs.agency = MoveCalc::AmountValue(ui->RegiCommi1->text());
    costs.manage = MoveCalc::AmountValue(ui->ManageAmt1->text());
    costs.broker = MoveCalc::AmountValue(ui->BuyCommi1->text());
    costs.other = MoveCalc::AmountValue(ui->EtcAmt1->text());
    // The inspection cost counts only for association "10". It is read from the input field,
    // whereas every other cost is read from its copy.
    costs.inspection =
        dealer().govNo == QLatin1String("10") ? MoveCalc::AmountValue(ui->CarCheckAmt->text()) : 0;
    ui->SumAmt->setText(digits(MoveCalc::CostSum(costs)));
}

void TFrmMoveCalc::BtnNewClick()
{
    ++m_filling;
    // The bond type is left unchosen and both stored bond rates are reset to "0", so a later bond
    // recomputation before a new calculation gives no stale figure.
    ClearFormInputs(this, 0, 100);
    ui->UseKind->setCurrentIndex(ui->UseKind->findText(QStringLiteral("비영업용")));
    ui->RGRegiGbn->setItemIndex(0);
    ui->RGCongChae->setItemIndex(-1);
    m_locMoveRate = m_subMoveRate = QStringLiteral("0");
    --m_filling;
    ui->SeekCarName->setFocus();
}

// --- prints ---

void TFrmMoveCalc::BtnPrintClick()
{
    Report report(kRepPrt);
    // Every text goes through ReportText. Each amount object is addressed by its edit's object
    // name, so the report's object names must match the edits.
    const auto put = [&report](const QString &name, const QString &text) {
        report.object(name).setText(ReportText(text));
    };
    put(QStringLiteral("CarName"), ui->CarName->text());
    put(QStringLiteral("sYYMM"), ui->sYYMM->currentText());
    put(QStringLiteral("Kind"), ui->Kind->currentText());
    put(QStringLiteral("NowDate"), MoveCalc::PrintedAt(Clock::now()));
    put(QStringLiteral("ShopShortName"), dealer().shopShortName);
    for (QLineEdit *amount : std::initializer_list<QLineEdit *>{
             ui->NewPrice1, ui->CarPrice1, ui->TakeAmt1, ui->NoAmt1, ui->InjiAmt1, ui->RegiCommi1,
             ui->ManageAmt1, ui->BuyCommi1, ui->EtcAmt1, ui->GongcheAmt1})
        put(amount->objectName(), amount->text());
    if (dealer().govNo == QLatin1String("10")) {
        report.object(QStringLiteral("Memo4")).setVisible(true);
        report.object(QStringLiteral("CarCheckAmt1")).setVisible(true);
        put(QStringLiteral("CarCheckAmt1"), ui->CarCheckAmt1->text());
        report.object(QStringLiteral("WCarCheckAmt1")).setVisible(true);
        // The line above the sum goes below the inspection row.
        ReportObject &line = report.object(QStringLiteral("Line2"));
        // With the inspection row shown, the line above the total is placed 2 units above the sum
        // object.
        line.setTop(report.object(QStringLiteral("SumAmt")).top() - 2);
    }
    put(QStringLiteral("SumAmt"), QStringLiteral("￦") + ui->SumAmt->text() + QStringLiteral("원"));
    PreviewReport(report, this, &m_reportName);
}

void TFrmMoveCalc::BtnCalcPrtClick()
{
    Report report(kRepCalcPrt);
    const auto put = [&report](const QString &name, const QString &text) {
        report.object(name).setText(ReportText(text));
    };
    // Only the four costs that the statement's combined rows need are read; StatementAgencyRow and
    // StatementOtherRow build those rows from them, and Thousands formats the results.
    MoveCalc::Costs costs;
    costs.plate = MoveCalc::AmountValue(ui->NoAmt1->text());
    costs.stamp = MoveCalc::AmountValue(ui->InjiAmt1->text());
    costs.agency = MoveCalc::AmountValue(ui->RegiCommi1->text());
    costs.other = MoveCalc::AmountValue(ui->EtcAmt1->text());
    put(QStringLiteral("CarName"), ui->CarName->text());
    put(QStringLiteral("CustName"), ui->CustName->text());
    put(QStringLiteral("sYYMM"), ui->sYYMM->currentText());
    put(QStringLiteral("EmpName"), MainSearch().empName);
    put(QStringLiteral("ShopShortName"), dealer().shopShortName);
    // The dealer's number, as on every other form.
    put(QStringLiteral("ShopTel"), dealer().tel);
    put(QStringLiteral("CarPrice1"), ui->CarPrice1->text());
    put(QStringLiteral("TakeAmt1"), ui->TakeAmt1->text());
    put(QStringLiteral("RegiCommi1"), MoveCalc::Thousands(MoveCalc::StatementAgencyRow(costs)));
    put(QStringLiteral("ManageAmt1"), ui->ManageAmt1->text());
    put(QStringLiteral("BuyCommi1"), ui->BuyCommi1->text());
    put(QStringLiteral("EtcAmt1"), MoveCalc::Thousands(MoveCalc::StatementOtherRow(costs)));
    put(QStringLiteral("GongcheAmt1"), ui->GongcheAmt1->text());
    if (dealer().govNo == QLatin1String("10")) {
        put(QStringLiteral("Memo13"), QStringLiteral("(8) 성능점검 비용"));
        report.object(QStringLiteral("CarCheckAmt1")).setVisible(true);
        put(QStringLiteral("CarCheckAmt1"), ui->CarCheckAmt1->text());
    }
    // The total carries only the "원" suffix here, unlike the other print, which also prefixes "￦".
    put(QStringLiteral("SumAmt"), ui->SumAmt->text() + QStringLiteral("원"));
    PreviewReport(report, this, &m_reportName);
}

void TFrmMoveCalc::BtnMakeClick()
{
    // A modal editor owned by this window; its result is not used.
    TFrmCalcMake editor(dealer(), this);
    editor.exec();
}

// --- keys ---
