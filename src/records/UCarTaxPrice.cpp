/*
 * A modal dialog that fills a year list from the server and searches the new-car price table
 * through CarTaxPriceQueries, showing the hits in a grid. A double-click on a row, or a search
 * with exactly one hit, copies that row into the detail panel and runs CalcTaxBase. CalcTaxBase
 * looks up the remaining-value rate for the chosen year, kind and use, turns the new-car price
 * into the tax base, and reads the private and business taxes for that base. m_filling stops the
 * combos from recalculating while code sets them, and m_selectRow names the highlighted row for
 * drawing. ChooseCarTaxPrice hands back the shown tax base on "적용"; ShowCarTaxPrice only shows it.
 */
#include "records/UCarTaxPrice.h"
#include "ui_UCarTaxPrice.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/GridRoutines.h"
#include "lib/WindowInput.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CarTax.h"
#include "records/RecordRoutines.h"
#include "records/UCarTaxPriceQueries.h"

#include <QPainter>

#include <array>

namespace {

// The array is built once at start-up and shared by every dialog; filling, drawing and
// FindGridColumn all read it.
std::array<TGridValue, CarTax::CatalogueColumnCount> gCarTaxPriceColumns = [] {
    std::array<TGridValue, CarTax::CatalogueColumnCount> columns;
    SetGridColumns(columns, CarTax::CatalogueColumns(300, 50));
    return columns;
}();

// An amount input's value; 0 when it is empty or not a number.
qint64 amountOf(const QWidget *edit)
{
    bool ok = false;
    // toLongLong fails on empty or non-digit text, so "12a" or "" yields 0 instead of an error.
    const qint64 value = GetControlValue(edit).toLongLong(&ok);
    return ok ? value : 0;
}

// A rate as a short decimal text: "0.464700" shows "0.4647".
QString rateText(QString rate)
{
    // Zeros are trimmed only when there is a decimal point, so "100" stays "100". For example,
    // "0.500" becomes "0.5", and "2.000" becomes "2." and then "2".
    if (rate.contains(QLatin1Char('.'))) {
        while (rate.endsWith(QLatin1Char('0')))
            rate.chop(1);
        if (rate.endsWith(QLatin1Char('.')))
            rate.chop(1);
    }
    return rate.isEmpty() ? QStringLiteral("0") : rate;
}

} // namespace

TFrmCarTaxPrice::TFrmCarTaxPrice(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCarTaxPrice)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    ui->SYYMM->setEditable(false);
    ui->Kind->setEditable(false);
    ui->UseKind->setEditable(false);
    // The grid calls this for every cell it paints; the state travels as an int and is turned back
    // into GridDrawState inside.
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGGridDrawCell(col, row, rect, int(state));
    });
    // Enter moves on from the inputs (the new-car price looks the price up) and never closes the
    // dialog; only the buttons do (Escape is "종료").
    WindowKeys keys;
    keys.enterMovesOn = true;
    keys.enterFrom = {ui->CarType, ui->CarName, ui->NewCarPrice, ui->CarPrice,
                      ui->SYYMM,   ui->Kind,    ui->UseKind};
    // NewCarPriceKeyDown moves focus on by itself after its check, so Enter on the price still
    // behaves like on the other inputs.
    keys.enterRuns = {{ui->NewCarPrice, [this]() { NewCarPriceKeyDown(); }}};
    keys.windowDropsEnter = true;
    InstallWindowKeys(this, keys);

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmCarTaxPrice::BtnSeekClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellClicked, this, &TFrmCarTaxPrice::SGGridClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this,
                  [this](int, int row) { SGGridSelectCell(row); });
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this,
                  [this](int, int row) { SGGridDblClickCell(row); });
    // All three combos share one handler, so a change of year, kind or use recalculates, except
    // while m_filling is set.
    for (ComboBox *combo : {ui->SYYMM, ui->Kind, ui->UseKind})
        ConnectAction(combo, &QComboBox::currentIndexChanged, this, &TFrmCarTaxPrice::SYYMMChange);
    ConnectAction(ui->BtnApply, &QPushButton::clicked, this, &TFrmCarTaxPrice::BtnApplyClick);
    ConnectAction(ui->BtnApply1, &QPushButton::clicked, this, &TFrmCarTaxPrice::BtnApplyClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCarTaxPrice::BtnExitClick);

    FormCreate();
}

TFrmCarTaxPrice::~TFrmCarTaxPrice() = default;

