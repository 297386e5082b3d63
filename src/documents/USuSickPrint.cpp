/*
 * Runs the document printing window, in blank mode from CreateBlank or filled from one ledger row
 * from CreateForRecord, and hides or disables boxes by the dealer's association number. A print
 * starts with BtnPrintMouseUp: in record mode it reads the car records into m_record and
 * m_secondRecord, then it may pop up PM or PMYangdo, whose chosen command runs queued afterwards.
 * BtnPrintClick repeats runPass, which walks a fixed table of steps. Each step tests its box and
 * sends a report through emitReport, which previews or prints as RGPrt says. Each document shown
 * here unticks its box once out, a RunStopped or DocumentError ends the run with later boxes still
 * ticked, and a print asked mid-run sets m_runAsked so another pass follows.
 */
#include "documents/USuSickPrint.h"
#include "ui_USuSickPrint.h"

#include "app/LedgerMemo.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/Declarations.h"
#include "documents/DocumentRules.h"
#include "documents/SaleContract.h"
#include "documents/USuSickPrintPrivate.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SettingsKey.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QRadioButton>
#include <algorithm>

// Set by each new window and cleared by its destructor only while it still points to that window,
// so closing an older window leaves a newer one's pointer alone.
TFrmSuSickPrint *FrmSuSickPrint = nullptr;
namespace {

// One chooser for the whole program, shared by every window; while it is empty, popUp falls back
// to QMenu::exec.
TFrmSuSickPrint::MenuChooser &menuChooser()
{
    static TFrmSuSickPrint::MenuChooser chooser;
    return chooser;
}

// Null until the first pop-up stores the cursor there; after that every menu of every window
// appears at that point until ResetMenuPoint clears it.
QPoint &menuPoint()
{
    static QPoint point;
    return point;
}

// A document that could not go out: the run stops, its box and the later ones stay ticked.
struct DocumentError
{
    QString document;
    QString reason;
};
// The run stops after a message already shown.
struct RunStopped
{
};
} // namespace

namespace SuSickPrint {
const QString kYangdo = QStringLiteral("매매계약서");

// Exact comparison against each literal; an empty list gives false.
bool isOneOf(const QString &value, std::initializer_list<const char *> list)
{
    for (const char *item : list)
        if (value == QLatin1String(item))
            return true;
    return false;
}

// An object the report does not have is skipped without error; show only makes the object visible
// and never hides it.
void put(Report &report, const QString &name, const QString &text, bool show)
{
    if (ReportObject *object = report.findObject(name)) {
        object->setText(text);
        if (show)
            object->setVisible(true);
    }
}

// Any other result comes from RunAction. The two exception types of this file end the run with
// false; only DocumentError adds a message naming the document and the reason, because RunStopped
// follows a message already shown.
bool printGuarded(QWidget *owner, const std::function<void()> &print)
{
    try {
        return RunAction(owner, print);
    } catch (const RunStopped &) {
        return false;
    } catch (const DocumentError &e) {
        StyledShowMessage(
            MessageWith(QStringLiteral("%1을(를) 출력하지 못했습니다.\r%2"), {e.document, e.reason}), 4);
        return false;
    }
}
} // namespace SuSickPrint

using namespace SuSickPrint;

// One step of the print run: the box it tests and what it prints in each mode (nullptr: nothing yet).
struct TFrmSuSickPrint::Step
{
    // A pointer to a member of the generated UI class, so the one static step table can reach the
    // box of whichever window runs it, through ui.get()->*box.
    QCheckBox *Ui::TFrmSuSickPrint::*box;
    // Both null: the declaration of the box (printDeclaration).
    void (TFrmSuSickPrint::*record)();
    void (TFrmSuSickPrint::*blank)();
};

