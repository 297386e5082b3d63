// What the check lets pass: a function invoked (also wrapped), other properties, the name set or
// tested for emptiness.
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

void Later(QWidget *w)
{
    QMetaObject::invokeMethod(
        w, [w] { w->update(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        w, [w] { w->repaint(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(w, &QWidget::show, Qt::QueuedConnection);
}

int TagOf(QWidget *w)
{
    if (w->objectName().isEmpty())
        w->setObjectName(QStringLiteral("Unnamed"));
    w->setProperty("Name", w->objectName());
    return w->property("Tag").toInt();
}
