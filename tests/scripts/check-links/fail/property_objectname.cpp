// The name read through the property system.
#include <QVariant>
#include <QWidget>

bool IsPlate(const QWidget *w)
{
    return w->property("objectName").toString() == QStringLiteral("OldCarNo");
}
