#pragma once

#include <QByteArray>

// How the windows and the embedded browser draw, chosen before the application object is made.
// Where OpenGL renders on a GPU, the browser shares the windows' GL contexts (as the web engine asks).
// Where it renders in software (no GPU, or an X server without direct rendering such as Xvfb), loading
// GL (the software rasteriser and its compiler) would come before the first window for nothing: the
// program then starts without GL integration, and the browser draws with its software path.
enum class GlRendering
{
    Shared,   // GL contexts shared with the browser
    Software, // no GL integration (the shared context stays invalid); the browser draws in software
};

// Decides for this process and sets what the decision needs (the application attribute, and for
// software the platform's environment). A QT_XCB_GL_INTEGRATION set by the user decides on its own
// ("none": software). Outside X (another platform) GL stays shared.
// Its connection to the display stays open until ReleaseGlProbe, to be called once the application
// object has connected: an X server that sees its last client go resets itself (Xvfb, or a session
// running only this program), which would hold the application's own connection for a while.
GlRendering ChooseGlRendering();
void ReleaseGlProbe();

// True when OpenGL on the X display renders in software: LIBGL_ALWAYS_SOFTWARE is set, the machine
// has no GPU device, or the display offers no direct rendering (DRI3, DRI2 or the NVIDIA driver's GLX).
// False when the display cannot be opened (the platform then says why).
bool GlRendersInSoftware(const QByteArray &display);
