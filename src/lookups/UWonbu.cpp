/*
 * Drives the register (원부) lookup window. lookUp checks the balance, the plate or VIN and the
 * staff choice, asks RegisterLookup for a detailed reply and, by its outcome, fills the form
 * through showRecord, logs the attempt and books points. The shown fields then feed the tax price,
 * spec and recall dialogs, and a double click appends a history row to the claim note.
 * WonbuGoJesiClick saves the shown car into the ledger and, for some associations, passes it on as
 * a presented car. Database work runs on DM->QryGov (and QryGov_Tmp), and FrmWonbu points at the
 * live window.
 */
#include "lookups/UWonbu.h"
#include "ui_UWonbu.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/Plates.h"
#include "lookups/UCarRecall.h"
#include "lookups/UCarSpec.h"
#include "lookups/UWonbuQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/UCarIn.h"
#include "records/UCarTaxPrice.h"

TFrmWonbu *FrmWonbu = nullptr;

namespace {

// The whole kilometres of the reply's distance ("12345.6", "12345Km"); 0 when it holds none.
int kmOf(const QString &useKm)
{
    // A decimal part is cut off, not rounded: "12345.6" gives 12345. A text that still fails
    // toInt, such as "1,234Km", gives 0.
    QString kmText = useKm.contains(QLatin1Char('.')) ? useKm.section(QLatin1Char('.'), 0, 0)
                                                      : QString(useKm).remove(QStringLiteral("Km"));
    bool kmOk = false;
    const int km = kmText.trimmed().toInt(&kmOk);
    return kmOk ? km : 0;
}

// The call that adds the looked-up car to the ledger as a register record, its values bound.
void bindLedgerRecord(SqlQuery &q, const Ui::TFrmWonbu &ui, const Dealer &dealer, const QString &carNo)
{
    // ChkDay is "start~end" with dashed days. Once the dashes are removed it reads
    // "YYYYMMDD~YYYYMMDD", so characters 0 to 7 are the start, the '~' sits at 8, and 9 to 16 are
    // the end.
    QString chk = ui.ChkDay->text();
    chk.remove(QLatin1Char('-'));
    QString first = ui.RegiDay->text();
    first.remove(QLatin1Char('-'));
    const int km = kmOf(ui.UseKm->text());
    WonbuQueries::AddWonbuToLedgerCall(q);
    q.bind(QStringLiteral("GovNo"), dealer.govNo);
    q.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    q.bind(QStringLiteral("OldCarNo"), PlateText(carNo));
    q.bind(QStringLiteral("ShowEmpNo"), ui.sEmpNo->text());
    q.bind(QStringLiteral("ShowEmpName"), ui.sEmpName->text());
    q.bind(QStringLiteral("CarKind"), ui.Kind->text());
    q.bind(QStringLiteral("JesiModelName"), ui.JesiModelName->text());
    q.bind(QStringLiteral("Color"), ui.Color->text());
    q.bind(QStringLiteral("FrameNo"), ui.FrameNo->text());
    q.bind(QStringLiteral("CheckStartDay"), chk.mid(0, 8));
    q.bind(QStringLiteral("CheckEndDay"), chk.mid(9, 8));
    q.bind(QStringLiteral("FirstDay"), first);
    q.bind(QStringLiteral("Km"), km);
    q.bind(QStringLiteral("YY"), ui.YY->text());
    q.bind(QStringLiteral("CarType"), ui.CarType->text());
    q.bind(QStringLiteral("EnginType"), ui.EnginType->text());
}

} // namespace

TFrmWonbu::TFrmWonbu(const Dealer &loggedIn, QWidget *parent)
    : TRegisterLookupForm(loggedIn, parent,
                          {QStringLiteral(":/reports/RepWonbu.xml"),
                           QStringLiteral(":/reports/RepChungGuGbn.xml"), false,
                           QStringLiteral("vehicle_portal")}),
      ui(new Ui::TFrmWonbu)
{
    ui->setupUi(this);
    setObjectName(QLatin1String(FormName));
    // The destructor clears this pointer only while it still points at this window.
    FrmWonbu = this;
    FormCreate();

    ConnectAction(ui->WonbuGoJesi, &QPushButton::clicked, this, &TFrmWonbu::WonbuGoJesiClick);
    ConnectAction(ui->PriceSeek, &QPushButton::clicked, this, &TFrmWonbu::PriceSeekClick);
    ConnectAction(ui->BtnSpec, &QPushButton::clicked, this, &TFrmWonbu::BtnSpecClick);
    ConnectAction(ui->BtnRecall, &QPushButton::clicked, this, &TFrmWonbu::BtnRecallClick);
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, [this](int, int row) {
        m_selectedRow = row;
        SGMasterDblClick();
    });
}

