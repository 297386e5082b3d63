// The entry of the embedded browser's module: the program loads the module (and with it the web
// engine's libraries) only when it first builds a web pane.
#include "webengine/WebEnginePane.h"

extern "C" Q_DECL_EXPORT WebPane *pelmoraCreateWebPane(QWidget *parent)
{
    return new WebEnginePane(parent);
}
