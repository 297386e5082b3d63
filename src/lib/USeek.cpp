#include "lib/USeek.h"
#include "platform/BusyCursor.h"
#include "ui_USeek.h"
#include "widgets/Control.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "report/ReportModel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {

enum class Lookup
{
    None,
    Danji,
    GovSub,
    ShopInfo,
    JesiModel,
    Model,
    Grade,
    Custom,
    EmpAll,
    Shop,
    Emp,
    AccCustom,
    AccCode,
    AccDetail,
    AccMisu,
    OwnerEmp,
    SaleEmp
};

struct LookupInfo
{
    const char16_t *caption;
    Lookup lookup;
    int width;
};

// clang-format off
constexpr LookupInfo Lookups[] = {
    {u"단지검색", Lookup::Danji, 441},
    {u"지부검색", Lookup::GovSub, 335},
    {u"상사조회", Lookup::ShopInfo, 498},
    {u"등록증차명조회", Lookup::JesiModel, 600},
    {u"세부모델조회", Lookup::Model, 516},
    {u"모델등급조회", Lookup::Grade, 516},
    {u"고객조회", Lookup::Custom, 600},
    {u"사원전체조회", Lookup::EmpAll, 700},
    {u"상사검색", Lookup::Shop, 700},
    {u"사원조회", Lookup::Emp, 418},
    {u"거래처조회", Lookup::AccCustom, 418},
    {u"계정과목조회", Lookup::AccCode, 418},
    {u"계정세부항목조회", Lookup::AccDetail, 418},
    {u"거래처미수금조회", Lookup::AccMisu, 418},
    {u"차주사원조회", Lookup::OwnerEmp, 600},
    {u"판매사원조회", Lookup::SaleEmp, 600},
};
// clang-format on

const LookupInfo *findLookup(const QString &caption)
{
    for (const LookupInfo &info : Lookups) {
        if (caption == QStringView(info.caption))
            return &info;
    }
    return nullptr;
}

bool licenceChecked()
{
    return gGovNo == u"11" || gGovNo == u"99";
}

// SeekNo of "사원조회": dealer numbers separated by commas, optionally quoted.
QStringList shopNumbers(const QString &text)
{
    QStringList out;
    for (QString part : text.split(u',')) {
        part.remove(u'\'');
        part = part.trimmed();
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

const QStringList ClosedShopStates = {QStringLiteral("폐업"), QStringLiteral("양도양수"),
                                      QStringLiteral("휴업"), QStringLiteral("등록취소")};

} // namespace

TFrmSeek::TFrmSeek(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmSeek), TM(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(QFont(ReportFontFamily(QStringLiteral("굴림체")), font().pointSize()));
    TM->setObjectName(QStringLiteral("TM"));
    TM->setInterval(300);
    TM->setSingleShot(true);
    ui->SGGrid->installEventFilter(this);
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGGridDrawCell(col, row, rect, state);
    });

    ConnectAction(ui->BtnApply, &QPushButton::clicked, this, &TFrmSeek::BtnApplyClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSeek::BtnExitClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, &TFrmSeek::BtnApplyClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this, &TFrmSeek::SGGridSelectCell);
    ConnectAction(TM, &QTimer::timeout, this, &TFrmSeek::TMTimer);
    ui->PCaption->setMovesWindow(true);
}

TFrmSeek::~TFrmSeek() = default;

Edit *TFrmSeek::SeekName() const
{
    return ui->SeekName;
}
Edit *TFrmSeek::SeekEtc() const
{
    return ui->SeekEtc;
}
Edit *TFrmSeek::SeekNo() const
{
    return ui->SeekNo;
}
StringGrid *TFrmSeek::SGGrid() const
{
    return ui->SGGrid;
}

int TFrmSeek::exec()
{
    m_error = nullptr;
    const int result = QDialog::exec();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return result;
}

void TFrmSeek::reject()
{
    done(Cancelled);
}

int TFrmSeek::getSeekCol(const QString &vFieldName) const
{
    for (std::size_t i = 1; i < m_columns.size(); ++i) {
        if (m_columns[i].FieldName == vFieldName)
            return int(i);
    }
    return 0;
}

void TFrmSeek::BtnApplyClick()
{
    done(Picked);
}

void TFrmSeek::BtnExitClick()
{
    done(Cancelled);
}