TFrmWonbu::~TFrmWonbu()
{
    if (FrmWonbu == this)
        FrmWonbu = nullptr;
}

void TFrmWonbu::FormCreate()
{
    ui->TPager1->setCurrentIndex(0);
    // These hidden widgets carry state rather than show it: the reply code and detail, the point
    // balance, and the staff chosen for the current lookup.
    for (QWidget *w : {static_cast<QWidget *>(ui->PROCESS_IMPRTY_RESN_CODE),
                       static_cast<QWidget *>(ui->NotProcess), static_cast<QWidget *>(ui->TotalPoint),
                       static_cast<QWidget *>(ui->sEmpNo), static_cast<QWidget *>(ui->sEmpName)})
        w->hide();
    ui->WonbuGoJesi->hide();
    static const QStringList pointAssociations = {QStringLiteral("14"), QStringLiteral("55"),
                                                  QStringLiteral("13"), QStringLiteral("10")};
    // The balance label is shown only for associations 14, 55, 13 and 10.
    ui->LPoint->setVisible(pointAssociations.contains(dealer().govNo));
    // Upper-cases the typed VIN in place and keeps the cursor where it was. setText does not emit
    // textEdited, so this does not loop.
    ConnectAction(ui->sFrameNo, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = ui->sFrameNo->cursorPosition();
            ui->sFrameNo->setText(t.toUpper());
            ui->sFrameNo->setCursorPosition(pos);
        }
    });
    RegisterLookupControls controls = RegisterLookupControls::of(ui.get(), ui->ChungGuBigo);
    controls.persons = ui->Persons;
    SetUpLookup(
        controls,
        {ui->BtnSeek, ui->BtnPrint, ui->BtnChungPrint, ui->BtnNew, ui->PriceSeek, ui->BtnSpec, ui->BtnRecall},
        {ui->BtnSeek, ui->BtnSeek1, ui->WonbuGoJesi});
}

// TotalPoint keeps the formatted amount, and lookUp reads it back with amountOf for the balance
// check.
void TFrmWonbu::SetPointBalance(qint64 balance)
{
    const QString shown = RegisterLookup::amountText(balance);
    ui->TotalPoint->setText(shown);
    ui->LPoint->setText(QStringLiteral("[ 잔여포인트 : ") + shown + QStringLiteral(" ]"));
}

void TFrmWonbu::clearResults()
{
    ClearFormInputs(this, 200, 300);
    ClearHistory();
}

