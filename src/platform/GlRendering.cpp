#include "platform/GlRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <xcb/xcb.h>

namespace {
bool hasGpuDevice()
{
    // A DRM device (every Mesa driver), or the NVIDIA driver's own.
    const QStringList dri =
        QDir(QStringLiteral("/dev/dri"))
            .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System);
    return !dri.isEmpty() || QFileInfo::exists(QStringLiteral("/dev/nvidia0"));
}

// The connection of ChooseGlRendering's look at the display, held until the application has its own.
xcb_connection_t *probe = nullptr;

// 1 when the display offers an extension through which GL draws on the GPU, 0 when it offers none,
// -1 when it cannot be opened. keepOpen leaves the connection in probe.
int displayRendersDirectly(const QByteArray &display, bool keepOpen = false)
{
    xcb_connection_t *c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return -1;
    }
    const char *const names[] = {"DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t cookies[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_query_extension(c, uint16_t(std::strlen(names[i])), names[i]);
    bool direct = false;
    for (const xcb_query_extension_cookie_t &cookie : cookies) {
        if (xcb_query_extension_reply_t *reply = xcb_query_extension_reply(c, cookie, nullptr)) {
            direct = direct || reply->present;
            free(reply);
        }
    }
    if (keepOpen) {
        ReleaseGlProbe();
        probe = c;
    } else {
        xcb_disconnect(c);
    }
    return direct ? 1 : 0;
}

bool onX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool rendersInSoftware(const QByteArray &display, bool keepOpen)
{
    if (qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE"))
        return true;
    const int direct = displayRendersDirectly(display, keepOpen);
    if (direct < 0)
        return false;
    return direct == 0 || !hasGpuDevice();
}
} // namespace

bool GlRendersInSoftware(const QByteArray &display)
{
    return rendersInSoftware(display, false);
}

void ReleaseGlProbe()
{
    if (probe)
        xcb_disconnect(probe);
    probe = nullptr;
}

GlRendering ChooseGlRendering()
{
    bool software = false;
    if (onX11()) {
        const QByteArray chosen = qgetenv("QT_XCB_GL_INTEGRATION");
        software = chosen.isEmpty() ? rendersInSoftware(qgetenv("DISPLAY"), true) : chosen == "none";
    }
    // The web engine takes the shared context as given: without GL integration the context is made
    // and stays invalid, and the engine then draws in software.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!software)
        return GlRendering::Shared;
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Without GL the browser's view must draw through the software scene graph: a GL one would make
    // Qt give its window a GL surface it cannot have.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    return GlRendering::Software;
}
