/*
 * Runs a dealer's customer window: a filtered list in a grid, a detail panel for adding or editing
 * one customer, deletion, and output of the list as a report or an export. Search reads the filter
 * controls into MasterQueries::PrepareCustomers on the shared DM->QryGov query, fills the grid and
 * closes the query. Double-clicking a row copies its fields into the detail panel, and save or
 * delete calls a stored procedure and then searches again. gCustInfoRow holds the highlighted row
 * and is shared by the click handlers, the cell painter and delete. m_storedJumin and m_juminTyped
 * decide whether a save sends the stored ID number unchanged or encrypts the text in the input.
 */
#include "master/UCustInfo.h"
#include "ui_UCustInfo.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "data/UsageLog.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/StringGrid.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>

// Set by the constructor and cleared by the destructor only while it still points at that window.
TFrmCustInfo *FrmCustInfo = nullptr;

namespace {
// The customer columns; the fill records their fields.
constexpr GridColumn CustomerColumns[] = {
    {TFrmCustInfo::ColNo, {}, {}, 30, gvRight},
    {TFrmCustInfo::ColCustomGbn, {}, u"구분", 50, gvCenter},
    {TFrmCustInfo::ColCustomName, {}, u"고객명", 100, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmCustInfo::ColJuminNo, {}, u"주민번호", 100, gvLeft, gvJuminNo},
    {TFrmCustInfo::ColTel, {}, u"연락처", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmCustInfo::ColHand, {}, u"휴대폰", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmCustInfo::ColEmpName, {}, u"담당자", 70, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmCustInfo::ColDealType, {}, u"거래구분", 70, gvCenter},
    {TFrmCustInfo::ColDealDay, {}, u"거래일", 80, gvCenter, gvDate},
    {TFrmCustInfo::ColZipAddr, {}, u"주소", 200, gvLeft, gvNormal, GridSample::Address},
    {TFrmCustInfo::ColAddr, {}, u"상세주소", 100, gvLeft, gvNormal, GridSample::AddressDetail},
    {TFrmCustInfo::ColMail, {}, u"Mail", 300},
    {TFrmCustInfo::ColFax, {}, u"Fax", 100},
    {TFrmCustInfo::ColZip, {}, u"우편번호", 60, gvCenter, gvNormal, GridSample::ZipCode},
    {TFrmCustInfo::ColGoodNo, {}, u"RegiNo", 80, gvRight},
    {TFrmCustInfo::ColBigo, {}, u"Bigo", 300},
    {TFrmCustInfo::ColShopNo, {}, u"ShopNo", 80, gvRight},
    {TFrmCustInfo::ColCustomNo, {}, u"CustNo", 80, gvRight},
    {TFrmCustInfo::ColLawCode, {}, u"LawCode", 0},
};
// Fails the build when the column table does not match ColumnCount, so adding a column constant
// requires a table entry.
static_assert(GridColumnsCover(CustomerColumns, TFrmCustInfo::ColumnCount));
} // namespace

