#include "webengine/WebEnginePane.h"

#include "webengine/CertificatePolicy.h"

#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
class Page : public QWebEnginePage
{
public:
    Page(WebPane *pane, QObject *parent) : QWebEnginePage(parent), m_pane(pane)
    {
        connect(this, &QWebEnginePage::certificateError, this, &Page::checkCertificate);
    }

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override
    {
        if (!m_pane->isSilent())
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override
    {
        return m_pane->isSilent() ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {}

private:
    void checkCertificate(const QWebEngineCertificateError &error)
    {
        QWebEngineCertificateError e = error;
        if (AcceptEngineCertificateError(e.type(), e.certificateChain(), e.url().host()))
            e.acceptCertificate();
        else
            e.rejectCertificate();
    }
    WebPane *m_pane;
};
} // namespace

WebEnginePane::WebEnginePane(QWidget *parent) : WebPane(parent), m_view(new QWebEngineView(this))
{
    ConfigureEngineTrust();
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setPage(new Page(this, m_view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_navigated)
            emit loadFinished(ok);
    });
    // The view draws through a child it makes on its first load. Made later, once the window is on
    // screen, that child makes Qt recreate the window for GL drawing, and a recreated modal window
    // loses its modality (it takes no input and blocks the windows behind it) and its position.
    // Making the child now lets the window be created for it from the start.
    m_view->load(QUrl(QStringLiteral("about:blank")));
}

void WebEnginePane::navigate(const QUrl &url)
{
    m_navigated = true;
    m_view->load(url);
}
void WebEnginePane::runJavaScript(const QString &script)
{
    m_view->page()->runJavaScript(script);
}
QUrl WebEnginePane::url() const
{
    return m_view->url();
}

void WebEnginePane::install()
{
    WebPane::setFactory([](QWidget *parent) -> WebPane * { return new WebEnginePane(parent); });
}