// The checks run in a fixed order: balance, plate or VIN, listed staff. Each failure clears the
// results first. The plate-tail check runs after the clear, so a refused tail leaves an empty
// form.
void TFrmWonbu::lookUp(bool byVin)
{
    ui->WonbuGoJesi->hide();
    // Association "10" is charged 100 points per lookup (see bookPoints), so a balance below 100
    // stops the lookup before anything is sent.
    if (dealer().govNo == QLatin1String("10")) {
        const qint64 balance = RegisterLookup::amountOf(ui->TotalPoint->text());
        if (balance < 100) {
            StyledShowMessage(RegisterLookup::balanceMessage(balance), 4);
            clearResults();
            return;
        }
    }
    const QString plate = LookupPanel::plate();
    // A plate lookup needs a plate with at least one digit.
    if (!byVin && (plate.isEmpty() || !ContainsDigit(plate))) {
        StyledShowMessage(RegisterLookup::plateMessage(), 4);
        clearResults();
        LookupPanel::focusPlate();
        return;
    }
    if (byVin && ui->sFrameNo->text().isEmpty()) {
        StyledShowMessage(RegisterLookup::vinMessage(), 4);
        clearResults();
        ui->sFrameNo->setFocus();
        return;
    }
    if (!LookupPanel::empNameListed()) {
        StyledShowMessage(RegisterLookup::staffMessage(), 4);
        LookupPanel::focusEmpName();
        clearResults();
        return;
    }
    clearResults();
    // Plates of 11 and 12 characters get no further check.
    if (!byVin && !RegisterLookup::plateTailOk(plate, true)) {
        StyledShowMessage(RegisterLookup::plateTailMessage(), 4);
        LookupPanel::focusPlate();
        return;
    }
    ui->sEmpNo->setText(LookupPanel::empNo());
    ui->sEmpName->setText(LookupPanel::empName());

    RunAction(this, [&]() {
        const RegisterRelay::Reply reply = RegisterLookup::lookUp(dealer(), RegisterRelay::Kind::Detailed,
                                                                  byVin, plate, ui->sFrameNo->text());
        using RegisterRelay::Outcome;
        // A bad reply only shows the failure, and nothing is logged or booked. Transport and link
        // failures are still logged and booked before their message.
        switch (reply.outcome) {
        case Outcome::BadReply:
            RegisterLookup::showFailure(reply);
            return;
        case Outcome::Transport:
            logAttempt(byVin, QStringLiteral("안전공단 통신오류"), {});
            bookPoints();
            RegisterLookup::showFailure(reply);
            return;
        case Outcome::Link:
            logAttempt(byVin, reply.linkDetail, {});
            bookPoints();
            StyledShowMessage(RegisterRelay::linkMessage(reply.linkDetail), 4);
            return;
        default:
            break;
        }
        // The reply code is kept in the hidden field that WonbuGoJesiClick later checks for "00"
        // or "02".
        ui->PROCESS_IMPRTY_RESN_CODE->setText(reply.code);
        switch (reply.outcome) {
        case Outcome::NoResult:
            logAttempt(byVin, reply.detail, {});
            bookPoints();
            StyledShowMessage(RegisterRelay::noResultMessage(reply.detail), 4);
            ui->NotProcess->setText(reply.detail);
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            break;
        case Outcome::Deregistered:
            ui->WonbuGoJesi->show();
            showRecord(reply, false);
            logAttempt(byVin, reply.detail, {{QStringLiteral("YYMM"), ui->YYMM->text()}});
            bookPoints();
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            ui->NotProcess->setText(reply.detail);
            break;
        case Outcome::RegisterFailure:
            logAttempt(byVin, reply.registerFailureRemark(), {});
            bookPoints();
            ui->NotProcess->setText(reply.detail);
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::registerFailureMessage(), 4);
            break;
        case Outcome::Found: {
            ui->WonbuGoJesi->show();
            showRecord(reply, true);
            QString chk = ui->ChkDay->text();
            chk.remove(QLatin1Char('-'));
            // After the dashes are removed, ChkDay splits at '~' into start and end. Without a
            // '~', value(1) gives an empty end day.
            const QStringList days = chk.split(QLatin1Char('~'));
            QString first = ui->RegiDay->text();
            first.remove(QLatin1Char('-'));
            logAttempt(
                byVin, reply.detail,
                {{QStringLiteral("ChkStrDay"), days.value(0)},
                 {QStringLiteral("ChkEndDay"), days.value(1)},
                 {QStringLiteral("FirstDay"), first},
                 {QStringLiteral("JesiModelName"), ui->JesiModelName->text()},
                 {QStringLiteral("Color"), ui->Color->text()},
                 {QStringLiteral("YY"), ui->YY->text()},
                 {QStringLiteral("CarType"), ui->CarType->text()},
                 {QStringLiteral("EnginType"), ui->EnginType->text()},
                 {QStringLiteral("Persons"), ui->Persons->text()},
                 {QStringLiteral("YYMM"), ui->YYMM->text()},
                 {QStringLiteral("Km"), RegisterRelay::countOf(reply.field(QStringLiteral("TRVL_DSTNC")))},
                 {QStringLiteral("SPMNNO"), reply.field(QStringLiteral("SPMNNO"))}});
            bookPoints();
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::foundMessage(), 4);
            // The toll flag is asked separately, using the plate from the reply.
            ui->HipassYN->setText(RegisterRelay::askToll(reply.field(QStringLiteral("VHRNO"))));
            break;
        }
        default:
            break;
        }
    });
}