TFrmSuSickPrint::TFrmSuSickPrint(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), DealerView(loggedIn), ui(new Ui::TFrmSuSickPrint)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSuSickPrint"));
    FrmSuSickPrint = this;
    ui->PCaption->setMovesWindow(true);

    // FormCreate
    m_today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    // Item 1 sends reports straight to the printer and any other item previews them (emitReport);
    // association 45 always starts on item 1.
    ui->RGPrt->setItemIndex(dealer().govNo == QStringLiteral("45") ? 1 : gPrintMode);
    // The documents this window prints; the boxes of the others stay disabled.
    const QList<const QCheckBox *> built = {
        ui->CBYijeon,   ui->CBRegiSingo,   ui->CBYangdoHang,  ui->CBRegiTaxYN,   ui->CBDaeri,
        ui->CBYangdo,   ui->CBYangdoTxt,   ui->CBIJunYang,    ui->CBUpYang,      ui->CBBuyYang,
        ui->CBSaleYang, ui->CBJesiCfm,     ui->CBDemoUse,     ui->CBWonbuMedo,   ui->CBWonbuMesu,
        ui->CBReturn,   ui->CBAlSunCancel, ui->CBReceiptMesu, ui->CBReceiptMedo, ui->CBCarReceipt,
        ui->TaxCBMedo,  ui->TaxCBMesu,     ui->CBMedoMesu};
    // The declarations' boxes are known by name (Declarations.h).
    for (QCheckBox *b : findChildren<QCheckBox *>())
        if (!built.contains(b) && !DeclarationBoxes().contains(b->objectName()))
            b->setEnabled(false);
    buildMenus();

    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSuSickPrint::BtnExitClick);
    // Any mouse button and Space on the focused button; Enter on it too.
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, &TFrmSuSickPrint::ActivatePrint);
    WindowKeys keys;
    // Enter anywhere in the window runs the same activation as clicking the print button.
    keys.enterRuns = {{ui->BtnPrint, [this]() { ActivatePrint(); }}};
    InstallWindowKeys(this, keys);
    ConnectAction(ui->LYangdo, &Label::clicked, this, &TFrmSuSickPrint::LYangdoClick);
    ConnectAction(ui->CBDaeri, &QCheckBox::clicked, this, &TFrmSuSickPrint::CBDaeriClick);
    ConnectAction(ui->BtnTax, &QPushButton::clicked, this, &TFrmSuSickPrint::BtnTaxClick);
    for (int i = 0; i < ui->RGPtnGbn->count(); ++i)
        ConnectAction(ui->RGPtnGbn->button(i), &QRadioButton::clicked, this, &TFrmSuSickPrint::RGPtnGbnClick);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmSuSickPrint::PCaptionResize);
}

TFrmSuSickPrint::~TFrmSuSickPrint()
{
    if (FrmSuSickPrint == this)
        FrmSuSickPrint = nullptr;
}

void TFrmSuSickPrint::buildMenus()
{
    auto action = [this](QMenu *menu, const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (menu)
            menu->addAction(a);
        return a;
    };
    m_pm = new QMenu(this);
    m_pm->setObjectName(QStringLiteral("PM"));
    N1 = action(m_pm, "N1", QStringLiteral("전   체"));
    N5 = action(m_pm, "N5", QStringLiteral("내   용"));
    N2 = action(m_pm, "N2", QStringLiteral("대   전"));
    N2->setVisible(false);
    m_n5Menu = new QMenu(this);
    m_n5Menu->setObjectName(QStringLiteral("N5Menu"));
    N7 = action(nullptr, "N7", QStringLiteral("공  통"));
    N8 = action(nullptr, "N8", QStringLiteral("대  전"));

    m_pmYangdo = new QMenu(this);
    m_pmYangdo->setObjectName(QStringLiteral("PMYangdo"));
    MenuItem1 = action(m_pmYangdo, "MenuItem1", QStringLiteral("전  체"));
    N3 = action(m_pmYangdo, "N3", QStringLiteral("내  용"));
    N4 = m_pmYangdo->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    MenuItem2 = action(m_pmYangdo, "MenuItem2", QStringLiteral("신양식전체"));
    N6 = action(m_pmYangdo, "N6", QStringLiteral("신양식내용"));
}

// --- openers ---

TFrmSuSickPrint *TFrmSuSickPrint::CreateBlank(QWidget *parent, const Dealer &dealer)
{
    auto *w = new TFrmSuSickPrint(dealer, parent);
    // Hiding CBDaeri is what makes IsRecordMode false for this window.
    w->ui->PDaeri->hide();
    w->ui->PSingo->hide();
    w->ui->RGPtnGbn->hide();
    w->ui->CBDaeri->hide();
    // Only associations 10 and 12 get the memo, which stepYangdoBlank passes into the blank
    // contract while it is visible.
    if (isOneOf(w->dealer().govNo, {"10", "12"})) {
        w->ui->LMemo->show();
        w->ui->Memo->show();
    } else {
        // Left empty, the car group would cover the caption that says what the window prints.
        w->ui->GroupBox1->hide();
    }
    return w;
}

