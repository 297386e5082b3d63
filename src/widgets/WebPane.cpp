/*
 * Decides which kind of pane create() builds and gives every pane its default handling of file
 * choices and downloads. Two function-local statics hold the factory and the host program, set
 * through setFactory, useModule and useHostProgram; these must be set before the first create() or
 * warmUp() to take effect. create() takes the hosted pane when a host program is set and the
 * platform is xcb, otherwise the factory, otherwise a recording pane. RecordingWebPane only
 * records navigations and scripts and shows the address in a label.
 */
#include "widgets/WebPane.h"

#include "widgets/HostedWebPane.h"
#include "widgets/ModuleFactory.h"
#include "widgets/PageFiles.h"
#include "widgets/WebDownload.h"

#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QVBoxLayout>

namespace {
WebPane::Factory &factory()
{
    // Function-local statics are built on first use, so setting them works whatever the order of
    // static initialisation.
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
    // The lambda builds the recording pane that ModuleFactory falls back to when the module cannot
    // be loaded.
    setFactory(
        ModuleFactory<WebPane>(path, "pelmoraCreateWebPane", "embedded browser",
                               [](QWidget *parent) -> WebPane * { return new RecordingWebPane(parent); }));
}

WebPane *WebPane::create(QWidget *parent)
{
    // Same condition as warmUp, so the host that is warmed is the one the panes later use.
    if (!hostProgram().isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
        return new HostedWebPane(hostProgram(), parent);
    if (factory())
        return factory()(parent);
    return new RecordingWebPane(parent);
}

void WebPane::warmUp()
{
    if (!hostProgram().isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
        WarmWebHost(hostProgram());
}

void WebPane::useHostProgram(const QString &program)
{
    hostProgram() = program;
}

void WebPane::prepareWindow(QWidget *window)
{
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    // Without a valid shared context nothing is added and the window is left as it is.
    if (!shared || !shared->isValid())
        return;
    // A GL child, even hidden, makes Qt create the window for GL drawing.
    auto *surface = new QOpenGLWidget(window);
    surface->setObjectName(QStringLiteral("glSurface"));
    surface->hide();
}

WebPane::WebPane(QWidget *parent) : QWidget(parent) {}

QStringList WebPane::chooseFiles(bool multiple, const QStringList &accepted)
{
    // A chooser set through setFileChooser, as the web host sets one, takes precedence over the
    // program's own dialog.
    return m_fileChooser ? m_fileChooser(multiple, accepted) : PageFiles::choose(this, multiple, accepted);
}

void WebPane::takeDownload(WebDownload *download)
{
    if (m_downloadTaker)
        m_downloadTaker(download);
    else
        WebDownloads::Save(this, download);
}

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

QStringList RecordingWebPane::pressFileButton(bool multiple, const QStringList &accepted)
{
    // Goes through chooseFiles, so a chooser set on the pane is used just as the browser's file
    // button would use it.
    const QStringList files = chooseFiles(multiple, accepted);
    m_lastChoice = files;
    return files;
}

void RecordingWebPane::runJavaScript(const QString &script)
{
    m_scripts.append(script);
}
