#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// An X server of the caller's own: Xvfb (1280 x 1024 unless told) without a window manager, on a
// display it picks itself; stopped when the object goes.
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
    // ":N" once started.
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = 0;
    QByteArray m_display;
};