TFrmSuSickPrint *TFrmSuSickPrint::CreateForRecord(QWidget *parent, const Dealer &dealer,
                                                  const QHash<QString, QString> &row)
{
    auto *w = new TFrmSuSickPrint(dealer, parent);
    Ui::TFrmSuSickPrint &u = *w->ui;
    auto cell = [&row](const char *name) { return row.value(QLatin1String(name)).trimmed(); };

    // Contract boxes by association.
    if (isOneOf(w->dealer().govNo, {"10", "12", "31", "45"}) ||
        w->dealer().shopNo == QStringLiteral("809999") ||
        (isOneOf(w->dealer().govNo, {"80", "99", "14"}) && !w->dealer().conNoYN)) {
        u.CBYangdo->hide();
        u.CBYangdoTxt->show();
        u.CBYangdoTxt->setText(QStringLiteral("내용만"));
        // Inside this branch, the typed sale amount stays editable only for 31, 10 and 99;
        // association 99 reaches this branch only when conNoYN is false, and otherwise takes the
        // next branch.
        u.SaleAmt->setReadOnly(!isOneOf(w->dealer().govNo, {"31", "10", "99"}));
    } else if (w->dealer().govNo == QStringLiteral("11") || w->dealer().govNo == QStringLiteral("99")) {
        u.CBYangdoTxt->show();
        u.CBYangdoTxt->setText(QStringLiteral("구양식"));
        u.SaleAmt->setReadOnly(false);
    } else if (isOneOf(w->dealer().govNo, {"14", "80"})) {
        u.CBYangdoTxt->show();
        u.CBYangdoTxt->setText(QStringLiteral("2018신양식"));
    }
    if (isOneOf(w->dealer().govNo, {"12", "31", "10"}))
        u.CBRegiTaxYN->show();

    u.BaseNo->setText(cell("BaseNo"));
    u.GoodNo->setText(cell("GoodNo"));
    u.OldGoodNo->setText(cell("OldGoodNo"));
    u.OldCarNo->setText(cell("OldCarNo"));
    // A car with an old goods number but no sale day yet shows the Old* columns. For example,
    // OldGoodNo "A1" with an empty SaleDay fills ShowDay from OldShowDay and SaleAmt from
    // OldSaleAmt.
    const bool bought = !cell("OldGoodNo").isEmpty() && cell("SaleDay").isEmpty();
    u.ShowDay->setText(cell(bought ? "OldShowDay" : "ShowDay"));
    u.ShowAmt->setText(cell(bought ? "OldShowAmt" : "ShowAmt"));
    u.SaleDay->setText(cell(bought ? "OldSaleDay" : "SaleDay"));
    u.SaleAmt->setText(cell(bought ? "OldSaleAmt" : "SaleAmt"));
    // The new sale's day and amount are kept apart from the shown ones so RGPtnGbnClick can switch
    // between old and new.
    u.NewSaleDay->setText(cell("SaleDay"));
    u.NewSaleAmt->setText(cell("SaleAmt"));
    u.OldSaleAmt->setText(cell("OldSaleAmt"));
    u.JesiModelName->setText(cell("JesiModelName"));
    u.RegGbn->setText(cell("RegGbn"));
    u.SState->setText(cell("State"));
    if (cell("OldGoodNo").isEmpty()) {
        u.RGPtnGbn->hide();
        if (cell("State").left(2) == QStringLiteral("제시"))
            u.GBYangSick1->setEnabled(false);
    } else {
        u.RGPtnGbn->show();
        // The same rule as bought: item 0 (old deal) when there is no sale day yet, item 1 when
        // there is.
        u.RGPtnGbn->setItemIndex(cell("SaleDay").isEmpty() ? 0 : 1);
        u.GBYangSick1->setEnabled(true);
    }
    // Replaces the index the constructor chose, so in record mode the output choice always starts
    // from gPrintMode.
    u.RGPrt->setItemIndex(gPrintMode);
    // Showing CBDaeri is what switches the window into record mode.
    u.CBDaeri->show();
    return w;
}

void OpenSuSickPrintBlank(QWidget *parent, const Dealer &dealer)
{
    // The window is deleted as soon as exec returns; its destructor then clears FrmSuSickPrint.
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(parent, dealer));
    w->exec();
}

void OpenSuSickPrintForRecord(QWidget *parent, const Dealer &dealer, const QHash<QString, QString> &row)
{
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateForRecord(parent, dealer, row));
    w->exec();
}

