/*
 * Runs a private Xvfb server as a child process and learns its display number through a pipe.
 * startDesk then launches openbox on that display and, over XCB, creates a bottom dock window
 * whose struts shrink the work area openbox announces. startTestScreen points the environment Qt
 * reads at the new display. start must succeed first, since startDesk connects to m_display. The
 * destructor works in reverse: it closes the panel connection, then terminates and reaps the
 * manager and then the server.
 */
#include "support/OwnXServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The atom is created if it does not exist yet (only_if_exists is 0); a missing reply gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The root window's CARDINAL or WINDOW property, as 32-bit values (empty while it is not set).
std::vector<uint32_t> rootProperty(xcb_connection_t *c, xcb_window_t root, xcb_atom_t name)
{
    std::vector<uint32_t> values;
    // Reads up to 64 32-bit words of any type, which covers the window id and the four work-area
    // numbers.
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, name, XCB_ATOM_ANY, 0, 64), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
        // The value length is in bytes, so it is divided by four to count 32-bit words.
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return values;
}

// Waits up to ten seconds for ready() to hold, asking again every 20 ms.
template<typename Ready> bool waitFor(Ready ready)
{
    const QDeadlineTimer deadline(10000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

bool OwnXServer::start(QString *why, const QByteArray &size)
{
    const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is missing (package xvfb)");
        return false;
    }
    // Xvfb writes the display it took to this pipe once it takes clients.
    int ready[2];
    // The dup2 onto descriptor 3 in the child clears close-on-exec for that copy only, so Xvfb
    // receives just the write end as fd 3.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *why = QStringLiteral("no pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, 1);
    posix_spawn_file_actions_adddup2(&actions, devNull, 2);
    // Adds a depth of 24 bits: "1366x768" becomes "1366x768x24".
    const QByteArray screen = size + "x24";
    char *args[] = {const_cast<char *>(xvfb.constData()),
                    const_cast<char *>("-displayfd"),
                    const_cast<char *>("3"),
                    const_cast<char *>("-screen"),
                    const_cast<char *>("0"),
                    const_cast<char *>(screen.constData()),
                    const_cast<char *>("-nolisten"),
                    const_cast<char *>("tcp"),
                    nullptr};
    const int spawned = posix_spawn(&m_pid, args[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so that a read sees end of file if Xvfb exits before
    // writing.
    close(ready[1]);
    close(devNull);
    if (spawned != 0) {
        m_pid = 0;
        close(ready[0]);
        *why = QStringLiteral("Xvfb could not be started");
        return false;
    }
    QByteArray number;
    pollfd p{ready[0], POLLIN, 0};
    // Reads until a newline arrives. Each wait lasts up to 20 s, and a timeout, error or end of
    // file ends the loop. For example, "99\n" gives the display ":99".
    while (!number.endsWith('\n') && poll(&p, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    close(ready[0]);
    // m_pid stays set here, so the destructor still stops a server that never reported.
    if (!number.endsWith('\n')) {
        *why = QStringLiteral("Xvfb did not take clients");
        return false;
    }
    m_display = ':' + number.trimmed();
    return true;
}

bool OwnXServer::startDesk(QString *why, int panelHeight)
{
    const QByteArray openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toLocal8Bit();
    if (openbox.isEmpty()) {
        *why = QStringLiteral("openbox is missing (package openbox)");
        return false;
    }
    // The manager's environment is ours on this display.
    std::vector<QByteArray> env{"DISPLAY=" + m_display};
    // Copies our environment but drops every DISPLAY entry, because ours is put first.
    for (char **e = environ; *e; ++e) {
        if (strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    }
    std::vector<char *> envp;
    // envp points into the byte arrays of env, which live until after the spawn.
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char *args[] = {const_cast<char *>(openbox.constData()), const_cast<char *>("--sm-disable"), nullptr};
    const int spawned = posix_spawn(&m_manager, args[0], &actions, nullptr, args, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_manager = 0;
        *why = QStringLiteral("openbox could not be started");
        return false;
    }
    // m_panel is kept even when the connection has an error, so the destructor still disconnects
    // it.
    m_panel = xcb_connect(m_display.constData(), nullptr);
    if (xcb_connection_has_error(m_panel)) {
        *why = QStringLiteral("no connection to the X server");
        return false;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_panel)).data;
    const xcb_window_t root = screen->root;
    const xcb_atom_t wmCheck = atom(m_panel, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t workArea = atom(m_panel, "_NET_WORKAREA");
    // openbox sets both root properties once it manages the screen, so both being present means it
    // is ready.
    if (!waitFor([&]() {
            return !rootProperty(m_panel, root, wmCheck).empty() &&
                   !rootProperty(m_panel, root, workArea).empty();
        })) {
        *why = QStringLiteral("openbox did not take the screen");
        return false;
    }
    // The panel: a dock window along the bottom edge whose strut reserves its height.
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const xcb_window_t panel = xcb_generate_id(m_panel);
    const uint32_t values[] = {0x3c3f41};
    // The panel sits at y = screen height − panelHeight; for a 1024-pixel screen and 30 that is
    // 994, and it spans the full width.
    xcb_create_window(m_panel, XCB_COPY_FROM_PARENT, panel, root, 0, int16_t(height - panelHeight),
                      uint16_t(width), uint16_t(panelHeight), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t type = atom(m_panel, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = atom(m_panel, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_panel, XCB_PROP_MODE_REPLACE, panel, type, XCB_ATOM_ATOM, 32, 1, &dock);
    // Placed where it asks to be (program-given position and size).
    const uint32_t hints[18] = {1 | 2 | 4 | 8, 0, uint32_t(height - panelHeight), uint32_t(width),
                                uint32_t(panelHeight)};
    xcb_change_property(m_panel, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    // The order is left, right, top, bottom, then start/end pairs. Only bottom = panelHeight is
    // set, and its range runs from x 0 to width − 1, reserving the whole bottom edge.
    const uint32_t strut[12] = {0, 0, 0, uint32_t(panelHeight), 0, 0, 0, 0, 0, 0, 0, uint32_t(width - 1)};
    xcb_change_property(m_panel, XCB_PROP_MODE_REPLACE, panel, atom(m_panel, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // The older strut property takes the first four values of the same array.
    xcb_change_property(m_panel, XCB_PROP_MODE_REPLACE, panel, atom(m_panel, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    // A manager still starting may miss the first map: the panel is mapped again each second.
    int tries = 0;
    if (!waitFor([&]() {
            // The check repeats every 20 ms, so every 50th try, starting with the first, remaps
            // the panel about once a second.
            if (tries++ % 50 == 0) {
                xcb_unmap_window(m_panel, panel);
                xcb_map_window(m_panel, panel);
                xcb_flush(m_panel);
            }
            const std::vector<uint32_t> area = rootProperty(m_panel, root, workArea);
            // area[3] is the height of the first desktop's work area; with a 1024-pixel screen and
            // a 30-pixel panel it must read 994.
            return area.size() >= 4 && int(area[3]) == height - panelHeight;
        })) {
        *why = QStringLiteral("the work area does not leave the panel out");
        return false;
    }
    return true;
}

OwnXServer::~OwnXServer()
{
    // The panel's connection closes first, which removes the panel before its manager goes.
    if (m_panel)
        xcb_disconnect(m_panel);
    if (m_manager) {
        // SIGTERM is followed by waitpid, so no zombie child is left behind.
        kill(m_manager, SIGTERM);
        int status = 0;
        waitpid(m_manager, &status, 0);
    }
    // m_pid is 0 when start was never called or the spawn failed.
    if (!m_pid)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

bool OwnXServer::startTestScreen(QString *why)
{
    // When the variable is unset or empty, nothing starts and the call succeeds, so tests use
    // whatever display exists.
    const QByteArray size = qgetenv("PELMORA_TEST_X_SCREEN");
    if (size.isEmpty())
        return true;
    if (!start(why, size) || !startDesk(why))
        return false;
    // Qt reads both variables when its application object is built, so they reach only one built
    // afterwards.
    qputenv("DISPLAY", display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}