void TFrmSeek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const LookupInfo *info = findLookup(windowTitle());
    ui->PCaption->setText(windowTitle());
    resize(info ? info->width : width(), 300);
    Controls::centreOnMainWindow(this);
    try {
        RunLookup();
    } catch (...) {
        // Closing from inside show() would leave exec() waiting on a hidden window.
        m_error = std::current_exception();
        QTimer::singleShot(0, this, [this]() { done(Cancelled); });
        return;
    }
    TM->start();
    ui->SGGrid->setFocus();
}

bool TFrmSeek::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->SGGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnApplyClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSeek::TMTimer()
{
    if (m_foundRows == 0)
        done(NotFound);
    else if (m_autoPick && m_foundRows == 1)
        done(Picked);
}

void TFrmSeek::SGGridSelectCell(int, int row)
{
    if (row == m_selectRow)
        return;
    m_selectRow = row;
    ui->SGGrid->invalidate();
}

void TFrmSeek::SGGridDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGGrid->canvas();
    canvas->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
    if (m_shopLookup) {
        const int stateCol = getSeekCol(QStringLiteral("State"));
        if (stateCol > 0 && ClosedShopStates.contains(ui->SGGrid->cells(stateCol, row)))
            canvas->setPen(QColor(Qt::red));
    }
    DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
}

void TFrmSeek::column(int index, int width, const QString &title, GridType align, GridType format,
                      QStringView sample)
{
    SetGridColumn(m_columns, index, width, title, align, format);
    SetGridSamples(m_columns, {{index, sample}});
}

void TFrmSeek::fill(SqlQuery &query, int startCol)
{
    InitGridColumns(ui->SGGrid, m_columns, m_columnCount);
    FillGridFromDataSet(ui->SGGrid, query, startCol, m_columns);
    m_foundRows = query.recordCount();
    query.close();
    // The resident-number columns hold what the callers read: numbers deciphered after the fill
    // (DecryptJuminColumn) or birth dates that were never enciphered; they are drawn as they are.
    for (TGridValue &column : m_columns) {
        if (column.Format == gvJuminNo)
            column.Format = gvNormal;
    }
}

void TFrmSeek::addShopCondition(SqlQuery &query)
{
    if (!SeekShopCondition.State.isEmpty()) {
        query.addSql(QStringLiteral(" AND State = :CondState"));
        query.bind(QStringLiteral("CondState"), SeekShopCondition.State);
    }
    if (SeekShopCondition.ExcludedShopNos.isEmpty())
        return;
    QStringList params;
    for (qsizetype i = 0; i < SeekShopCondition.ExcludedShopNos.size(); ++i) {
        const QString name = QStringLiteral("CondShop%1").arg(i);
        params << u':' + name;
        query.bind(name, SeekShopCondition.ExcludedShopNos.at(i));
    }
    query.addSql(QStringLiteral(" AND ShopNo NOT IN (%1)").arg(params.join(u',')));
}

void TFrmSeek::DecryptJuminColumn()
{
    const int col = getSeekCol(QStringLiteral("JuminNo"));
    if (col == 0 || m_foundRows == 0)
        return;
    for (int row = 1; row < ui->SGGrid->rowCount(); ++row)
        ui->SGGrid->setCells(col, row, DecryptText(ui->SGGrid->cells(col, row)));
}