bool TFrmSuSickPrint::IsRecordMode() const
{
    // Depends on the openers: CreateBlank hides CBDaeri and CreateForRecord shows it.
    return !ui->CBDaeri->isHidden();
}

// --- window handlers ---

void TFrmSuSickPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dynamic property keeps centring and FormShow to the first show, so hiding and reshowing
    // the window does not reset it.
    if (!property("shown").toBool()) {
        setProperty("shown", true);
        if (parentWidget())
            move(parentWidget()->window()->geometry().center() - rect().center());
        FormShow();
    }
}

void TFrmSuSickPrint::FormShow()
{
    // These four copy boxes appear only in record mode, and only for the same associations that
    // stepYangdoBlank allows.
    const bool copies =
        IsRecordMode() && (isOneOf(dealer().govNo, {"55", "12", "10", "31", "45"}) ||
                           (isOneOf(dealer().govNo, {"80", "14", "99"}) && !dealer().conNoYN));
    for (QCheckBox *b : {ui->CBIJunYang, ui->CBUpYang, ui->CBBuyYang, ui->CBSaleYang})
        b->setVisible(copies);
    if (IsRecordMode()) {
        // The agent fields start from the globals that BtnExitClick saved when an earlier
        // record-mode window closed.
        ui->DeriName->setText(gAgentName);
        ui->DeriJuso->setText(gAgentAddr);
        ui->DeriJumin->setText(gAgentJumin);
    } else {
        N5->setVisible(false);
    }
    // Only association 14 gets N2 and the submenu under N5. BtnPrintMouseUp sets N2's visibility
    // again before every pop-up.
    if (dealer().govNo == QStringLiteral("14")) {
        N2->setVisible(true);
        m_n5Menu->addAction(N7);
        m_n5Menu->addAction(N8);
        N5->setMenu(m_n5Menu);
    }
}

