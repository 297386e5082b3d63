#include "webengine/WebEnginePane.h"

#include "platform/ProgramLog.h"
#include "webengine/CertificatePolicy.h"
#include "widgets/WebDownload.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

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

// The engine's own texts (the file button of a page, its messages) in Korean: it reads its language from
// its flags once, as it starts, so this runs before the first view is made.
void SpeakKorean()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang=")) {
        flags += flags.isEmpty() ? "--lang=ko" : " --lang=ko";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

QWebEngineView *NewView(QWidget *parent)
{
    SpeakKorean();
    return new QWebEngineView(parent);
}

// The page shown in place of one that could not be loaded: what happened, in Korean, and a link that
// tries the address again.
QString FailurePage(const QUrl &url, QWebEngineLoadingInfo::ErrorDomain domain)
{
    const QString what =
        domain == QWebEngineLoadingInfo::CertificateErrorDomain
            ? QStringLiteral("이 사이트의 보안 인증서를 확인할 수 없어 페이지를 열지 않았습니다.")
            : QStringLiteral("사이트에 연결할 수 없습니다. 서버가 응답하지 않거나 네트워크가 "
                             "끊겼습니다.");
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\">"
               "<title>페이지를 열 수 없습니다</title></head>"
               "<body style=\"font-family: NanumBarunGothic, NanumGothic, sans-serif; margin: 40px; "
               "color: #333\"><h3>페이지를 열 수 없습니다</h3><p>%1</p><p>주소: %2</p>"
               "<p>네트워크 연결을 확인하고 잠시 후 다시 시도해 주세요. 계속되면 전산 담당자에게 알려 "
               "주세요.</p><p><a id=\"retry\" href=\"%3\">다시 시도</a></p></body></html>")
        .arg(what, url.host().toHtmlEscaped(), url.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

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
    // The file button asks through the pane: the program's own dialog, in Korean, over its window.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &, const QStringList &accepted) override
    {
        return m_pane->chooseFiles(mode == FileSelectOpenMultiple, accepted);
    }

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

WebEnginePane::WebEnginePane(QWidget *parent) : WebPane(parent), m_view(NewView(this))
{
    ConfigureEngineTrust();
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setPage(new Page(this, m_view));
    QWebEngineProfile *profile = m_view->page()->profile();
    profile->setHttpAcceptLanguage(QStringLiteral("ko-KR,ko"));
    // The engine's own error page is in English: a Korean one of ours takes its place.
    m_view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // A load stopped by the next one, or a server's own error page, is no failure to show.
        constexpr int aborted = -3; // net::ERR_ABORTED
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.errorCode() == aborted ||
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            return;
        ProgramLog::write(
            QStringLiteral("web page: %1 not loaded: %2 (%3)")
                .arg(info.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), info.errorString())
                .arg(info.errorCode()));
        // The engine reports the load's end before its failure: the page follows.
        const QUrl url = info.url();
        const QWebEngineLoadingInfo::ErrorDomain domain = info.errorDomain();
        const int load = m_loads;
        QTimer::singleShot(0, this, [this, url, domain, load] {
            if (load != m_loads) // another page was asked for meanwhile
                return;
            m_showingFailure = true;
            m_view->setHtml(FailurePage(url, domain), url);
        });
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_showingFailure) {
            // The failure page's own load.
            m_showingFailure = false;
            return;
        }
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
                    takeDownload(new EngineDownload(request, this));
            });
}

void WebEnginePane::navigate(const QUrl &url)
{
    m_navigated = true;
    ++m_loads;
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
