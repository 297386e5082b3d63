// The name read as the component's property.
#include <QVariant>
#include <QWidget>

QString NameOf(const QWidget *w)
{
    return w->property("Name").toString();
}
