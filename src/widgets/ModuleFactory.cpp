/*
 * Loads the module with every symbol bound at load and returns its entry point, or null with a
 * warning.
 */
#include "widgets/ModuleFactory.h"

#include <QLibrary>

QFunctionPointer ResolveModuleEntry(const QString &path, const char *entry, const char *what)
{
    QLibrary module(path);
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QFunctionPointer f = module.resolve(entry);
    if (!f)
        qWarning("%s not available: %s", what, qPrintable(module.errorString()));
    return f;
}
