/*
 * Runs the simple register lookup. After input checks, it asks the relay for one car by plate or
 * VIN and fills the seizure, mortgage, model-year, history and toll fields on a found answer. It
 * writes one TBL_JH_WonbuRecSe row for each register answer, while transport, bad-reply and link
 * failures are only shown. The constructor sets the global FrmWonbuSe, and the destructor clears
 * it only if it still names this form.
 */
#include "lookups/UWonbuSe.h"
#include "ui_UWonbuSe.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lookups/UWonbuQueries.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

TFrmWonbuSe *FrmWonbuSe = nullptr;

TFrmWonbuSe::TFrmWonbuSe(const Dealer &loggedIn, QWidget *parent)
    : TRegisterLookupForm(loggedIn, parent,
                          {QStringLiteral(":/reports/RepWonbuSe.xml"),
                           QStringLiteral(":/reports/RepChungGuSe.xml"), true,
                           QStringLiteral("vehicle_portal_old")}),
      ui(new Ui::TFrmWonbuSe)
{
    ui->setupUi(this);
    setObjectName(QLatin1String(FormName));
    FrmWonbuSe = this;
    FormCreate();
}

TFrmWonbuSe::~TFrmWonbuSe()
{
    // Clearing only on a match keeps a newer instance that has replaced this one registered.
    if (FrmWonbuSe == this)
        FrmWonbuSe = nullptr;
}

void TFrmWonbuSe::FormCreate()
{
    ui->TPager1->setCurrentIndex(0);
    // For association 12 the model-year label and field are hidden, and the toll pair moves left
    // into their place: the label takes LYY's position and the answer sits right after the label.
    if (dealer().govNo == QLatin1String("12")) {
        ui->LYY->hide();
        ui->YY->hide();
        ui->LHiPass->move(ui->LYY->pos());
        ui->HipassYN->move(ui->LHiPass->x() + ui->LHiPass->width(), ui->LHiPass->y());
    }
    SetUpLookup(RegisterLookupControls::of(ui.get(), ui->ChungBigo),
                {ui->BtnSeek, ui->BtnPrint, ui->BtnChungPrint, ui->BtnNew}, {ui->BtnSeek, ui->BtnSeek1});
}

