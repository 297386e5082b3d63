#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

struct xcb_connection_t;

// An X server of the caller's own: Xvfb (1280 x 1024 unless told) on a display it picks itself, bare or
// as a clerk's desktop (a window manager and a panel); stopped when the object goes.
class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;
    ~OwnXServer();
    // Starts the server with a screen of that size ("1366x768") and waits until it takes clients;
    // false with the reason.
    bool start(QString *why, const QByteArray &size = "1280x1024");
    // Once started: a window manager (openbox) and a panel along the bottom that reserves panelHeight
    // px of the screen; waits until the work area the manager announces leaves the panel out.
    bool startDesk(QString *why, int panelHeight = 30);
    // ":N" once started.
    QByteArray display() const { return m_display; }
    // PELMORA_TEST_X_SCREEN=WxH: a desk (the server, its window manager and panel) with a screen of that
    // size, made the display the test's Qt uses; without it nothing. False with the reason.
    bool startTestScreen(QString *why);

private:
    pid_t m_pid = 0;
    pid_t m_manager = 0;
    xcb_connection_t *m_panel = nullptr; // the panel lives as long as its connection
    QByteArray m_display;
};
