#include "widgets/WebPane.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
WebPane::Factory &factory()
{
    static WebPane::Factory f;
    return f;
}

// The embedded browser's module: loaded on a thread of its own by warmUp, or here when the first pane
// is built before that.
struct Module
{
    QString path;
    QPointer<QThread> loading;
    bool resolved = false;
    bool started = false;
    WebPane *(*create)(QWidget *) = nullptr;
    void (*start)() = nullptr;
};

Module &module()
{
    static Module m;
    return m;
}

void resolveModule()
{
    Module &m = module();
    if (m.resolved)
        return;
    if (m.loading)
        m.loading->wait();
    m.resolved = true;
    QLibrary library(m.path);
    // Every symbol is bound at load: one the program lacks fails here, with the pane below, instead of
    // ending the program at the first call that needs it.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    m.create = reinterpret_cast<WebPane *(*)(QWidget *)>(library.resolve("pelmoraCreateWebPane"));
    m.start = reinterpret_cast<void (*)()>(library.resolve("pelmoraStartWebEngine"));
    if (!m.create)
        qWarning("embedded browser not available: %s", qPrintable(library.errorString()));
}

void startEngine()
{
    Module &m = module();
    resolveModule();
    if (m.started || !m.create)
        return;
    m.started = true;
    if (m.start)
        m.start();
}
} // namespace

void WebPane::setFactory(Factory f)
{
    factory() = std::move(f);
    module().path.clear();
}

void WebPane::useModule(const QString &path)
{
    setFactory([](QWidget *parent) -> WebPane * {
        Module &m = module();
        resolveModule();
        if (!m.create)
            return new RecordingWebPane(parent);
        m.started = true;
        return m.create(parent);
    });
    Module &m = module();
    m = Module{};
    m.path = path;
}

void WebPane::warmUp(QObject *context, std::function<void()> started)
{
    Module &m = module();
    if (m.path.isEmpty() || m.resolved || m.loading)
        return;
    // Loading binds the engine's libraries (a few hundred milliseconds of the loader's work): beside
    // this thread, which goes on answering. The engine itself starts on this thread, once loaded.
    QThread *thread = QThread::create([path = m.path] {
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        library.load();
    });
    m.loading = thread;
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, context, [context, started = std::move(started)] {
        startEngine();
        if (module().create && started)
            QTimer::singleShot(0, context, started);
    });
    thread->start();
}

WebPane *WebPane::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new RecordingWebPane(parent);
}

void WebPane::prepareWindow(QWidget *window)
{
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return;
    // A GL child, even hidden, makes Qt create the window for GL drawing.
    auto *surface = new QOpenGLWidget(window);
    surface->setObjectName(QStringLiteral("glSurface"));
    surface->hide();
}

WebPane::WebPane(QWidget *parent) : QWidget(parent) {}

RecordingWebPane::RecordingWebPane(QWidget *parent) : WebPane(parent), m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("addressLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

void RecordingWebPane::navigate(const QUrl &url)
{
    m_url = url;
    m_navigations.append(url);
    m_label->setText(url.toDisplayString());
}

void RecordingWebPane::runJavaScript(const QString &script)
{
    m_scripts.append(script);
}
