#include "widgets/WebPane.h"

#include "widgets/HostedWebPane.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>

namespace {
WebPane::Factory &factory()
{
    static WebPane::Factory f;
    return f;
}

QString &hostProgram()
{
    static QString program;
    return program;
}
} // namespace

void WebPane::setFactory(Factory f)
{
    factory() = std::move(f);
}

void WebPane::useModule(const QString &path)
{
    using Create = WebPane *(*)(QWidget *);
    setFactory([path, create = Create(nullptr), tried = false](QWidget *parent) mutable -> WebPane * {
        if (!tried) {
            tried = true;
            QLibrary module(path);
            // Every symbol is bound at load: one the program lacks fails here, with the pane below,
            // instead of ending the program at the first call that needs it.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            create = reinterpret_cast<Create>(module.resolve("pelmoraCreateWebPane"));
            if (!create)
                qWarning("embedded browser not available: %s", qPrintable(module.errorString()));
        }
        if (create)
            return create(parent);
        return new RecordingWebPane(parent);
    });
}

WebPane *WebPane::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new RecordingWebPane(parent);
}

void WebPane::useHostProgram(const QString &program)
{
    hostProgram() = program;
}

WebPane *WebPane::createDetached(QWidget *parent)
{
    if (!hostProgram().isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
        return new HostedWebPane(hostProgram(), parent);
    return create(parent);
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
