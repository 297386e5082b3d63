// A control told by its name.
#include <QWidget>

bool IsSave(const QWidget *w)
{
    return w->objectName() == QLatin1String("BtnSave");
}
