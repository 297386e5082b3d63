// A handler called by a name held in a string, the call wrapped over lines.
#include <QByteArray>
#include <QMetaObject>
#include <QWidget>

void RunHandler(QWidget *ledgerWindowThatTheMainWindowOpenedForTheClerkOfTheDealer,
                const QByteArray &nameOfTheHandlerToRun)
{
    QMetaObject::invokeMethod(ledgerWindowThatTheMainWindowOpenedForTheClerkOfTheDealer,
                              nameOfTheHandlerToRun.constData());
}
