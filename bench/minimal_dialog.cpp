// The yardstick of bench_startup: a Qt program that only shows one empty modal dialog. Prints the
// wall-clock microsecond at which the dialog became the active modal window, found as bench_startup
// finds the login dialog.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("MinimalDialog"));
    long long shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (QApplication::activeModalWidget() != &dialog || shown)
            return;
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        shown = (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
        dialog.done(0);
    });
    poll.start(1);
    dialog.exec();
    printf("%lld\n", shown);
    return shown ? 0 : 3;
}
