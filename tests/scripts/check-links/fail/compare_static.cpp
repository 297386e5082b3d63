// A control told by its name through the static compare.
#include <QString>
#include <QWidget>

bool IsSearchButton(const QWidget *c)
{
    return QString::compare(c->objectName(), QStringLiteral("BtnSeek"), Qt::CaseInsensitive) == 0;
}