void TFrmSuSickPrint::PCaptionResize()
{
    // Right-aligns the three controls with a 6-pixel margin and 4-pixel gaps. For example, a width
    // of 500 and 80-pixel buttons put BtnExit at 414 and BtnPrint at 330; a 60-pixel CBDaeri then
    // goes to 266.
    const int right = ui->PCaption->width() - 6;
    ui->BtnExit->move(right - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnPrint->move(ui->BtnExit->x() - 4 - ui->BtnPrint->width(), ui->BtnPrint->y());
    ui->CBDaeri->move(ui->BtnPrint->x() - 4 - ui->CBDaeri->width(), ui->CBDaeri->y());
}

void TFrmSuSickPrint::BtnExitClick()
{
    if (IsRecordMode()) {
        gAgentName = ui->DeriName->text();
        gAgentAddr = ui->DeriJuso->text();
        gAgentJumin = ui->DeriJumin->text();
    }
    SettingsKey key;
    // The output choice is written only if the settings key already exists; the global gPrintMode
    // below is set in any case.
    if (key.openExisting()) {
        key.writeInteger(QStringLiteral("Prt"), ui->RGPrt->itemIndex());
        key.close();
    }
    // Association 45 keeps item 1 whatever was chosen, matching the constructor.
    gPrintMode = dealer().govNo == QStringLiteral("45") ? 1 : ui->RGPrt->itemIndex();
    accept();
}

void TFrmSuSickPrint::CBDaeriClick()
{
    ui->PDaeri->setVisible(ui->CBDaeri->isChecked());
    if (ui->CBDaeri->isChecked())
        ui->PDaeri->raise();
}

void TFrmSuSickPrint::LYangdoClick()
{
    // The label toggles the box only while the box can be used itself.
    if (!ui->CBYangdo->isHidden() && ui->CBYangdo->isEnabled())
        ui->CBYangdo->setChecked(!ui->CBYangdo->isChecked());
}

void TFrmSuSickPrint::RGPtnGbnClick()
{
    // Nothing changes when the old/new choice is hidden or the row has no new sale to switch to.
    if (ui->RGPtnGbn->isHidden() || ui->NewSaleDay->text().isEmpty())
        return;
    if (ui->RGPtnGbn->itemIndex() == 0) {
        ui->SaleAmt->setText(ui->OldSaleAmt->text());
        // Item 0 restores the old deal's amount and takes its day from ShowDay's saved text.
        ui->SaleDay->setText(ui->ShowDay->savedText().trimmed());
    } else {
        ui->SaleAmt->setText(ui->NewSaleAmt->text());
        ui->SaleDay->setText(ui->NewSaleDay->text());
    }
}

// --- the step before the run, the menus ---

void TFrmSuSickPrint::SetMenuChooser(MenuChooser chooser)
{
    // An empty chooser brings back QMenu::exec in popUp.
    menuChooser() = std::move(chooser);
}

QPoint TFrmSuSickPrint::MenuPoint()
{
    return menuPoint();
}

void TFrmSuSickPrint::ResetMenuPoint()
{
    menuPoint() = QPoint();
}

QList<QCheckBox *> TFrmSuSickPrint::contractBoxes() const
{
    return {ui->CBYangdo, ui->CBYangdoTxt, ui->CBIJunYang, ui->CBUpYang, ui->CBBuyYang, ui->CBSaleYang};
}

void TFrmSuSickPrint::ActivatePrint()
{
    bool menuShown = false;
    // When a menu popped up, the command chosen from it takes over the printing, so no run starts
    // here.
    if (!BtnPrintMouseUp(&menuShown) || menuShown)
        return;
    BtnPrintClick();
}

bool TFrmSuSickPrint::readRecord()
{
    // CBDaeri is left out because it only reveals the agent panel and prints nothing.
    bool anyTicked = false;
    for (const QCheckBox *b : findChildren<QCheckBox *>())
        if (b != ui->CBDaeri && b->isChecked())
            anyTicked = true;
    // These four documents read the second record, which a query of its own fetches.
    const bool second = ui->CBJesiSingo->isChecked() || ui->CBJesiCfm->isChecked() ||
                        ui->CBDemoUse->isChecked() || ui->CBGoodUse->isChecked();
    // Both records are cleared first, so a failed or skipped query never leaves the previous
    // activation's data behind.
    m_record = {};
    m_secondRecord = {};
    // Starts true, so with nothing ticked no query runs and the read counts as successful.
    bool found = true;
    const bool ran = RunAction(this, [&] {
        BusyCursor busy;
        if (ui->CBYijeon->isChecked())
            WriteDocumentLog(DM->QryGov_Tmp, dealer().shopNo);
        const bool ptnShown = !ui->RGPtnGbn->isHidden();
        const int ptnIndex = ui->RGPtnGbn->itemIndex();
        if (anyTicked) {
            SqlQuery &q = DM->QryGov;
            OpenRecordQuery(q, dealer(), ui->BaseNo->text(),
                            RecordGoodNo(ptnShown, ptnIndex, ui->GoodNo->text(), ui->OldGoodNo->text()));
            ShowLedgerQuery(q.sql());
            m_record = DocumentRecord::fromQuery(q);
            found = !m_record.isEmpty();
        }
        // The second query runs only if the first found a record or was not needed; a missing
        // second record also counts as not found.
        if (second && found) {
            SqlQuery &q = DM->QryGov_Tmp;
            OpenSecondRecordQuery(q, dealer(), ui->BaseNo->text(),
                                  SecondRecordGoodNo(ptnShown, ptnIndex, ui->SaleDay->savedText().trimmed(),
                                                     ui->GoodNo->text(), ui->OldGoodNo->text()));
            m_secondRecord = DocumentRecord::fromQuery(q);
            found = !m_secondRecord.isEmpty();
        }
    });
    // When RunAction fails, no message is added here and false is returned.
    if (ran && !found)
        StyledShowMessage(QStringLiteral("출력할 차량정보를 찾을 수 없습니다.\r인쇄하지 않았습니다."), 4);
    return ran && found;
}

bool TFrmSuSickPrint::BtnPrintMouseUp(bool *menuShown)
{
    // Reset first, so the early return on a failed read reports no menu.
    if (menuShown)
        *menuShown = false;
    // Reads the records again on every activation, so the data reflects the row as it is now.
    if (IsRecordMode() && !readRecord())
        return false;
    bool shown = false;
    if (ui->CBYijeon->isChecked() || ui->CBRegiSingo->isChecked()) {
        // N2 is offered only for the application (CBYijeon) and only to associations 14 and 99.
        N2->setVisible(ui->CBYijeon->isChecked() && isOneOf(dealer().govNo, {"14", "99"}));
        popUp(m_pm);
        shown = true;
    }
    // With CBRegiSingo and CBYangdoHang ticked but not CBYijeon, both menus pop up one after the
    // other, and each queues its own command.
    if (!ui->CBYijeon->isChecked() && ui->CBYangdoHang->isChecked()) {
        popUp(m_pmYangdo);
        shown = true;
    }
    if (menuShown)
        *menuShown = shown;
    return true;
}

void TFrmSuSickPrint::popUp(QMenu *menu)
{
    if (menuPoint().isNull())
        menuPoint() = QCursor::pos();
    // A test chooser answers for the menu; otherwise QMenu::exec blocks until the menu closes and
    // returns the chosen action or nullptr.
    QAction *chosen = menuChooser() ? menuChooser()(menu, menuPoint()) : menu->exec(menuPoint());
    // Queued so the command runs from the event loop after the pop-up and the caller have
    // returned, not inside the menu's exec.
    if (chosen)
        QMetaObject::invokeMethod(
            this, [this, chosen] { runCommand(chosen); }, Qt::QueuedConnection);
}

void TFrmSuSickPrint::runCommand(QAction *action)
{
    // N4 is a separator and never reaches here; any action not listed is ignored.
    if (action == N1)
        N1Click();
    else if (action == N2)
        N2Click();
    else if (action == N5)
        N5Click(action);
    else if (action == N7 || action == N8)
        N7Click(action);
    else if (action == MenuItem1 || action == N3)
        MenuItem1Click(action);
    else if (action == MenuItem2 || action == N6)
        MenuItem2Click(action);
}

// --- the print run ---

void TFrmSuSickPrint::BtnPrintClick()
{
    // Steps call BtnPrintClick while m_running is set, so without this guard a run would start
    // inside itself.
    if (m_running) {
        // Asked by a document of this run or by a menu command inside one of its previews: the run
        // goes on and looks at the ticks again once more when it is through.
        m_runAsked = true;
        return;
    }
    m_running = true;
    // Reset for each run, so PMYangdo can pop up once in this run.
    m_yangdoMenuShown = false;
    bool ok = true;
    // Each pass prints only the boxes still ticked. A pass that asked for another runs again, and
    // the loop ends on the first failed pass.
    do {
        m_runAsked = false;
        ok = printGuarded(this, [this] { runPass(); });
    } while (ok && m_runAsked);
    m_running = false;
    m_runAsked = false;
}

void TFrmSuSickPrint::runPass()
{
    // Steps in the order of a record's run; the contract (CBYangdo and its boxes) and the tax invoice (its
    // three boxes) test more than the box named here.
    static const Step steps[] = {
        {&Ui::TFrmSuSickPrint::CBYijeon, &TFrmSuSickPrint::stepYijeon, &TFrmSuSickPrint::stepYijeon},
        {&Ui::TFrmSuSickPrint::CBYangdo, &TFrmSuSickPrint::stepYangdo, &TFrmSuSickPrint::stepYangdoBlank},
        {&Ui::TFrmSuSickPrint::CBRegiSingo, &TFrmSuSickPrint::stepRegiSingo, &TFrmSuSickPrint::stepRegiSingo},
        {&Ui::TFrmSuSickPrint::CBCharge1, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBDCAreaTax, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBGoodUse, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBCharge2, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBMedo, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBPeJaWon, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBGongDong, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBChecKwon, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBJesiSingo, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBAlSun, nullptr, nullptr},
        {&Ui::TFrmSuSickPrint::CBYangdoHang, &TFrmSuSickPrint::stepYangdoHang,
         &TFrmSuSickPrint::stepYangdoHang},
        {&Ui::TFrmSuSickPrint::CBJesiCfm, &TFrmSuSickPrint::stepJesiCfm, &TFrmSuSickPrint::stepJesiCfm},
        {&Ui::TFrmSuSickPrint::CBDemoUse, &TFrmSuSickPrint::stepDemoUse, &TFrmSuSickPrint::stepDemoUse},
        {&Ui::TFrmSuSickPrint::CBWonbuMedo, &TFrmSuSickPrint::stepWonbuMedo, &TFrmSuSickPrint::stepWonbuMedo},
        {&Ui::TFrmSuSickPrint::CBWonbuMesu, &TFrmSuSickPrint::stepWonbuMesu, &TFrmSuSickPrint::stepWonbuMesu},
        {&Ui::TFrmSuSickPrint::CBReturn, &TFrmSuSickPrint::stepReturn, &TFrmSuSickPrint::stepReturn},
        {&Ui::TFrmSuSickPrint::CBAlSunCancel, &TFrmSuSickPrint::stepAlSunCancel,
         &TFrmSuSickPrint::stepAlSunCancel},
        {&Ui::TFrmSuSickPrint::CBReceiptMesu, &TFrmSuSickPrint::stepReceiptMesu,
         &TFrmSuSickPrint::stepReceiptMesu},
        {&Ui::TFrmSuSickPrint::CBReceiptMedo, &TFrmSuSickPrint::stepReceiptMedo,
         &TFrmSuSickPrint::stepReceiptMedo},
        {&Ui::TFrmSuSickPrint::TaxCBMedo, &TFrmSuSickPrint::stepTax, &TFrmSuSickPrint::stepTax},
        {&Ui::TFrmSuSickPrint::CBCarReceipt, &TFrmSuSickPrint::stepCarReceipt,
         &TFrmSuSickPrint::stepCarReceipt},
    };
    // The blank forms run the register, return and receipt steps in an order of their own.
    static const int blankOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 15, 16, 18, 20, 19, 17, 21, 22, 23};
    // Record mode walks the table in its own order; blank mode follows blankOrder.
    const bool record = IsRecordMode();
    auto due = [this, record](const Step &step) {
        // In record mode the contract runs for any of its boxes.
        if (record && step.record == &TFrmSuSickPrint::stepYangdo)
            return std::ranges::any_of(contractBoxes(), [](const QCheckBox *b) { return b->isChecked(); });
        // The tax invoice runs for any of its three boxes.
        if (step.record == &TFrmSuSickPrint::stepTax)
            return ui->TaxCBMedo->isChecked() || ui->TaxCBMesu->isChecked() || ui->CBMedoMesu->isChecked();
        // Otherwise a step is due when its own box is ticked; in blank mode the contract thus
        // waits only on CBYangdo.
        return (ui.get()->*step.box)->isChecked();
    };
    const auto run = [&](const Step &step) {
        if (!due(step))
            return;
        // A step with no handlers prints the declaration that belongs to its box.
        if (!step.record && !step.blank)
            printDeclaration(ui.get()->*step.box);
        else if (auto handler = record ? step.record : step.blank)
            (this->*handler)();
    };
    if (record) {
        for (const Step &step : steps)
            run(step);
    } else {
        // After WonbuMedo (16), the blank order runs Return (18), ReceiptMesu (20), AlSunCancel
        // (19) and WonbuMesu (17), then 21 to 23 as in the table.
        for (const int i : blankOrder)
            run(steps[i]);
    }
}

