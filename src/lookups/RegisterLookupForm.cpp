/*
 * Base behaviour shared by the two register-lookup windows. SetUpLookup wires a window's generated
 * controls into this class. The button handlers then send lookups to the subclass's lookUp,
 * printing to the RegisterLookup routines and the portal button to the system browser. SetUpLookup
 * must run after setupUi, since the handlers and the caption layout read the control pointers it
 * stores. The history grid's selected row lives in m_selectedRow: the grid's draw code reads it
 * through a lambda, trackSelectedRow writes it and ClearHistory sets it back to 1. The window's
 * opening day is taken once in SetUpLookup and dates the printed request.
 */
#include "lookups/RegisterLookupForm.h"

#include "data/Context.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/GridRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <utility>

namespace {
// Horizontal spacing in pixels between caption buttons (Gap) and from the caption's edges (Edge).
constexpr int Gap = 4;
constexpr int Edge = 6;
} // namespace

TRegisterLookupForm::TRegisterLookupForm(const Dealer &loggedIn, QWidget *parent,
                                         RegisterLookupReports reports)
    : TChildForm(loggedIn, parent), m_reports(std::move(reports))
{}

void TRegisterLookupForm::SetUpLookup(const RegisterLookupControls &c,
                                      std::initializer_list<QPushButton *> captionButtons,
                                      std::initializer_list<QPushButton *> lookupButtons)
{
    m_grid = c.grid;
    m_vin = c.vin;
    m_caption = c.caption;
    m_exit = c.exit;
    m_bigo = c.remark;
    m_requestPage = c.requestPage;
    m_carNo = c.carNo;
    m_persons = c.persons;
    m_captionButtons = captionButtons;

    m_columns = RegisterLookup::historyColumns();
    RegisterLookup::initLookupPanel(
        m_grid, m_columns, [this]() { return m_selectedRow; }, c.staff);
    // Taken once, so a request printed after midnight still carries the day the window opened.
    m_opened = Clock::today();
    if (dealer().govNo == QLatin1String("11") || dealer().govNo == QLatin1String("99")) {
        for (QPushButton *b : lookupButtons) {
            QPalette pal = b->palette();
            pal.setColor(QPalette::Button, Controls::fromBgr(0x003695F2));
            b->setPalette(pal);
            b->setAutoFillBackground(true);
        }
    }
    m_vin->setColor(Controls::markerColor2());
    m_vin->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhLatinOnly);

    const auto clicked = [this](QPushButton *button, void (TRegisterLookupForm::*handler)()) {
        ConnectAction(button, &QPushButton::clicked, this, handler);
    };
    clicked(c.seek, &TRegisterLookupForm::BtnSeekClick);
    clicked(c.seekByVin, &TRegisterLookupForm::BtnSeek1Click);
    clicked(c.newLookup, &TRegisterLookupForm::BtnNewClick);
    clicked(c.exit, &TRegisterLookupForm::BtnExitClick);
    clicked(c.print, &TRegisterLookupForm::BtnPrintClick);
    clicked(c.requestPrint, &TRegisterLookupForm::BtnChungPrintClick);
    clicked(c.portal, &TRegisterLookupForm::PortalGoClick);
    clicked(c.remarkCancel, &TRegisterLookupForm::BigoCancelClick);
    // Only the second page (index 1) is the request page; its entries are refilled each time it
    // becomes current, not just the first time.
    ConnectAction(c.pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            RegisterLookup::enterRequestPage(m_requestPage, dealer());
    });
    ConnectAction(m_caption, &::CaptionPanel::resized, this, &TRegisterLookupForm::PCaptionResize);
    RegisterLookup::trackSelectedRow(this, m_grid, &m_selectedRow);
    // Lays the buttons out once now instead of waiting for the first resized signal.
    PCaptionResize();
}

void TRegisterLookupForm::PCaptionResize()
{
    // Buttons flow left to right from Edge with Gap between them: widths 80 and 90 put them at x 6
    // and 90. The exit button sits Edge from the right, so in a 600-wide caption a 70-wide exit
    // goes to 524. Vertical positions are kept.
    int x = Edge;
    for (QPushButton *b : std::as_const(m_captionButtons)) {
        b->move(x, b->y());
        x += b->width() + Gap;
    }
    m_exit->move(m_caption->width() - Edge - m_exit->width(), m_exit->y());
}

void TRegisterLookupForm::LookUpVin(const QString &vin)
{
    // The VIN is placed first because the VIN lookup works from that field.
    m_vin->setText(vin);
    BtnSeek1Click();
}

void TRegisterLookupForm::BtnSeekClick()
{
    lookUp(false);
}

void TRegisterLookupForm::BtnSeek1Click()
{
    lookUp(true);
}

void TRegisterLookupForm::ClearHistory()
{
    ClearGridToOneRow(m_grid);
    // Resets the tracked selection as well, so the draw code and handlers do not keep pointing at
    // a row that is gone.
    m_selectedRow = 1;
}

void TRegisterLookupForm::BtnNewClick()
{
    ClearFormInputs(this, 100, 300);
    ClearHistory();
}

void TRegisterLookupForm::BtnExitClick()
{
    close();
}

void TRegisterLookupForm::BtnPrintClick()
{
    // m_persons may be null, and then no control's "0" is blanked; the print's result is not used
    // here.
    RegisterLookup::printReference(this, dealer(), m_carNo, m_reports.reference, m_grid, &m_reportName,
                                   m_persons);
}

void TRegisterLookupForm::BtnChungPrintClick()
{
    RegisterLookup::printRequest(this, m_reports.request, m_opened, m_reports.requestPrinterButton,
                                 &m_reportName);
}

void TRegisterLookupForm::BigoCancelClick()
{
    m_bigo->clear();
    m_bigo->setFocus();
}

void TRegisterLookupForm::PortalGoClick()
{
    // The portal opens in the system browser; its window is the browser's to place.
    const QString url = AppConfig::value(QStringLiteral("hosts"), m_reports.portalKey).trimmed();
    // An empty or blank setting shows a message naming the config section and key instead of
    // opening an empty address.
    if (url.isEmpty()) {
        StyledShowMessage(RegisterLookup::notConfiguredMessage(QStringLiteral("pelmora.conf [hosts] ") +
                                                               m_reports.portalKey),
                          4);
        return;
    }
    Desktop::openUrl(QUrl(url));
}