// found changes three things. UseKm gets a "Km" suffix, AdminArea shows the region name instead of
// the raw code, and only a non-found record copies the VIN into the VIN search box.
void TFrmWonbu::showRecord(const RegisterRelay::Reply &reply, bool found)
{
    auto f = [&reply](const char *name) { return reply.field(QString::fromLatin1(name)); };
    ui->InDate->setText(Clock::today().toString(QStringLiteral("yyyyMMdd")));
    ui->sCarNo->setText(f("VHRNO"));
    ui->CarNo->setText(f("VHRNO"));
    ui->JesiModelName->setText(f("CNM"));
    ui->Kind->setText(f("VHCTY_ASORT_NM"));
    ui->RegiDay->setText(f("FRST_REGIST_DE"));
    const QString last = f("LAST_REGIST_DE");
    // LAST_REGIST_DE "YYYYMMDD" is shown as "YYYY-MM-DD"; the first registration day is shown as
    // received.
    ui->LastRegiDay->setText(last.left(4) + QLatin1Char('-') + last.mid(4, 2) + QLatin1Char('-') +
                             last.mid(6, 2));
    ui->Color->setText(f("COLOR_NM"));
    ui->Attach->setText(f("SEIZR_CO"));
    ui->Mortgage->setText(f("MRTG_CO"));
    ui->FormChange->setText(f("STMD_CO"));
    ui->YY->setText(f("PRYE"));
    ui->UseKm->setText(found ? f("TRVL_DSTNC") + QStringLiteral("Km") : f("TRVL_DSTNC"));
    ui->FrameNo->setText(f("VIN"));
    if (!found)
        ui->sFrameNo->setText(f("VIN"));
    ui->CarType->setText(f("FOM_NM"));
    ui->EnginType->setText(f("MTRS_FOM_NM"));
    ui->Persons->setText(QString::number(RegisterRelay::countOf(f("TKCAR_PSCAP_CO"))));
    ui->OthBoardYN->setText(f("EXTRL_NMPL_ISSU_YN"));
    ui->ShopCar->setText(f("CBU_AT"));
    ui->ReMake->setText(f("RESRECT_AT"));
    ui->ChkDay->setText(f("INSPT_VALID_PD_BGNDE") + QLatin1Char('~') + f("INSPT_VALID_PD_ENDDE"));
    ui->YYMM->setText(f("YBL_MD"));
    ui->AdminArea->setText(found ? RegisterRelay::regionName(f("CTPRVN_CODE")) : f("CTPRVN_CODE"));
    ui->AnDay->setText(f("PRVNTC_NTICE_DE"));
    // NotProcess takes the detail only when the code is not "00".
    if (reply.code != QLatin1String("00"))
        ui->NotProcess->setText(reply.detail);
    ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
    RegisterLookup::fillHistory(ui->SGMaster, reply.history);
    // A new history is filled, so the double-click row starts again at the first data row.
    m_selectedRow = 1;
}

// Every name in extra is bound. A name missing from more gets an empty QVariant, so each outcome
// can pass only the fields it has. A VIN lookup logs the typed VIN as OldCarNo.
void TFrmWonbu::logAttempt(bool byVin, const QString &bigo, const QHash<QString, QVariant> &more)
{
    static const QStringList extra = {QStringLiteral("YYMM"),
                                      QStringLiteral("ChkStrDay"),
                                      QStringLiteral("ChkEndDay"),
                                      QStringLiteral("FirstDay"),
                                      QStringLiteral("JesiModelName"),
                                      QStringLiteral("Color"),
                                      QStringLiteral("YY"),
                                      QStringLiteral("CarType"),
                                      QStringLiteral("EnginType"),
                                      QStringLiteral("Persons"),
                                      QStringLiteral("Km"),
                                      QStringLiteral("SPMNNO")};
    SqlQuery &q = DM->QryGov;
    WonbuQueries::AddLookupLog(q);
    q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
    q.bind(QStringLiteral("ProgID"), gPrgID);
    q.bind(QStringLiteral("OldCarNo"), byVin ? ui->sFrameNo->text() : LookupPanel::plate());
    q.bind(QStringLiteral("Vin"), ui->FrameNo->text());
    q.bind(QStringLiteral("EmpNo"), LookupPanel::empNo());
    q.bind(QStringLiteral("IP"), gOutIP);
    q.bind(QStringLiteral("Bigo"), bigo);
    for (const QString &name : extra)
        q.bind(name, more.value(name));
    q.exec();
    // The shared query is reset after the insert so the next statement on DM->QryGov starts clean.
    q.reset();
}