void TFrmSuSickPrint::stepYijeon()
{
    // Association 14 prints the blank application only from the choice in PM.
    if (!IsRecordMode() && dealer().govNo == QStringLiteral("14"))
        return;
    // Prints the whole form of the first ticked PM box. The call after it only sets m_runAsked,
    // because m_running is set, so the run makes one more pass.
    printFirstOfPM(false);
    BtnPrintClick();
}

void TFrmSuSickPrint::stepRegiSingo()
{
    // Same pattern as stepYijeon: prints through PM's first ticked box and asks for another pass.
    printFirstOfPM(false);
    BtnPrintClick();
}

void TFrmSuSickPrint::stepYangdoHang()
{
    // The form comes from the choice in PMYangdo; the menus of this step show once a run.
    if (m_yangdoMenuShown)
        return;
    m_yangdoMenuShown = true;
    // The call also reads the records again in record mode, and a failed read ends the run; its
    // message has already been shown.
    if (!BtnPrintMouseUp())
        throw RunStopped{};
}

// --- the sale contract ---

void TFrmSuSickPrint::stepYangdo()
{
    // A non-empty refusal stops the whole run before anything prints, and the contract boxes stay
    // ticked.
    const QString refusal = ContractRefusal(m_record, dealer());
    if (!refusal.isEmpty()) {
        StyledShowMessage(refusal, 4);
        throw RunStopped{};
    }
    ContractInputs in;
    in.today = m_today;
    in.yangdo = ui->CBYangdo->isChecked();
    in.yangdoTxt = ui->CBYangdoTxt->isChecked();
    in.typedText = ui->SaleAmt->text().trimmed();
    in.typedValue = GetControlValue(ui->SaleAmt);
    in.noVat = !ui->CBRegiTaxYN->isHidden() && ui->CBRegiTaxYN->isChecked();
    const ContractBranch branch = ContractOutputBranch(dealer());
    // The name may be empty; then nothing prints, but the contract boxes are still unticked below.
    QString name = ContractReportName(in, dealer());
    // The single-copy branch ignores the computed name and picks the 2018 form or the older one by
    // date and dealer.
    if (branch == ContractBranch::SingleCopy)
        name = ContractForm2018(m_today, dealer()) ? QStringLiteral("RepYangdo_2018")
                                                   : QStringLiteral("RepYangdo");
    if (!name.isEmpty()) {
        Report report(Report::resourcePath(name));
        if (name == QLatin1String("RepYangdo_BS"))
            report.setPrinterChangeButton(false);
        if (IsContractOverlay(name)) {
            FillContractOverlay(report, m_record, in, dealer());
            ApplyContractOffsets(report);
            emitReport(report, kYangdo);
        } else {
            FillContractForm(report, m_record, in, dealer());
            // A single copy goes out once; otherwise one copy goes out for each ticked copy box,
            // each with its own title.
            if (branch == ContractBranch::SingleCopy) {
                emitReport(report, kYangdo);
            } else {
                PrepareContractCopies(report, m_record, dealer());
                const QStringList titles =
                    ContractCopyTitles(ui->CBIJunYang->isChecked(), ui->CBUpYang->isChecked(),
                                       ui->CBBuyYang->isChecked(), ui->CBSaleYang->isChecked());
                for (const QString &title : titles) {
                    put(report, QStringLiteral("Title"), title);
                    emitReport(report, kYangdo);
                }
            }
        }
    }
    // Reached only when every output succeeded, because emitReport throws on the first failure and
    // leaves all the contract boxes ticked.
    for (QCheckBox *b : contractBoxes())
        b->setChecked(false);
}

