#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// An X server of the caller's own: Xvfb at 1280 x 1024 without a window manager, on a display it
// picks itself; stopped when the object goes.
class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;
    ~OwnXServer();
    // Starts the server and waits until it takes clients; false with the reason.
    bool start(QString *why);
    // ":N" once started.
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = 0;
    QByteArray m_display;
};
