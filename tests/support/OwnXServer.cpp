#include "support/OwnXServer.h"

#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

bool OwnXServer::start(QString *why, const QByteArray &size)
{
    const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is missing (package xvfb)");
        return false;
    }
    // Xvfb writes the display it took to this pipe once it takes clients.
    int ready[2];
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
    while (!number.endsWith('\n') && poll(&p, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    close(ready[0]);
    if (!number.endsWith('\n')) {
        *why = QStringLiteral("Xvfb did not take clients");
        return false;
    }
    m_display = ':' + number.trimmed();
    return true;
}

OwnXServer::~OwnXServer()
{
    if (!m_pid)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}