void TFrmCarTaxPrice::FormCreate()
{
    // Adding the first item makes a combo current and fires currentIndexChanged; m_filling keeps
    // that from running CalcTaxBase and its "choose a year" message.
    m_filling = true;
    // RunAction's result is kept, and it is false when the year read failed; Prepare then skips
    // its automatic search.
    m_loaded = RunAction(this, [this] {
        // If ServerNextYear gives N, the list holds N down to N-25: 26 years, newest first.
        const int next = ServerNextYear(DM->QryGov);
        for (int year = next; year > next - 26; --year)
            ui->SYYMM->addItem(QString::number(year));
    });
    // All three combos start blank, so CalcTaxBase refuses until a year is picked by the user, by
    // Prepare or by a double-click.
    ui->SYYMM->setCurrentIndex(-1);
    ui->Kind->setCurrentIndex(-1);
    ui->UseKind->setCurrentIndex(-1);
    m_filling = false;
    InitGridColumns(ui->SGGrid, gCarTaxPriceColumns, int(gCarTaxPriceColumns.size()));
    ClearGridToOneRow(ui->SGGrid);
    // The detail panel stays hidden until a row is double-clicked.
    ui->PDetail->hide();
}

void TFrmCarTaxPrice::Prepare(const CarTaxPriceRequest &request)
{
    // A type text takes precedence: when it is present the name is not filled in, and
    // PreparePriceSearch searches by type.
    if (request.carType.trimmed().isEmpty())
        ui->CarName->setText(request.carName);
    else
        ui->CarType->setText(request.carType);
    // Only the first four characters of yearText are passed; SelectYear adds that year to the list
    // if it is missing.
    SelectYear(request.yearText.left(4));
    ui->YYMM->setText(request.yymm);
    // A window whose opening read failed (and said so) does not search on its own.
    if (m_loaded && (!ui->CarType->text().trimmed().isEmpty() || !ui->CarName->text().trimmed().isEmpty()))
        BtnSeekClick();
}

void TFrmCarTaxPrice::SetViewOnly(bool viewOnly)
{
    ui->BtnApply->setVisible(!viewOnly);
    ui->BtnApply1->setVisible(!viewOnly);
}

QString TFrmCarTaxPrice::CarPriceText() const
{
    return ui->CarPrice->text();
}

// The year combo on year; a year the list does not hold is added, so that a caller's year is kept.
void TFrmCarTaxPrice::SelectYear(const QString &year)
{
    // The old flag is restored rather than cleared, so a call made from SGGridDblClickCell stays
    // silent until that method clears the flag itself.
    const bool was = m_filling;
    m_filling = true;
    int index = ui->SYYMM->findText(year);
    // Only a four-character text that parses to a positive number is added; anything else leaves
    // the index at -1, which blanks the combo.
    if (index < 0 && year.size() == 4 && year.toInt() > 0) {
        ui->SYYMM->addItem(year);
        index = ui->SYYMM->count() - 1;
    }
    ui->SYYMM->setCurrentIndex(index);
    m_filling = was;
}

void TFrmCarTaxPrice::BtnSeekClick()
{
    RunAction(this, [this] {
        const QString carType = ui->CarType->text().trimmed();
        SqlQuery &q = DM->QryData;
        CarTaxPriceQueries::PreparePriceSearch(q, ui->CarName->text(), carType);
        FillGridFromDataSet(ui->SGGrid, q, 1, gCarTaxPriceColumns);
        // The count is read before close, because the rows are gone after it.
        const int found = q.recordCount();
        q.close();
        // The highlight returns to row 1, the first data row, because the fill starts at row 1.
        m_selectRow = 1;
        ui->SGGrid->invalidate();
        // A single hit goes straight to the details, as if it had been double-clicked.
        if (found == 1)
            SGGridDblClickCell(1);
    });
}

void TFrmCarTaxPrice::SGGridClick()
{
    // A single click hides the details; only a double-click shows them again.
    ui->PDetail->hide();
}

void TFrmCarTaxPrice::SGGridSelectCell(int row)
{
    // The grid is repainted only when the highlight actually moves.
    if (row == m_selectRow)
        return;
    m_selectRow = row;
    ui->SGGrid->invalidate();
}

void TFrmCarTaxPrice::SGGridDrawCell(int col, int row, const QRect &rect, int state)
{
    ui->SGGrid->canvas()->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase)
                                                      : QColor(Qt::white));
    DrawGridCell(ui->SGGrid, col, row, rect, GridDrawState(state), gCarTaxPriceColumns);
}

