#include "app/StartPage.h"

#include "app/AppControl.h"
#include "lib/ActionGuard.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "widgets/WebPane.h"

#include <QLayout>
#include <QTimer>
#include <QUrl>

namespace {
// How long the window answers input after the login before the start page's browser is built.
constexpr int kStartPaneDelayMs = 200;
} // namespace

StartPage::StartPage(QWidget *panel) : m_panel(panel) {}

void StartPage::SetShown(bool shown)
{
    m_panel->setVisible(shown);
}

void StartPage::createPane()
{
    if (m_pane)
        return;
    m_pane = WebPane::create(m_panel);
    m_pane->setObjectName(QStringLiteral("WB1"));
    m_panel->layout()->addWidget(m_pane);
    // The handler holds the pane, not the page: the panel's controls may outlive it.
    ConnectAction(m_pane, &WebPane::loadFinished, m_panel, [pane = m_pane](bool ok) {
        if (ok)
            pane->runJavaScript(QStringLiteral("document.body.setAttribute('scroll', 'no');"
                                               "document.body.style.overflow = 'hidden';"));
    });
}

void StartPage::Open(const QString &govNo)
{
    m_govNo = govNo;
    if (!m_pane) {
        if (!m_queued) {
            m_queued = true;
            m_panel->window()->repaint();
            // The page of the association asked last.
            QTimer::singleShot(kStartPaneDelayMs, m_panel, [this]() {
                if (ProgramTerminating())
                    return;
                RunAction(m_panel->window(), [this]() {
                    createPane();
                    Open(m_govNo);
                });
            });
        }
        return;
    }
    m_pane->setSilent(true);
    const QString folder = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("start_page_folder"),
                                            QStringLiteral("main"));
    const QString base = Http::hostUrl(Http::Host::Download, QString(folder + QStringLiteral("/index.html")));
    if (base.isEmpty())
        return;
    QUrl url(base);
    url.setQuery(QStringLiteral("wGovNo=") + govNo);
    m_pane->navigate(url);
}