void TFrmSeek::RunLookup()
{
    BusyCursor busy;
    // Every lookup defines all of its columns anew.
    m_columns.fill(TGridValue{});
    m_foundRows = 0;
    m_autoPick = false;
    m_selectRow = 1;
    const LookupInfo *info = findLookup(windowTitle());
    m_shopLookup = windowTitle().startsWith(u"상사");
    if (!info) {
        ClearGridToOneRow(ui->SGGrid);
        return;
    }

    const QString name = ui->SeekName->text();
    const QString etc = ui->SeekEtc->text();
    const QString no = ui->SeekNo->text();
    SqlQuery &gov = DM->QryGov;
    SqlQuery &central = DM->QryData;
    const auto start = [](SqlQuery &q, const QString &sql) {
        q.close();
        q.clearSql();
        q.addSql(sql);
    };
    const auto nameFilter = [&](SqlQuery &q, const QString &field) {
        if (name.isEmpty())
            return;
        q.addSql(QStringLiteral(" AND %1 LIKE :SeekName").arg(field));
        q.bind(QStringLiteral("SeekName"), LikeContaining(name));
    };
    column(0, 20, QStringLiteral(" "));

    switch (info->lookup) {
    case Lookup::None:
        break;

    case Lookup::Danji:
        m_columnCount = 6;
        column(1, 64, QStringLiteral("지역"), gvCenter);
        column(2, 160, QStringLiteral("단지명"));
        column(3, 120, QStringLiteral("약명"));
        column(4, 40, QStringLiteral("번호"), gvCenter);
        column(5, 16, QString());
        start(gov, QStringLiteral(
                       "SELECT Area, DanjiName, ShortName, DanjiNo FROM TBL_JH_DanjiInfo WHERE UseYn = 'Y'"));
        nameFilter(gov, QStringLiteral("ShortName"));
        gov.addSql(QStringLiteral(" ORDER BY ShortName"));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::GovSub:
        m_columnCount = 4;
        column(1, 220, QStringLiteral("지부명"));
        column(2, 60, QStringLiteral("지부코드"), gvCenter);
        column(3, 16, QString());
        start(gov, QStringLiteral("SELECT GovSubName, GovSubNo FROM TBL_JH_GovSubInfo WHERE 1 = 1"));
        nameFilter(gov, QStringLiteral("GovSubName"));
        gov.addSql(QStringLiteral(" ORDER BY GovSubName"));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::ShopInfo:
        m_columnCount = 8;
        column(1, 80, QStringLiteral("지역"), gvCenter);
        column(2, 200, QStringLiteral("상사명"));
        column(3, 80, QStringLiteral("상사번호"), gvCenter);
        column(4, 80, QStringLiteral("지부번호"), gvCenter);
        column(5, 30, QStringLiteral("단지번호"), gvCenter);
        column(6, 0, QString());
        column(7, 50, QStringLiteral("State"));
        start(gov, QStringLiteral("SELECT Area, ShopName, ShopNo, GovSubNo, DanjiNo, LedgerYear, State "
                                  "FROM TBL_JH_ShopInfo WHERE ShopName LIKE :SeekName"));
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        addShopCondition(gov);
        gov.addSql(QStringLiteral(" ORDER BY CHAR_LENGTH(State), State, Area, ShopName"));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::JesiModel: {
        m_columnCount = 9;
        column(1, 180, QStringLiteral("등록차증명"));
        column(2, 130, QStringLiteral("차종"), gvCenter);
        column(3, 60, QStringLiteral("배기량"), gvRight);
        column(4, 180, QStringLiteral("광고차명"), gvLeft, gvNormal, GridSample::ModelName);
        column(5, 0, QStringLiteral("제시차코드"));
        column(6, 0, QStringLiteral("광고차코드"));
        column(7, 0, QString());
        column(8, 0, QString());
        QString ns = name;
        ns.remove(u' ');
        const QString year = etc.trimmed();
        const QString fields = QStringLiteral(
            "SELECT A.JesiModelName, A.CarKind, A.NumCC AS Numcc, B.CarName, A.JesiModelCode, A.CarCode, "
            "B.ClassCode, ");
        const QString from =
            QStringLiteral(" FROM TBL_Car_JesiModel A JOIN TBL_Car_Name B ON B.CarCode = A.CarCode"
                           " WHERE REPLACE(A.JesiModelName, ' ', '') LIKE :NameNs");
        const QString tail = QStringLiteral(
            " ORDER BY OrderNo, B.StartYear DESC, A.JesiModelName, B.CarName, A.CarKind, A.NumCC");
        const auto bindNames = [&]() {
            central.bind(QStringLiteral("Name"), name);
            central.bind(QStringLiteral("Ns"), ns);
            central.bind(QStringLiteral("NameNs"), LikeContaining(ns));
        };
        if (!year.isEmpty()) {
            const QString inRange = QStringLiteral(
                "CAST(:Year AS SIGNED) - CAST(IFNULL(NULLIF(B.StartYear, ''), '1990') AS SIGNED) >= 0 AND "
                "CAST(IFNULL(NULLIF(B.EndYear, ''), YEAR(CURDATE()) + 1) AS SIGNED) - CAST(:Year AS SIGNED) "
                ">= 0");
            start(central, fields +
                               QStringLiteral("CASE WHEN A.JesiModelName = :Name AND %1 THEN 0"
                                              " WHEN A.JesiModelName = :Name THEN 1"
                                              " WHEN REPLACE(A.JesiModelName, ' ', '') = :Ns THEN 2"
                                              " WHEN REPLACE(A.JesiModelName, ' ', '') LIKE :NameNs THEN 3"
                                              " ELSE 4 END AS OrderNo")
                                   .arg(inRange) +
                               from + QStringLiteral(" AND ") + inRange + tail);
            bindNames();
            central.bind(QStringLiteral("Year"), year);
            central.open();
        }
        if (year.isEmpty() || central.isEmpty()) {
            start(central, fields +
                               QStringLiteral("CASE WHEN A.JesiModelName = :Name THEN 0"
                                              " WHEN REPLACE(A.JesiModelName, ' ', '') = :Ns THEN 1"
                                              " ELSE 2 END AS OrderNo") +
                               from + tail);
            bindNames();
        }
        fill(central);
        break;
    }

    case Lookup::Model:
        m_columnCount = 5;
        column(1, 120, QStringLiteral("차명"));
        column(2, 300, QStringLiteral("모델명"));
        column(3, 40, QStringLiteral("코드"), gvCenter);
        column(4, 0, QString());
        start(central,
              QStringLiteral("SELECT B.CarName, M.ModelName, M.ModelCode FROM TBL_Car_Name B"
                             " JOIN TBL_Car_Model M ON M.CarCode = B.CarCode WHERE B.CarCode = :SeekName"
                             " ORDER BY B.CarName, M.ModelName"));
        central.bind(QStringLiteral("SeekName"), name);
        fill(central);
        break;

    case Lookup::Grade:
        m_columnCount = 5;
        column(1, 340, QStringLiteral("모델명"));
        column(2, 80, QStringLiteral("세부"));
        column(3, 40, QStringLiteral("코드"), gvCenter);
        column(4, 16, QString());
        start(central, QStringLiteral("SELECT M.ModelName, G.GradeName, G.GradeCode FROM TBL_Car_Model M"
                                      " LEFT JOIN TBL_Car_Grade G ON G.ModelCode = M.ModelCode"
                                      " WHERE M.ModelCode = :SeekName ORDER BY M.ModelName, G.GradeCode"));
        central.bind(QStringLiteral("SeekName"), name);
        fill(central);
        break;

    case Lookup::Custom:
        m_columnCount = 12;
        column(1, 80, QStringLiteral("고객명"));
        column(2, 70, QStringLiteral("고객구분"));
        column(3, 100, QStringLiteral("주민번호"), gvLeft, gvJuminNo);
        column(4, 200, QStringLiteral("우편주소"), gvLeft, gvNormal, GridSample::Address);
        column(5, 70, QStringLiteral("우편번호"), gvCenter, gvZip);
        column(6, 140, QStringLiteral("주소"), gvLeft, gvNormal, GridSample::AddressDetail);
        column(7, 70, QStringLiteral("고객번호"), gvCenter);
        column(8, 80, QStringLiteral("전화번호"), gvLeft, gvNormal, GridSample::Phone);
        column(9, 80, QStringLiteral("핸드폰"), gvLeft, gvNormal, GridSample::Phone);
        column(10, 70, QStringLiteral("사원번호"), gvCenter);
        column(11, 80, QStringLiteral("법정코드"));
        start(gov,
              QStringLiteral("SELECT CustomName, CustomGbn, JuminNo, ZipAddr, Zip, Addr, CustomNo, Tel, Hand,"
                             " EmpNo, LawCode FROM TBL_JH_Custom"
                             " WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND CustomName LIKE :SeekName"));
        gov.bind(QStringLiteral("GovNo"), gGovNo);
        gov.bind(QStringLiteral("ShopNo"), gShopNo);
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        fill(gov);
        DecryptJuminColumn();
        break;

    case Lookup::EmpAll:
        m_columnCount = 12;
        column(1, 40, QStringLiteral("시도"));
        column(2, 30, QStringLiteral("지역"));
        column(3, 80, QStringLiteral("단지명"), gvLeft, gvNormal, GridSample::ComplexName);
        column(4, 150, QStringLiteral("상사명"));
        column(5, 50, QStringLiteral("대표자"), gvLeft, gvNormal, GridSample::PersonName);
        column(6, 50, QStringLiteral("사원명"), gvLeft, gvNormal, GridSample::PersonName);
        column(7, 100, QStringLiteral("사원번호"));
        column(8, 70, QStringLiteral("증만료일"), gvCenter, gvDate);
        column(9, 100, QStringLiteral("핸드폰번호"));
        column(10, 0, QStringLiteral("EmpNo"));
        column(11, 0, QStringLiteral("ShopNo"));
        start(central,
              QStringLiteral("SELECT A.City, A.Area, B.ShortName, A.ShopName, A.TopName, C.EmpName,"
                             " C.LicenseNo, C.LiEndDay, C.MobileNum, C.EmpNo, C.ShopNo"
                             " FROM TBL_ShopInfo A, TBL_DanjiInfo B, TBL_Employee C"
                             " WHERE A.GovNo = B.GovNo AND A.GovNo = C.GovNo AND A.DanjiNo = B.DanjiNo"
                             " AND A.DanjiNo = C.DanjiNo AND A.ShopNo = C.ShopNo"
                             " AND IFNULL(C.RetireDay, '') = ''"));
        nameFilter(central, QStringLiteral("C.EmpName"));
        if (licenceChecked())
            central.addSql(QStringLiteral(" AND C.LiEndDay >= DATE_FORMAT(CURDATE(), '%Y%m%d')"));
        central.addSql(QStringLiteral(" ORDER BY CASE WHEN A.GovNo = :GovNo THEN 0 ELSE 1 END, C.EmpName"));
        central.bind(QStringLiteral("GovNo"), gGovNo);
        fill(central);
        break;

    case Lookup::Shop:
        m_columnCount = 16;
        column(1, 50, QStringLiteral("시도"), gvCenter);
        column(2, 80, QStringLiteral("지역"), gvCenter);
        column(3, 100, QStringLiteral("단지명"), gvLeft, gvNormal, GridSample::ComplexName);
        column(4, 200, QStringLiteral("상사명"));
        column(5, 80, QStringLiteral("대표명"), gvCenter);
        column(6, 80, QStringLiteral("상사코드"), gvCenter);
        for (int c = 7; c <= 14; ++c)
            column(c, 0, QString());
        column(15, 50, QString());
        start(gov,
              QStringLiteral("SELECT City, Area, ShortName, ShopName, TopName, ShopNo, GovSubNo, GovSubName,"
                             " DanjiNo, WorkNo, Tel, Zip, ZipAddr, Addr, State FROM V_Shop"
                             " WHERE ShopName LIKE :SeekName"));
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        addShopCondition(gov);
        if (!ssDanjiNo.isEmpty()) {
            gov.addSql(QStringLiteral(" AND DanjiNo = :DanjiNo"));
            gov.bind(QStringLiteral("DanjiNo"), ssDanjiNo);
        }
        if (!ssBranchNo.isEmpty()) {
            gov.addSql(QStringLiteral(" AND GovSubNo = :GovSubNo"));
            gov.bind(QStringLiteral("GovSubNo"), ssBranchNo);
        }
        gov.addSql(QStringLiteral(" ORDER BY CHAR_LENGTH(State), State, Area, DanjiName, ShopName"));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::Emp: {
        m_columnCount = 6;
        column(1, 100, QStringLiteral("사원명"));
        column(2, 100, QStringLiteral("핸드폰"));
        column(3, 80, QStringLiteral("직책"));
        column(4, 80, QStringLiteral("사원번호"), gvCenter);
        column(5, 16, QStringLiteral("EmpNo"));
        QStringList shops = shopNumbers(no);
        if (shops.isEmpty())
            shops << gShopNo;
        QStringList params;
        for (qsizetype i = 0; i < shops.size(); ++i)
            params << QStringLiteral(":Shop%1").arg(i);
        start(gov, QStringLiteral(
                       "SELECT E.EmpName, E.MobileNum, E.Position, E.LicenseNo, E.EmpNo"
                       " FROM TBL_JH_Employee E WHERE E.ShopNo IN (%1) AND IFNULL(E.RetireDay, '') = ''")
                       .arg(params.join(u',')));
        for (qsizetype i = 0; i < shops.size(); ++i)
            gov.bind(QStringLiteral("Shop%1").arg(i), shops.at(i));
        nameFilter(gov, QStringLiteral("E.EmpName"));
        if (!etc.isEmpty()) {
            gov.addSql(QStringLiteral(" AND E.EmpJob LIKE :SeekEtc"));
            gov.bind(QStringLiteral("SeekEtc"), LikeContaining(etc));
        }
        if (licenceChecked()) {
            gov.addSql(QStringLiteral(
                " AND (SELECT L.LiEndDay FROM TBL_JH_LicenseLog L"
                " WHERE L.ShopNo = E.ShopNo AND L.EmpNo = E.EmpNo AND IFNULL(L.LiEndDay, '') <> ''"
                " ORDER BY L.LiEndDay DESC, L.InDate DESC LIMIT 1)"
                " >= DATE_FORMAT(CURDATE(), '%Y%m%d')"));
        }
        gov.addSql(QStringLiteral(" ORDER BY E.EmpName"));
        m_autoPick = true;
        fill(gov);
        break;
    }

    case Lookup::AccCustom:
        m_columnCount = 6;
        column(1, 80, QStringLiteral("상사번호"));
        column(2, 100, QStringLiteral("고객명"));
        column(3, 80, QStringLiteral("대표"));
        column(4, 200, QStringLiteral("우편주소"), gvLeft, gvNormal, GridSample::Address);
        column(5, 80, QStringLiteral("고객번호"));
        start(gov, QStringLiteral(
                       "SELECT ShopNo, CustName, TopName, CONCAT(IFNULL(ZipAddr, ''), ' ', IFNULL(Addr, ''))"
                       " AS Addr, CustNo, Tel FROM TBL_JH_AccCustom"
                       " WHERE UseYN = 'Y' AND CustName LIKE :SeekName ORDER BY CustName"));
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::AccCode:
        m_columnCount = 4;
        column(1, 200, QStringLiteral("계정과목"));
        column(2, 80, QStringLiteral("구분"));
        column(3, 50, QStringLiteral("번호"), gvRight);
        start(gov, QStringLiteral("SELECT AccName, AccGbn, AccNo FROM TBL_JH_AccCode"
                                  " WHERE UseYN = 'Y' AND AccName LIKE :SeekName ORDER BY AccNo"));
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::AccDetail:
        m_columnCount = 6;
        column(1, 120, QStringLiteral("계정과목"));
        column(2, 120, QStringLiteral("구분"));
        column(3, 150, QStringLiteral("번호"), gvRight);
        column(4, 50, QStringLiteral("번호"), gvRight);
        column(5, 50, QStringLiteral("번호"), gvRight);
        start(gov, QStringLiteral("SELECT A.AccName, A.AccDesc, B.DetailName, A.AccNo, B.DetailNo"
                                  " FROM TBL_JH_AccCode A JOIN TBL_JH_AccDetail B ON B.AccNo = A.AccNo"
                                  " WHERE B.UseYN = 'Y'"));
        if (!no.isEmpty()) {
            gov.addSql(QStringLiteral(" AND A.AccNo = :SeekNo"));
            gov.bind(QStringLiteral("SeekNo"), no);
        }
        gov.addSql(QStringLiteral(" AND B.DetailName LIKE :SeekName ORDER BY B.AccNo, B.DetailNo"));
        gov.bind(QStringLiteral("SeekName"), LikeContaining(name));
        m_autoPick = true;
        fill(gov);
        break;

    case Lookup::AccMisu:
        m_columnCount = 7;
        column(0, 10, QString());
        column(1, 20, QStringLiteral("NO"));
        column(2, 20, QStringLiteral("NO"));
        column(3, 100, QStringLiteral("항목"));
        column(4, 100, QStringLiteral("세부항목"));
        column(5, 60, QStringLiteral("처리월"));
        column(6, 60, QStringLiteral("금액"), gvRight, gvInt);
        start(gov, QStringLiteral("SELECT '' AS Blank, AccNo, DetailNo, AccName, DetailName, InMonth,"
                                  " SUM(InAmt) AS MisuAmt FROM V_AccMisu WHERE UseYN = 'Y'"));
        if (!no.isEmpty()) {
            gov.addSql(QStringLiteral(" AND CustNo = :SeekNo"));
            gov.bind(QStringLiteral("SeekNo"), no);
        }
        gov.addSql(QStringLiteral(" GROUP BY AccNo, DetailNo, AccName, DetailName, InMonth"
                                  " HAVING SUM(InAmt) <> 0 ORDER BY AccNo, DetailNo"));
        m_autoPick = true;
        fill(gov, 0);
        break;

    case Lookup::OwnerEmp:
        m_columnCount = 8;
        column(1, 100, QStringLiteral("사원명"));
        column(2, 80, QStringLiteral("직책"));
        column(3, 80, QStringLiteral("생년월일"));
        column(4, 100, QStringLiteral("핸드폰"));
        column(5, 80, QStringLiteral("퇴사일"), gvLeft, gvDate);
        column(6, 120, QStringLiteral("주민번호"), gvLeft, gvJuminNo);
        column(7, 0, QStringLiteral("EmpNo"));
        start(gov, QStringLiteral("SELECT EmpName, Position, BirthDay, MobileNum, RetireDay, JuminNo, EmpNo"
                                  " FROM TBL_JH_Employee WHERE ShopNo = :ShopNo"));
        gov.bind(QStringLiteral("ShopNo"), gShopNo);
        nameFilter(gov, QStringLiteral("EmpName"));
        gov.addSql(QStringLiteral(" ORDER BY EmpName"));
        fill(gov);
        DecryptJuminColumn();
        break;

    case Lookup::SaleEmp:
        m_columnCount = 11;
        column(1, 100, QStringLiteral("사원명"));
        column(2, 80, QStringLiteral("직책"));
        column(3, 80, QStringLiteral("생년월일"));
        column(4, 100, QStringLiteral("핸드폰"));
        column(5, 80, QStringLiteral("퇴사일"), gvLeft, gvDate);
        column(6, 120, QStringLiteral("주민번호"), gvLeft, gvJuminNo);
        column(7, 120, QStringLiteral("상사명"));
        column(8, 80, QStringLiteral("상사번호"), gvRight);
        column(9, 0, QStringLiteral("EmpNo"));
        column(10, 0, QStringLiteral("GovNo"));
        if (etc == u"자상사") {
            start(gov, QStringLiteral(
                           "SELECT A.EmpName, A.Position, A.BirthDay, A.MobileNum, A.RetireDay, A.JuminNo,"
                           " B.ShopName, A.ShopNo, A.EmpNo, A.GovNo"
                           " FROM TBL_JH_Employee A JOIN TBL_JH_ShopInfo B ON B.ShopNo = A.ShopNo"
                           " WHERE A.ShopNo = :ShopNo"));
            gov.bind(QStringLiteral("ShopNo"), gShopNo);
            nameFilter(gov, QStringLiteral("A.EmpName"));
            gov.addSql(QStringLiteral(" ORDER BY A.EmpName"));
            fill(gov);
            DecryptJuminColumn();
        } else {
            start(
                central,
                QStringLiteral(
                    "SELECT * FROM ("
                    "SELECT E.EmpName, E.Position, E.BirthDay, E.MobileNum, E.RetireDay, E.BirthDay AS Jumin,"
                    " S.ShopName, E.ShopNo, E.EmpNo, E.GovNo"
                    " FROM TBL_Employee E JOIN TBL_ShopInfo S ON S.ShopNo = E.ShopNo"
                    " WHERE IFNULL(E.RetireDay, '') = '' AND S.Area <> '경북'"
                    " UNION"
                    " SELECT I.EmpName, I.Position, I.BirthDay, I.MobileNum, I.RetireDay, I.BirthDay AS "
                    "Jumin,"
                    " I.ShopName, I.ShopNo, I.EmpNo, I.GovNo"
                    " FROM TBL_Employee_Imsi I WHERE IFNULL(I.RetireDay, '') = ''"
                    ") U WHERE U.EmpName LIKE :SeekName"
                    " ORDER BY CASE WHEN U.GovNo = :GovNo THEN 0 ELSE 1 END, U.ShopName, U.EmpName"));
            central.bind(QStringLiteral("SeekName"), LikeContaining(name));
            central.bind(QStringLiteral("GovNo"), gGovNo);
            fill(central);
        }
        break;
    }
    ui->SGGrid->setRow(1);
}
