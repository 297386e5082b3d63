#include "master/UEmpInfo.h"
#include "ui_UEmpInfo.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/DbTargets.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/StringGrid.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>

TFrmEmpInfo *FrmEmpInfo = nullptr;

namespace {
// clang-format off
const MasterKit::Column kColumns[45] = {
    {"No", 30, gvNormal, gvRight}, {"사원명", 50, gvNormal, gvLeft}, {"휴대폰", 100, gvNormal, gvLeft},
    {"입사일", 80, gvNormal, gvCenter}, {"증번호", 100, gvNormal, gvLeft}, {"증만기일", 80, gvDate, gvCenter},
    {"퇴사일", 80, gvDate, gvCenter}, {"직책", 40, gvNormal, gvLeft}, {"업무", 60, gvNormal, gvLeft},
    {"주민번호", 120, gvJuminNo, gvLeft}, {"전화번호", 100, gvNormal, gvLeft}, {"퇴사구분", 60, gvNormal, gvLeft},
    {"보증만기일", 80, gvDate, gvCenter}, {"보증구분", 60, gvNormal, gvLeft}, {"주소", 150, gvNormal, gvLeft},
    {"상세주소", 100, gvNormal, gvLeft}, {"Email", 300, gvNormal, gvLeft}, {"퇴사이유", 200, gvNormal, gvLeft},
    {"면허증번호", 100, gvNormal, gvLeft}, {"증발급일", 80, gvDate, gvCenter}, {"사원증시작", 80, gvDate, gvCenter},
    {"딜러보험시작일", 100, gvDate, gvCenter}, {"딜러보험종료일", 100, gvDate, gvCenter},
    {"보증인명", 150, gvNormal, gvLeft}, {"상사번호", 80, gvNormal, gvLeft}, {"우편번호", 60, gvNormal, gvLeft},
    {"구내번호", 60, gvNormal, gvLeft},
    {"Wa1Name", 0, gvNormal, gvLeft}, {"Wa1JuminNo", 0, gvNormal, gvLeft}, {"Wa1StrDay", 0, gvNormal, gvLeft},
    {"Wa1EndDay", 0, gvNormal, gvLeft}, {"Wa1Tel", 0, gvNormal, gvLeft}, {"Wa1Zip", 0, gvNormal, gvLeft},
    {"Wa1ZipAddr", 0, gvNormal, gvLeft}, {"Wa1Addr", 0, gvNormal, gvLeft},
    {"Wa2Name", 0, gvNormal, gvLeft}, {"Wa2JuminNo", 0, gvNormal, gvLeft}, {"Wa2StrDay", 0, gvNormal, gvLeft},
    {"Wa2EndDay", 0, gvNormal, gvLeft}, {"Wa2Tel", 0, gvNormal, gvLeft}, {"Wa2Zip", 0, gvNormal, gvLeft},
    {"Wa2ZipAddr", 0, gvNormal, gvLeft}, {"Wa2Addr", 0, gvNormal, gvLeft},
    {"RetireReason", 0, gvNormal, gvLeft}, {"WarrantyStrDay", 0, gvNormal, gvLeft},
};
// clang-format on

bool earlier(const QString &day, const QString &limit)
{
    return !day.isEmpty() && day < limit;
}

} // namespace

