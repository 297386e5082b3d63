// A handler of another window called by its name.
#include <QMetaObject>
#include <QWidget>

void SearchAgain(QWidget *w)
{
    QMetaObject::invokeMethod(w, "BtnSeekClick");
}