void TFrmWonbuSe::lookUp(bool byVin)
{
    const QString plate = LookupPanel::plate();
    // Checks run in order: plate or VIN, then staff name. Each failure shows its message, focuses
    // the field and returns before anything is cleared.
    if (!byVin && plate.isEmpty()) {
        StyledShowMessage(RegisterLookup::plateMessage(), 4);
        LookupPanel::focusPlate();
        return;
    }
    if (byVin && ui->sFrameNo->text().isEmpty()) {
        StyledShowMessage(RegisterLookup::vinMessage(), 4);
        ui->sFrameNo->setFocus();
        return;
    }
    if (LookupPanel::empName().isEmpty()) {
        StyledShowMessage(RegisterLookup::staffMessage(), 4);
        LookupPanel::focusEmpName();
        return;
    }
    // Results and history are cleared before the plate-tail check, so a rejected plate still
    // leaves the form emptied.
    ClearFormInputs(this, 200, 300);
    ClearHistory();
    // Plates of 11 and 12 characters get no further check.
    if (!byVin && !RegisterLookup::plateTailOk(plate, false)) {
        StyledShowMessage(RegisterLookup::plateTailMessage(), 4);
        LookupPanel::focusPlate();
        return;
    }
    RunAction(this, [&]() {
        const RegisterRelay::Reply reply =
            RegisterLookup::lookUp(dealer(), RegisterRelay::Kind::Simple, byVin, plate, ui->sFrameNo->text());
        using RegisterRelay::Outcome;
        // Only NoResult, Deregistered, RegisterFailure and Found write a log row; the other
        // outcomes are just shown.
        switch (reply.outcome) {
        case Outcome::BadReply:
        case Outcome::Transport:
            RegisterLookup::showFailure(reply);
            break;
        case Outcome::Link:
            StyledShowMessage(RegisterRelay::linkMessage(reply.linkDetail), 4);
            break;
        case Outcome::NoResult:
            logAnswer(QStringLiteral("N"), reply.detail, {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::noResultMessage(reply.detail), 4);
            break;
        case Outcome::Deregistered:
            logAnswer(QStringLiteral("N"), reply.detail, {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(QStringLiteral("말소된 차량입니다.."), 4);
            break;
        case Outcome::RegisterFailure:
            // The log's Bigo takes registerFailureRemark, while the on-screen reason shows
            // reply.detail.
            logAnswer(QStringLiteral("N"), reply.registerFailureRemark(), {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::registerFailureMessage(), 4);
            break;
        case Outcome::Found: {
            ui->InDate->setText(Clock::today().toString(QStringLiteral("yyyyMMdd")));
            ui->sCarNo->setText(reply.field(QStringLiteral("VHRNO")));
            ui->CarNo->setText(reply.field(QStringLiteral("VHRNO")));
            ui->Attach->setText(reply.field(QStringLiteral("SEIZR_CO")));
            ui->Mortgage->setText(reply.field(QStringLiteral("MRTG_CO")));
            ui->YY->setText(reply.field(QStringLiteral("PRYE")));
            RegisterLookup::fillHistory(ui->SGMaster, reply.history);
            QString begin = reply.field(QStringLiteral("INSPT_VALID_PD_BGNDE"));
            QString end = reply.field(QStringLiteral("INSPT_VALID_PD_ENDDE"));
            // Dashes are stripped so the inspection period is logged as plain digits, e.g.
            // YYYY-MM-DD becomes YYYYMMDD.
            begin.remove(QLatin1Char('-'));
            end.remove(QLatin1Char('-'));
            // FirstDay, JesiModelName, Color and CarType are passed empty.
            logAnswer(
                QStringLiteral("Y"), reply.detail,
                {{QStringLiteral("ChkStrDay"), begin},
                 {QStringLiteral("ChkEndDay"), end},
                 {QStringLiteral("YY"), ui->YY->text()},
                 {QStringLiteral("Km"), RegisterRelay::countOf(reply.field(QStringLiteral("TRVL_DSTNC")))},
                 {QStringLiteral("FirstDay"), QString()},
                 {QStringLiteral("JesiModelName"), QString()},
                 {QStringLiteral("Color"), QString()},
                 {QStringLiteral("CarType"), QString()}});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::foundMessage(), 4);
            // The toll answer is asked last, after logging and the found message, using the plate
            // the register returned.
            ui->HipassYN->setText(RegisterRelay::askToll(reply.field(QStringLiteral("VHRNO"))));
            break;
        }
        }
    });
}

// Binds the common fields, then each of the eight extra names from more. A name absent from more
// binds a default QVariant, which is how refused answers fill those columns.
void TFrmWonbuSe::logAnswer(const QString &takeYn, const QString &bigo, const QHash<QString, QVariant> &more)
{
    static const QStringList extra = {QStringLiteral("ChkStrDay"), QStringLiteral("ChkEndDay"),
                                      QStringLiteral("YY"),        QStringLiteral("Km"),
                                      QStringLiteral("FirstDay"),  QStringLiteral("JesiModelName"),
                                      QStringLiteral("Color"),     QStringLiteral("CarType")};
    SqlQuery &q = DM->QryGov;
    WonbuQueries::AddLookupLogSe(q);
    const QString plate = LookupPanel::plate();
    q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
    q.bind(QStringLiteral("ProgID"), gPrgID);
    // Falls back to CarNo when the plate box is empty, as in a lookup by VIN.
    q.bind(QStringLiteral("OldCarNo"), plate.isEmpty() ? ui->CarNo->text() : plate);
    q.bind(QStringLiteral("Vin"), ui->sFrameNo->text());
    q.bind(QStringLiteral("EmpNo"), LookupPanel::empNo());
    q.bind(QStringLiteral("IP"), gOutIP);
    q.bind(QStringLiteral("TakeYn"), takeYn);
    q.bind(QStringLiteral("Bigo"), bigo);
    for (const QString &name : extra)
        q.bind(name, more.value(name));
    q.exec();
    // Resets the shared DM->QryGov after exec, leaving it for its next user.
    q.reset();
}
