// What a comment or a string says is no lookup: findChild<QWidget *>("x"), Controls::find(form, "x").
#include <QString>

/* The old code asked w->objectName() == "BtnSeek" and FormOpen("FrmMove"). */
QString Help()
{
    // sender()->objectName() told the buttons apart.
    return QStringLiteral("findChild<QLineEdit *>(\"OldCarNo\") and w->property(\"Name\")");
}
