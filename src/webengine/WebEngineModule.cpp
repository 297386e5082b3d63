// The entries of the embedded browser's module: the program loads the module (and with it the web
// engine's libraries) while the login shows, or else when it first builds a web pane.
#include "webengine/CertificatePolicy.h"
#include "webengine/WebEnginePane.h"

#include <QWebEngineProfile>

extern "C" Q_DECL_EXPORT WebPane *pelmoraCreateWebPane(QWidget *parent)
{
    return new WebEnginePane(parent);
}

// Starts the engine ahead of the first pane: its profile, and with it the engine's own threads, and the
// certificates the pages are checked against.
extern "C" Q_DECL_EXPORT void pelmoraStartWebEngine()
{
    ConfigureEngineTrust();
    QWebEngineProfile::defaultProfile();
}
