// Controls picked by a list of their names.
#include <QStringList>
#include <QWidget>

bool IsAmount(const QWidget *c, const QStringList &list)
{
    return list.contains(c->objectName());
}