void TFrmWonbu::bookPoints()
{
    PointBooking booking;
    booking.shopNo = dealer().shopNo;
    booking.amtGbn = QStringLiteral("사용");
    // Only association "10" is charged, 100 points per lookup; the others book a 0-point 원부조회 use.
    booking.point = dealer().govNo == QLatin1String("10") ? QStringLiteral("-100") : QStringLiteral("0");
    booking.prgGbn = QStringLiteral("원부조회");
    booking.inAmt = QStringLiteral("0");
    booking.bigo = ui->FrameNo->text();
    booking.inDay = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    const QString plate = LookupPanel::plate();
    // A VIN lookup has no plate, so the plate shown from the reply is booked instead.
    booking.oldCarNo = plate.isEmpty() ? ui->CarNo->text() : plate;
    const QString balance = BookPoints(DM->QryGov, booking);
    // BookPoints returns the balance after the booking, which updates both the hidden amount and
    // the label.
    SetPointBalance(RegisterLookup::amountOf(balance));
}

void TFrmWonbu::BtnNewClick()
{
    TRegisterLookupForm::BtnNewClick();
    ui->WonbuGoJesi->hide();
}

void TFrmWonbu::SGMasterDblClick()
{
    using namespace RegisterLookup;
    // Needs a shown car and a filled first history row. The row used is the one the double-click
    // handler stored just before this call.
    if (ui->CarNo->text().isEmpty() || ui->SGMaster->cells(HistRegistDay, 1).isEmpty())
        return;
    const int row = m_selectedRow;
    QStringList cells;
    for (int c = HistRegistDay; c <= HistDtls3; ++c)
        cells << ui->SGMaster->cells(c, row);
    // The history cells from HistRegistDay to HistDtls3 are joined with '/' and their spaces
    // removed; the line is followed by a 64-dash separator in the claim note.
    QString line = cells.join(QLatin1Char('/'));
    line.remove(QLatin1Char(' '));
    ui->ChungGuBigo->appendPlainText(line);
    ui->ChungGuBigo->appendPlainText(QString(64, QLatin1Char('-')));
}

void TFrmWonbu::PriceSeekClick()
{
    // The car type is sent when present, otherwise the model name.
    CarTaxPriceRequest request;
    request.carType = ui->CarType->text();
    if (request.carType.isEmpty())
        request.carName = ui->JesiModelName->text();
    // The year comes from the first 4 characters of RegiDay. When YY is not empty, YY is sent as
    // yymm and the year comes from YYMM instead.
    if (!ui->RegiDay->text().isEmpty()) {
        request.yearText = ui->RegiDay->text().left(4);
        request.yymm = ui->YY->text();
        if (!request.yymm.isEmpty())
            request.yearText = ui->YYMM->text().left(4);
    }
    ShowCarTaxPrice(this, request);
}

void TFrmWonbu::BtnSpecClick()
{
    if (ui->FrameNo->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("원부조회후 사양조회 해주세요.."), 4);
        return;
    }
    // Here ChkDay still has its dashes, "YYYY-MM-DD~YYYY-MM-DD", so mid(0, 10) is the start, the
    // '~' is at 10 and mid(11, 10) is the end.
    const QString chk = ui->ChkDay->text();
    // The fields follow CarSpecRequest's order: plate, VIN, model, type, YY as yymm, colour, first
    // registration, distance, then the inspection start and end.
    CarSpecRequest request{
        ui->CarNo->text(), ui->FrameNo->text(), ui->JesiModelName->text(), ui->CarType->text(),
        ui->YY->text(),    ui->Color->text(),   ui->RegiDay->text(),       ui->UseKm->text().trimmed(),
        chk.mid(0, 10),    chk.mid(11, 10)};
    TFrmCarSpec::Run(this, request);
}

