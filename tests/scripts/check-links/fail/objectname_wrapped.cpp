// A control told by its name, the comparison on the next line.
#include <QWidget>

bool IsClose(const QWidget *w)
{
    return w->objectName()
        != QLatin1String("BtnClose");
}