TFrmEmpInfo::TFrmEmpInfo(QWidget *parent) : TChildForm(parent), ui(new Ui::TFrmEmpInfo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmEmpInfo"));
    FrmEmpInfo = this;
    MasterKit::anchorCaptionButtons(ui->PCaption,
                                    {ui->BtnExit, ui->BtnPrint, ui->BtnMaster, ui->BtnSeek, ui->BtnCancel});
    auto paintLegend = [](CheckBox *box, const QColor &color) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, color);
        box->setPalette(p);
    };
    paintLegend(ui->CBLiEnd, MasterKit::clMaroon);
    paintLegend(ui->CBWarrantyEnd, MasterKit::clBlue);
    paintLegend(ui->CBInsureEnd,
                gGovNo == QLatin1String("80") ? MasterKit::clOrange33023 : MasterKit::clNavy);

    PmDemoYN = new QMenu(this);
    PmDemoYN->setObjectName(QStringLiteral("PmDemoYN"));
    QAction *n2 = PmDemoYN->addAction(QStringLiteral("매물광고미노출"));
    n2->setObjectName(QStringLiteral("N2"));
    QAction *n3 = PmDemoYN->addAction(QStringLiteral("매물광고노출"));
    n3->setObjectName(QStringLiteral("N3"));
    auto *pmPrt = new QMenu(this);
    pmPrt->setObjectName(QStringLiteral("PmPrt"));
    QAction *n1 = pmPrt->addAction(QStringLiteral("화면"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *excel = pmPrt->addAction(QStringLiteral("EXCEL"));
    excel->setObjectName(QStringLiteral("EXCEL1"));

    // Creation: column table, expiry limits (the job list comes with the load).
    ui->CBEmpJob->setCurrentIndex(-1);
    MasterKit::setColumns(gEmpInfoColumns, kColumns);
    SetGridSamples(gEmpInfoColumns, {{1, GridSample::PersonName},
                                     {2, GridSample::Phone},
                                     {4, GridSample::LicenceNo},
                                     {10, GridSample::Phone},
                                     {14, GridSample::Address},
                                     {15, GridSample::AddressDetail},
                                     {18, GridSample::LicenceNo}});
    InitGridColumns(ui->SGMaster, gEmpInfoColumns, 45);
    ClearGridToOneRow(ui->SGMaster);
    gExpiryLimit30 = MasterKit::clientDayPlus(30);
    gExpiryLimit15 = MasterKit::clientDayPlus(15);

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmEmpInfo::BtnSeekClick);
    ConnectAction(ui->BtnMaster, &QPushButton::clicked, this, &TFrmEmpInfo::BtnMasterClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmEmpInfo::BtnExitClick);
    ConnectAction(ui->BtnPrint, &QPushButton::released, this, [pmPrt]() { pmPrt->popup(QCursor::pos()); });
    ConnectAction(n1, &QAction::triggered, this, &TFrmEmpInfo::N1Click);
    ConnectAction(excel, &QAction::triggered, this, &TFrmEmpInfo::EXCEL1Click);
    ConnectAction(n2, &QAction::triggered, this, &TFrmEmpInfo::N2Click);
    ConnectAction(n3, &QAction::triggered, this, &TFrmEmpInfo::N3Click);
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, &TFrmEmpInfo::BtnMasterClick);
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) {
        if (row != gEmpInfoRow)
            ui->Panel3->setVisible(false);
        selectRow(row);
    });
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) { selectRow(row); });
    ConnectAction(ui->SGMaster, &StringGrid::cellRightClicked, this, [this](int, int row) {
        selectRow(row);
        if (ui->SGMaster->contextMenuPolicy() == Qt::CustomContextMenu)
            PmDemoYN->popup(QCursor::pos());
    });
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });
}

void TFrmEmpInfo::Load()
{
    OpenCommonCodes(DM->QryData, {QStringLiteral("007")});
    for (SqlQuery &q = DM->QryData; !q.eof(); q.next())
        ui->CBEmpJob->addItem(q.str(QStringLiteral("CodeName")));
    DM->QryData.close();
    ui->CBEmpJob->setCurrentIndex(-1);
}

StringGrid *TFrmEmpInfo::SGGrid() const
{
    return ui->SGMaster;
}

TFrmEmpInfo::~TFrmEmpInfo()
{
    if (FrmEmpInfo == this)
        FrmEmpInfo = nullptr;
}