void TFrmWonbu::BtnRecallClick()
{
    if (ui->FrameNo->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("원부조회후 리콜내역 조회 해주세요.."), 4);
        return;
    }
    TFrmCarRecall::Run(this, ui->FrameNo->text());
}

void TFrmWonbu::WonbuGoJesiClick()
{
    const QString code = ui->PROCESS_IMPRTY_RESN_CODE->text();
    // Only reply codes "00" and "02" may be saved to the ledger.
    if (code != QLatin1String("00") && code != QLatin1String("02")) {
        StyledShowMessage(QStringLiteral("정상 차량이 아닙니다..\r확인 후 진행해주세요.."), 4);
        return;
    }
    if (LookupPanel::empName().isEmpty()) {
        StyledShowMessage(QStringLiteral("당당사원을 선택해 주세요.."), 4);
        return;
    }
    // The save continues only when the user confirms (mrYes).
    if (DM->MessageDialogOpen(
            QStringLiteral("저장확인"),
            QStringLiteral("<FONT face=\"@굴림체\">대장 원부 상태 저장 하시겠습니까?</FONT>"),
            QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    BusyCursor busy;
    RunAction(
        this,
        [&]() {
            // The reply's plate: CarNo is the request page's editable copy.
            const QString carNo = ui->sCarNo->text();
            SqlQuery &q = DM->QryGov;
            q.reset();
            // A car this shop already holds in state 원부 under the same plate is refused before
            // anything is written.
            q.addSql(
                QStringLiteral("SELECT GoodNo FROM TBL_JH_DemoMaster WHERE OldCarNo = :OldCarNo AND ShopNo = "
                               ":ShopNo AND State = :State"));
            q.bind(QStringLiteral("OldCarNo"), carNo);
            q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
            q.bind(QStringLiteral("State"), QStringLiteral("원부"));
            q.open();
            if (!q.isEmpty()) {
                q.reset();
                // The cursor is restored before every message box in this action.
                busy.restore();
                StyledShowMessage(
                    QStringLiteral(
                        "이미 대장상태 원부에 등록된 차량입니다...\r\r대장관리에서 확인해 보세요.."),
                    4);
                return;
            }
            bindLedgerRecord(q, *ui, dealer(), carNo);
            // Runs the ledger call. Its result stays open on q, because the presented-car check
            // below runs on QryGov_Tmp, and q.first() later reads it.
            q.open();

            // Only associations 16, 12, 10 and 99 are offered the presented-car step; the others
            // stop after the save message.
            static const QStringList presenting = {QStringLiteral("16"), QStringLiteral("12"),
                                                   QStringLiteral("10"), QStringLiteral("99")};
            const QString saved = QStringLiteral("저장 되었습니다. 대장관리에서 확인해 보세요..");
            busy.restore();
            if (!presenting.contains(dealer().govNo)) {
                StyledShowMessage(saved, 4);
                return;
            }
            if (DM->MessageDialogOpen(
                    QStringLiteral("제시확인"),
                    QStringLiteral("<FONT face=\"@굴림체\">상사제시 입력 하시겠습니까?</FONT>"),
                    QStringLiteral("취소"), QStringLiteral("확인")) != mrYes) {
                StyledShowMessage(saved, 4);
                return;
            }
            SqlQuery &t = DM->QryGov_Tmp;
            WonbuQueries::OpenPresentedCar(t, dealer().govNo, carNo);
            // A car already presented stops the hand-over, and the message shows its presentation
            // day at 00:00:00.
            if (!t.isEmpty()) {
                t.first();
                const QString message =
                    PresentedCarMessage(t, MessageDay(ParseDateText(t.str(QStringLiteral("ShowDay")))) +
                                               QStringLiteral(" 00:00:00"));
                t.reset();
                StyledShowMessage(message, 4);
                return;
            }
            t.reset();
            q.first();
            // Hands the ledger call's first row over together with the YYMM shown, then resets the
            // form for the next car through BtnNewClick.
            HandOverWonbuRecord(q, ui->YYMM->text());
            q.reset();
            BtnNewClick();
        },
        QStringLiteral("저장을 실패 하였습니다.잠시 후 다시시도해 보세요.."));
}
