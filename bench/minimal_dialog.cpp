// The yardstick of bench_startup: a Qt program that only shows one empty modal dialog. Prints the
// wall-clock microsecond at which the dialog became the active modal window and the process's CPU
// microseconds by then, found as bench_startup finds the login dialog. With --until-closed the dialog
// stays until the window system closes it (bench_startup times its mapping on the X display).
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
long long microseconds(clockid_t clock)
{
    timespec ts;
    clock_gettime(clock, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool untilClosed = argc > 1 && std::strcmp(argv[1], "--until-closed") == 0;
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("MinimalDialog"));
    dialog.setWindowTitle(QStringLiteral("MinimalDialog"));
    long long shown = 0, cpu = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (QApplication::activeModalWidget() != &dialog || shown)
            return;
        shown = microseconds(CLOCK_REALTIME);
        cpu = microseconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!untilClosed)
            dialog.done(0);
    });
    poll.start(1);
    dialog.exec();
    printf("%lld %lld\n", shown, cpu);
    return shown ? 0 : 3;
}