void TFrmEmpInfo::showEvent(QShowEvent *event)
{
    TChildForm::showEvent(event);
    const bool popup = gGovNo == QLatin1String("11") || gGovNo == QLatin1String("99");
    ui->SGMaster->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TFrmEmpInfo::selectRow(int row)
{
    if (row == gEmpInfoRow)
        return;
    gEmpInfoRow = row;
    ui->SGMaster->invalidate();
}

QString TFrmEmpInfo::cell(const QString &field, int row) const
{
    const int col = FindGridColumn(gEmpInfoColumns, field);
    return col > 0 || field == gEmpInfoColumns[0].FieldName ? ui->SGMaster->cells(col, row).trimmed()
                                                            : QString();
}

void TFrmEmpInfo::BtnSeekClick()
{
    BusyCursor busy;
    MasterQueries::EmpFilter f;
    f.shopNo = gShopNo;
    f.empName = MainSearch().empName;
    f.state = ui->CBStateGbn->currentText();
    f.empJob = ui->CBEmpJob->currentText();
    f.warrantyGbn = ui->CbWarrantyGbn->currentText();
    f.liEnd = ui->CBLiEnd->isChecked();
    f.warrantyEnd = ui->CBWarrantyEnd->isChecked();
    f.insureEnd = ui->CBInsureEnd->isChecked();
    f.limitDays = gGovNo == QLatin1String("80") || gGovNo == QLatin1String("99") ? 15 : 30;
    MasterQueries::PrepareEmployees(DM->QryGov, f);
    FillGridFromDataSet(ui->SGMaster, DM->QryGov, 0, gEmpInfoColumns);
    DM->QryGov.close();
    WriteUsageLog(QStringLiteral("사원관리"), QStringLiteral("사원조회"));
}

TFrmEmpInfo::RowColors TFrmEmpInfo::RowColorsFor(const QString &govNo, const QString &retireDay,
                                                 const QString &retireGbn, const QString &liEndDay,
                                                 const QString &warrantyEndDay, const QString &insureEndDay,
                                                 const QString &limit30, const QString &limit15)
{
    using namespace MasterKit;
    if (govNo != QLatin1String("80")) {
        if (!retireDay.isEmpty() || !retireGbn.isEmpty())
            return {clRed, clWhite};
        if (earlier(liEndDay, limit30))
            return {clMaroon, clWhite};
        if (earlier(warrantyEndDay, limit30))
            return {clBlue, clWhite};
        if (govNo != QLatin1String("11") && earlier(insureEndDay, limit30))
            return {clNavy, clWhite};
        return {};
    }
    if (!retireDay.isEmpty() || !retireGbn.isEmpty())
        return {QColor(), clRed};
    if (earlier(liEndDay, limit15))
        return {QColor(), clMaroon};
    if (earlier(warrantyEndDay, limit15))
        return {QColor(), clBlue};
    if (earlier(insureEndDay, limit15))
        return {QColor(), clOrange33023};
    return {};
}

TFrmEmpInfo::RowColors TFrmEmpInfo::RowColorsOf(int row) const
{
    return RowColorsFor(gGovNo, cell(QStringLiteral("RetireDay"), row),
                        cell(QStringLiteral("RetireGbn"), row), cell(QStringLiteral("LiEndDay"), row),
                        cell(QStringLiteral("WarrantyEndDay"), row),
                        cell(QStringLiteral("InsureEndDay"), row), gExpiryLimit30, gExpiryLimit15);
}

void TFrmEmpInfo::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGMaster->canvas();
    if (!canvas || row < 1)
        return;
    canvas->setBrush(row == gEmpInfoRow ? MasterKit::infoBk() : QColor(Qt::white));
    const RowColors colors = RowColorsOf(row);
    if (colors.brush.isValid())
        canvas->setBrush(colors.brush);
    if (colors.font.isValid())
        canvas->setPen(colors.font);
    DrawGridCell(ui->SGMaster, col, row, rect, state, gEmpInfoColumns);
}

