// A control told by its name, the name on the right.
#include <QWidget>

bool IsPrint(const QWidget *w)
{
    return QLatin1String("BtnPrint") == w->objectName();
}