void TFrmSuSickPrint::stepYangdoBlank()
{
    // Other associations print no blank contract; the box stays ticked.
    if (!isOneOf(dealer().govNo, {"55", "12", "10", "31", "45"}) &&
        !(isOneOf(dealer().govNo, {"80", "14", "99"}) && !dealer().conNoYN))
        return;
    Report report(Report::resourcePath(ContractForm2018(m_today, dealer()) ? QStringLiteral("RepYangdo_2018")
                                                                           : QStringLiteral("RepYangdo")));
    // The memo is passed only while it is visible, which CreateBlank allows for associations 10
    // and 12.
    FillBlankContract(report, !ui->Memo->isHidden(), ui->Memo->text(), dealer());
    emitReport(report, kYangdo);
    // Only CBYangdo is unticked here; in blank mode the contract step looks only at that box.
    ui->CBYangdo->setChecked(false);
}

// --- the declarations and powers of attorney ---

void TFrmSuSickPrint::printDeclaration(QCheckBox *box)
{
    // The declarations are known by their boxes' names (Declarations.h).
    const QString name = box->objectName();
    Report report(Report::resourcePath(DeclarationReportName(name, dealer())));
    if (IsRecordMode()) {
        DeclarationInputs in;
        in.today = m_today;
        in.agent = ui->CBDaeri->isChecked();
        in.agentName = ui->DeriName->text();
        in.agentAddr = ui->DeriJuso->text();
        in.agentJumin = ui->DeriJumin->text();
        in.ptnShown = !ui->RGPtnGbn->isHidden();
        in.ptnIndex = ui->RGPtnGbn->itemIndex();
        in.typedText = ui->SaleAmt->text().trimmed();
        in.typedValue = GetControlValue(ui->SaleAmt);
        // Some declarations are filled from the second record that readRecord fetched when one of
        // the four second-record boxes was ticked.
        FillDeclaration(name, report, DeclarationReadsSecondRecord(name) ? m_secondRecord : m_record, in,
                        dealer());
    } else {
        PrepareBlankDeclaration(name, report);
    }
    emitReport(report, DeclarationTitle(name));
    // The box is unticked only after emitReport returns; a failure throws first and the box stays
    // ticked.
    box->setChecked(false);
}

// --- output ---

void TFrmSuSickPrint::emitReport(Report &report, const QString &document)
{
    // The default printer is selected first, whatever the report was set to; emitReportAsSet skips
    // this step.
    report.selectDefaultPrinter();
    QString error;
    // Item 1 prints; any other item opens a preview.
    const bool ok = ui->RGPrt->itemIndex() == 1 ? report.print(this, &error) : report.preview(this, &error);
    if (!ok)
        throw DocumentError{document, error};
}

void TFrmSuSickPrint::emitReportAsSet(Report &report, const QString &document)
{
    QString error;
    // Same output rule as emitReport, without changing the report's printer.
    const bool ok = ui->RGPrt->itemIndex() == 1 ? report.print(this, &error) : report.preview(this, &error);
    if (!ok)
        throw DocumentError{document, error};
}