TFrmCustInfo::TFrmCustInfo(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmCustInfo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCustInfo"));
    FrmCustInfo = this;
    // The buttons are given from right to left, so the exit button stays nearest the right edge.
    MasterKit::anchorCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnPrint, ui->BtnMaster, ui->BtnDelete,
                                                   ui->BtnSave, ui->BtnSeek, ui->BtnNew});
    ui->EmpName->addItems(MasterKit::mainEmployeeNames());
    ui->EmpNo->addItems(MasterKit::mainEmployeeNumbers());
    // Both lists start with nothing selected, and setCodeList links each name to its employee
    // number so the save can read the number.
    ui->EmpName->setCurrentIndex(-1);
    ui->EmpNo->setCurrentIndex(-1);
    ui->EmpName->setCodeList(ui->EmpNo);

    m_pm = new QMenu(this);
    m_pm->setObjectName(QStringLiteral("Pm"));
    QAction *n74 = m_pm->addAction(QStringLiteral("화면"));
    n74->setObjectName(QStringLiteral("N74"));
    QAction *excel = m_pm->addAction(QStringLiteral("EXCEL"));
    excel->setObjectName(QStringLiteral("EXCEL1"));

    SetGridColumns(gCustInfoColumns, CustomerColumns);
    InitGridColumns(ui->SGMaster, gCustInfoColumns, ColumnCount);
    ClearGridToOneRow(ui->SGMaster);
    // Each picker is set to today and its paired edit is then cleared, so the date filter starts
    // blank.
    for (DatePicker *dp : {ui->DPStrDay, ui->DPEndDay}) {
        dp->setDate(Clock::today());
        dp->pairedEdit()->clear();
    }
    MasterKit::enterActsAsTab(this);

    ConnectAction(ui->BtnNew, &QPushButton::clicked, this, &TFrmCustInfo::BtnNewClick);
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmCustInfo::BtnSeekClick);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmCustInfo::BtnSaveClick);
    ConnectAction(ui->BtnDelete, &QPushButton::clicked, this, &TFrmCustInfo::BtnDeleteClick);
    ConnectAction(ui->BtnMaster, &QPushButton::clicked, this, &TFrmCustInfo::BtnMasterClick);
    ConnectAction(ui->BtnPrint, &QPushButton::released, this, &TFrmCustInfo::BtnPrintMouseUp);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCustInfo::BtnExitClick);
    ConnectAction(ui->JusoSeek, &QPushButton::clicked, this, &TFrmCustInfo::JusoSeekClick);
    ConnectAction(n74, &QAction::triggered, this, &TFrmCustInfo::N74Click);
    ConnectAction(excel, &QAction::triggered, this, &TFrmCustInfo::EXCEL1Click);
    ConnectAction(ui->SeekCustName, &QLineEdit::editingFinished, this, &TFrmCustInfo::BtnSeekClick);
    // textEdited fires only on user typing and not on setText, so filling the panel from a row
    // never marks the ID number as typed.
    ConnectAction(ui->JuminNo, &QLineEdit::textEdited, this, [this]() { m_juminTyped = true; });
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, &TFrmCustInfo::BtnMasterClick);
    // Clicking a different row hides the detail panel, so it never shows one customer while
    // another row is highlighted.
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) {
        if (row != gCustInfoRow)
            ui->Panel3->setVisible(false);
        gCustInfoRow = row;
    });
    // Moving the selection updates the highlighted row and repaints the grid, because the row
    // colour depends on gCustInfoRow.
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) {
        if (row != gCustInfoRow) {
            gCustInfoRow = row;
            ui->SGMaster->invalidate();
        }
    });
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        QPainter *canvas = ui->SGMaster->canvas();
        // Header cells in row 0 and column 0 keep their default brush; the highlighted row is
        // painted in the info colour and every other row in white.
        if (canvas && col > 0 && row > 0)
            canvas->setBrush(row == gCustInfoRow ? MasterKit::infoBk() : QColor(Qt::white));
        DrawGridCell(ui->SGMaster, col, row, rect, state, gCustInfoColumns);
    });
}

StringGrid *TFrmCustInfo::SGGrid() const
{
    return ui->SGMaster;
}

TFrmCustInfo::~TFrmCustInfo()
{
    if (FrmCustInfo == this)
        FrmCustInfo = nullptr;
}

QString TFrmCustInfo::cell(const QString &field, int row) const
{
    // FindGridColumn returns 0 for an unknown field, so a missing field yields an empty string
    // instead of reading the number column.
    const int col = FindGridColumn(gCustInfoColumns, field);
    return col > 0 ? ui->SGMaster->cells(col, row).trimmed() : QString();
}

static MasterQueries::CustFilter currentFilter(const Ui::TFrmCustInfo &form, const Dealer &dealer)
{
    MasterQueries::CustFilter f;
    f.shopNo = dealer.shopNo;
    f.strDay = GetControlValue(form.StrDay);
    f.endDay = GetControlValue(form.EndDay);
    f.name = GetControlValue(form.SeekCustName);
    f.dealType = GetControlValue(form.CBDealType);
    return f;
}