void TFrmCarTaxPrice::SGGridDblClickCell(int row)
{
    StringGrid *grid = ui->SGGrid;
    // Row 0, rows past the end and rows without a price are ignored, so the empty row left by
    // ClearGridToOneRow never opens the details.
    if (row < 1 || row >= grid->rowCount() || grid->cells(CarTax::ColCarPrice, row).trimmed().isEmpty())
        return;
    const auto cell = [&](const char *field) {
        return grid->cells(FindGridColumn(gCarTaxPriceColumns, QLatin1String(field)), row).trimmed();
    };
    m_filling = true;
    // The year is taken from YYMM only when none is chosen yet, so a year the user picked is kept.
    if (ui->SYYMM->currentText().isEmpty())
        SelectYear(ui->YYMM->text().trimmed().left(4));
    // The use is reset to "비영업용" on every row chosen, whatever was picked before.
    ui->UseKind->setCurrentIndex(ui->UseKind->findText(QStringLiteral("비영업용")));
    ui->SCarName->setText(cell("CarName"));
    ui->SCarType->setText(cell("CarType"));
    bool ok = false;
    const qint64 price = cell("CarPrice").toLongLong(&ok);
    // A price that does not parse becomes "0". OldCarPrice holds the price the base was last
    // calculated from, and NewCarPriceKeyDown compares against it.
    const QString priceText = QString::number(ok ? price : 0);
    ui->NewCarPrice->setText(priceText);
    ui->OldCarPrice->setText(priceText);
    ui->Kind->setCurrentIndex(ui->Kind->findText(cell("Kind")));
    ui->Country->setText(cell("Country"));
    ui->TaxCode->setText(cell("TaxCode"));
    // The flag is cleared before CalcTaxBase, so the combo changes above run no calculation of
    // their own and exactly one runs at the end.
    m_filling = false;
    ui->PDetail->show();
    CalcTaxBase();
}

void TFrmCarTaxPrice::SYYMMChange()
{
    if (!m_filling)
        CalcTaxBase();
}

void TFrmCarTaxPrice::CalcTaxBase()
{
    // With no year chosen, no query runs; the user is told and sent to the year list.
    if (ui->SYYMM->currentText().isEmpty()) {
        StyledShowMessage(QStringLiteral("년식을 선택해 주세요.."), 4);
        ui->SYYMM->setFocus();
        return;
    }
    RunAction(this, [this] {
        const QString kind = ui->Kind->currentText();
        const QString useKind = ui->UseKind->currentText();
        const QString taxCode = ui->TaxCode->text();
        // The age is worked out from today's year against the chosen year, with kind and use
        // passed along to CappedAge.
        const int age = CarTax::CappedAge(Clock::today().year(), ui->SYYMM->currentText(), kind, useKind);
        const CarTax::RateRow rate =
            CarTax::FindRateRow(DM->QryData, kind, useKind, taxCode, ui->Country->text(), age);
        // QryData is closed between the two reads because both use it.
        DM->QryData.close();
        ui->RemainRate->setText(rateText(rate.remainRate));
        const QString base = CarTax::TaxBaseText(amountOf(ui->NewCarPrice), rate.remainRate);
        ui->CarPrice->setText(base);
        // The taxes are read for the base just computed; if the base text does not parse, 0 is
        // used.
        const CarTax::TaxPerUse taxes = CarTax::FindTaxPerUse(DM->QryData, kind, taxCode, base.toLongLong());
        DM->QryData.close();
        ui->RegiAmt->setText(QString::number(taxes.privateUse));
        ui->TakeAmt->setText(QString::number(taxes.businessUse));
    });
}

void TFrmCarTaxPrice::NewCarPriceKeyDown()
{
    const qint64 price = amountOf(ui->NewCarPrice);
    // The prompt appears only for a positive price that differs from OldCarPrice. For example,
    // OldCarPrice "30000000" with 30000000 typed asks nothing.
    if (price > 0 && QString::number(price) != ui->OldCarPrice->text().trimmed() &&
        DM->MessageDialogOpen(
            QStringLiteral("과표정보"),
            QStringLiteral("<FONT face=\"@굴림체\">신차 금액을 바꾸어서 이전비용을 계산하시겠습니까?</FONT>"),
            QStringLiteral("취소"), QStringLiteral("확인")) == mrYes) {
        // OldCarPrice is updated only after a confirmed recalculation, so the same price is not
        // asked about again, while a refusal keeps asking.
        CalcTaxBase();
        ui->OldCarPrice->setText(QString::number(price));
    }
    focusNextChild();
}

void TFrmCarTaxPrice::BtnApplyClick()
{
    // mrOk is the result ChooseCarTaxPrice tests before handing back the tax base.
    done(mrOk);
}

void TFrmCarTaxPrice::BtnExitClick()
{
    done(mrCancel);
}

std::optional<QString> ChooseCarTaxPrice(QWidget *parent, const CarTaxPriceRequest &request)
{
    TFrmCarTaxPrice dialog(parent);
    dialog.Prepare(request);
    // Every result other than mrOk, including "종료" and Escape, gives no value.
    if (dialog.exec() != mrOk)
        return std::nullopt;
    // The text is read after exec returns, while the dialog object still exists.
    return dialog.CarPriceText();
}

void ShowCarTaxPrice(QWidget *parent, const CarTaxPriceRequest &request)
{
    TFrmCarTaxPrice dialog(parent);
    // View-only is set before Prepare; the automatic search and the detail calculation still run.
    dialog.SetViewOnly(true);
    dialog.Prepare(request);
    dialog.exec();
}
