// A control of the form found through the kit's lookup by name.
#include "widgets/Control.h"

QWidget *PlateOf(QWidget *form)
{
    return Controls::find(form, QStringLiteral("CarNo"));
}