void TFrmEmpInfo::BtnMasterClick()
{
    const int row = ui->SGMaster->row();
    if (ui->SGMaster->cells(0, row).trimmed().isEmpty())
        return;
    ui->Panel3->setVisible(true);
    ui->PCDetail->setCurrentIndex(0);
    GridRowToControls(this, ui->SGMaster, 0, gEmpInfoColumns);
    auto *jumin = ui->JuminNo;
    jumin->setText(jumin->text().left(6));
}

void TFrmEmpInfo::N2Click()
{
    setDemoUse(false);
}

void TFrmEmpInfo::N3Click()
{
    setDemoUse(true);
}

void TFrmEmpInfo::setDemoUse(bool show)
{
    const int row = gEmpInfoRow;
    const QString shopNo = cell(QStringLiteral("ShopNo"), row);
    if (row < 1 || row >= ui->SGMaster->rowCount() || shopNo.isEmpty()) {
        StyledShowMessage(QStringLiteral("사원을 선택해 주세요."), 4);
        return;
    }
    const QString empNo = ui->SGMaster->cells(0, row).trimmed();
    const QString name =
        QLatin1Char('\'') + MessageValue(cell(QStringLiteral("EmpName"), row)) + QLatin1Char('\'');
    const QString caption = show ? QStringLiteral("광고확인") : QStringLiteral("광고삭제확인");
    const QString question = show ? QStringLiteral("사원광고 데이터를 복원하시겠습니까?")
                                  : QStringLiteral("사원광고 데이터를 삭제 하시겠습니까?");
    if (!AskConfirm(caption, name + question))
        return;
    const QString failed = show ? QStringLiteral("복원이 되지 않습니다 !, 조금후에 다시 하세요")
                                : QStringLiteral("삭제가 되지 않습니다 !, 조금후에 다시 하세요");
    BusyCursor busy;
    if (!RunAction(
            this, [&]() { MasterQueries::SetEmployeeDemoUse(DM->QryGov, shopNo, empNo, show); }, failed))
        return;
    QStringList demoNos;
    RunAction(this, [&]() {
        demoNos =
            MasterQueries::EmployeeListings(DM->QryData, AssociationDatabase(gGovID), shopNo, empNo, show);
    });
    for (const QString &demoNo : demoNos)
        ListingSync(demoNo);
    busy.restore();
    StyledShowMessage(show ? QStringLiteral("복원 되었습니다") : QStringLiteral("삭제 되었습니다"), 4);
}

void TFrmEmpInfo::N1Click()
{
    if (ui->SGMaster->cells(1, 1).trimmed().isEmpty())
        return;
    Report report(Report::resourcePath(QStringLiteral("RepEmpList")));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(gShopShortName));
    report.object(QStringLiteral("SeekTitle"))
        .setText(ReportText(QStringLiteral("검색조건 :( ") + ui->CBStateGbn->currentText() +
                            QStringLiteral(" ) 사원 리스트")));
    report.object(QStringLiteral("NowDate"))
        .setText(QStringLiteral("인쇄일: ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    report.setRowCount(ui->SGMaster->rowCount() - 1);
    report.setValueCallback([this](const QString &name, int row) -> std::optional<QString> {
        if (row < 0)
            return std::nullopt;
        if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QString::number(row + 1);
        const int col = FindGridColumn(gEmpInfoColumns, name);
        if (col == 0 && gEmpInfoColumns[0].FieldName != name)
            return std::nullopt;
        const QString value = ui->SGMaster->cells(col, row + 1).trimmed();
        if (name.contains(QLatin1String("Day"))) {
            if (value.isEmpty())
                return QStringLiteral("    -  -  ");
            return value.left(4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2);
        }
        return ReportText(value);
    });
    report.selectDefaultPrinter();
    QString error;
    if (!report.preview(this, &error))
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmEmpInfo::EXCEL1Click()
{
    QString error;
    if (!ExportGridToSheet(ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmEmpInfo::BtnExitClick()
{
    close();
}