void TFrmCustInfo::BtnSeekClick()
{
    ui->Panel3->setVisible(false);
    BusyCursor busy;
    // The query is only prepared here; the fill reads it from row 1, the count is read before
    // closing, and the search is then written to the usage log.
    MasterQueries::PrepareCustomers(DM->QryGov, currentFilter(*ui, dealer()), false);
    FillGridFromDataSet(ui->SGMaster, DM->QryGov, 1, gCustInfoColumns);
    ui->SeekCount->setText(QString::number(DM->QryGov.recordCount()));
    DM->QryGov.close();
    WriteUsageLog(dealer().shopNo, QStringLiteral("고객관리"), QStringLiteral("고객조회"));
}

void TFrmCustInfo::BtnNewClick()
{
    ClearGridToOneRow(ui->SGMaster);
    // m_storedJumin is cleared so that saving a new customer encrypts the ID number typed in the
    // input.
    ClearFormInputs(this, 1, 100);
    m_storedJumin.clear();
    m_juminTyped = false;
    ui->Panel3->setVisible(true);
}

void TFrmCustInfo::BtnMasterClick()
{
    const int row = ui->SGMaster->row();
    // A row with an empty kind cell is the blank placeholder row, so there is nothing to load.
    if (ui->SGMaster->cells(ColCustomGbn, row).trimmed().isEmpty())
        return;
    ui->Panel3->setVisible(true);
    GridRowToControls(this, ui->SGMaster, 1, gCustInfoColumns);
    // The full stored ID number is kept aside before the input may be cut to its first six
    // characters below.
    m_storedJumin = cell(QStringLiteral("JuminNo"), row);
    m_juminTyped = false;
    if (dealer().govNo != QLatin1String("10"))
        ui->JuminNo->setText(ui->JuminNo->text().left(6));
}

void TFrmCustInfo::BtnSaveClick()
{
    // A hidden panel means no customer is being edited, so there is nothing to save.
    if (ui->Panel3->isHidden())
        return;
    if (!CheckRequiredInputs(this, 0, 100))
        return;
    if (!AskConfirm(QStringLiteral("제시정보"), QStringLiteral("저장 하시겠습니까?")))
        return;
    auto *customNo = ui->CustomNo;
    MasterQueries::CustomValues c;
    bool isNumber = false;
    // A blank or non-numeric customer number is sent as 0: an empty field gives "0", while "15" is
    // sent as "15".
    const int number = customNo->text().trimmed().toInt(&isNumber);
    c.customNo = QString::number(isNumber ? number : 0);
    c.customName = GetControlValue(ui->CustomName);
    c.dealDay = GetControlValue(ui->DealDay);
    c.dealType = GetControlValue(ui->DealType);
    c.customGbn = GetControlValue(ui->CustomGbn);
    // An existing customer's stored number stays unless it was typed again: the detail shows it cut.
    const bool keepStored = isNumber && number != 0 && !m_juminTyped && !m_storedJumin.isEmpty();
    c.juminNo = keepStored ? m_storedJumin : EncryptText(ui->JuminNo->text());
    c.tel = GetControlValue(ui->Tel);
    c.hand = GetControlValue(ui->Hand);
    c.fax = GetControlValue(ui->Fax);
    c.mail = GetControlValue(ui->Mail);
    c.zip = GetControlValue(ui->Zip);
    c.zipAddr = GetControlValue(ui->ZipAddr);
    c.addr = GetControlValue(ui->Addr);
    c.goodNo = GetControlValue(ui->GoodNo);
    c.empNo = ui->EmpNo->currentText();
    c.bigo = GetControlValue(ui->Bigo);
    c.lawCode = GetControlValue(ui->LawCode);
    QString saved;
    const bool ok = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            saved = MasterQueries::CustomSave(DM->QryGov, dealer().govNo, dealer().shopNo, c);
        },
        QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"));
    if (!ok)
        return;
    // Writing the returned number back means a second save of the same panel sends that number
    // rather than 0.
    customNo->setText(saved);
    StyledShowMessage(QStringLiteral("성공적으로 저장/수정 되었습니다"), 4);
    BtnSeekClick();
}

