#include "webengine/WebEnginePane.h"

#include "webengine/CertificatePolicy.h"
#include "widgets/WebDownload.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// The engine's download request as a WebDownload.
class EngineDownload : public WebDownload
{
public:
    EngineDownload(QWebEngineDownloadRequest *request, QObject *parent)
        : WebDownload(parent), m_request(request)
    {
        connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &WebDownload::progressed);
        connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &WebDownload::progressed);
        connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this] {
            if (m_request->isFinished())
                emit finished();
        });
    }
    QString suggestedFileName() const override { return m_request->suggestedFileName(); }
    QUrl url() const override { return m_request->url(); }
    void accept(const QString &path) override
    {
        const QFileInfo target(path);
        m_request->setDownloadDirectory(target.absolutePath());
        m_request->setDownloadFileName(target.fileName());
        m_request->accept();
    }
    void cancel() override { m_request->cancel(); }
    qint64 receivedBytes() const override { return m_request->receivedBytes(); }
    qint64 totalBytes() const override { return m_request->totalBytes(); }
    State state() const override
    {
        switch (m_request->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
            return State::Requested;
        case QWebEngineDownloadRequest::DownloadInProgress:
            return State::InProgress;
        case QWebEngineDownloadRequest::DownloadCompleted:
            return State::Completed;
        case QWebEngineDownloadRequest::DownloadCancelled:
            return State::Cancelled;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            break;
        }
        return State::Interrupted;
    }
    QString failureText() const override { return m_request->interruptReasonString(); }

private:
    QPointer<QWebEngineDownloadRequest> m_request;
};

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
    // The profile is shared by every page: this pane takes the downloads of its own page. The
    // request must be accepted or cancelled before the signal returns: Save asks at once.
    connect(m_view->page()->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *request) {
                if (request->page() == m_view->page())
                    WebDownloads::Save(this, new EngineDownload(request, this));
            });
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
