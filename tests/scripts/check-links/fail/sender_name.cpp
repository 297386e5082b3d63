// One handler for many buttons, told apart by the sender's name.
#include <QObject>

QString ClickedButton(const QObject *window)
{
    return window->sender()->objectName();
}