void TFrmCustInfo::BtnDeleteClick()
{
    // Deletion uses the highlighted row rather than the grid's current row, and it checks that the
    // row lies inside the grid and is not the blank placeholder.
    const int row = gCustInfoRow;
    if (row < 1 || row >= ui->SGMaster->rowCount() ||
        ui->SGMaster->cells(ColCustomGbn, row).trimmed().isEmpty())
        return;
    if (!AskConfirm(QStringLiteral("삭제 확인"), QStringLiteral("선택된 고객을 삭제 하시겠습니까?")))
        return;
    const QString customNo = cell(QStringLiteral("CustomNo"), row);
    const bool ok = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            MasterQueries::CustomDelete(DM->QryGov, dealer().shopNo, customNo);
        },
        QStringLiteral("삭제가 되지 않습니다 !, 조금후에 다시 하세요"));
    if (!ok)
        return;
    StyledShowMessage(QStringLiteral("성공적으로 삭제 되었습니다"), 4);
    BtnSeekClick();
}

void TFrmCustInfo::JusoSeekClick()
{
    // After an address is picked, focus moves to the detail-address input so the rest can be
    // typed.
    if (MasterKit::searchAddress(this, ui->ZipAddr, ui->Addr, ui->Zip, ui->LawCode))
        ui->Addr->setFocus();
}

void TFrmCustInfo::BtnPrintMouseUp()
{
    // An empty name in row 1 means the grid holds only its blank row, so the menu is not shown.
    if (ui->SGMaster->cells(ColCustomName, 1).trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("인쇄할 고객이 없습니다.."), 4);
        return;
    }
    m_pm->popup(QCursor::pos());
}

void TFrmCustInfo::N74Click()
{
    // Row 0 is the header, so the report gets one row fewer than the grid.
    const int rows = ui->SGMaster->rowCount() - 1;
    Report report(Report::resourcePath(QStringLiteral("RepCustList")));
    report.object(QStringLiteral("Cnt")).setText(QStringLiteral("인원 : ") + QString::number(rows));
    report.object(QStringLiteral("ShopName"))
        .setText(QStringLiteral("［") + ReportText(dealer().shopShortName) + QStringLiteral("］"));
    report.setRowCount(rows);
    report.setPrinterChangeButton(false);
    // Report row 0 maps to grid row 1. An unknown field name (column 0) or a negative row returns
    // no value, so the report falls back on its own text.
    report.setValueCallback([this](const QString &name, int row) -> std::optional<QString> {
        const int col = FindGridColumn(gCustInfoColumns, name);
        if (row < 0 || col == 0)
            return std::nullopt;
        return ReportText(ui->SGMaster->cells(col, row + 1));
    });
    report.selectDefaultPrinter();
    QString error;
    if (!report.preview(this, &error))
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmCustInfo::EXCEL1Click()
{
    BusyCursor busy;
    SqlQuery &q = DM->QryGov;
    // The export variant is opened here, and its heading aliases become the sheet's column titles.
    MasterQueries::PrepareCustomers(q, currentFilter(*ui, dealer()), true);
    q.open();
    QString error;
    const bool handed =
        ExportDataSetToSheetMasked(windowTitle(), q, QStringLiteral("C"), gOfficeKind, &error);
    q.close();
    // The busy cursor is restored before any message, so the message box does not show the wait
    // cursor. An error is shown only when the export was not handed off and reported a reason,
    // while the usage log is written in every case.
    busy.restore();
    if (!handed && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
    WriteUsageLog(dealer().shopNo, QStringLiteral("고객관리"), QStringLiteral("EXCEL변환"));
}

void TFrmCustInfo::BtnExitClick()
{
    close();
}
