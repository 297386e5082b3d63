#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// The entry point named entry of the module at path, every symbol of the module bound at load: one the
// program lacks fails here, instead of ending the program at the first call that needs it. Null when
// the module cannot be loaded, which is logged with what the module is for.
QFunctionPointer ResolveModuleEntry(const QString &path, const char *entry, const char *what);

// Builds widgets of type T with the module's entry (T *entry(QWidget *parent)), the module loaded when
// the first widget is asked for; fallback builds them when it cannot be loaded.
template<class T>
std::function<T *(QWidget *)> ModuleFactory(const QString &path, const char *entry, const char *what,
                                            std::function<T *(QWidget *)> fallback)
{
    using Create = T *(*)(QWidget *);
    return [=, create = Create(nullptr), tried = false](QWidget *parent) mutable -> T * {
        if (!tried) {
            tried = true;
            create = reinterpret_cast<Create>(ResolveModuleEntry(path, entry, what));
        }
        return create ? create(parent) : fallback(parent);
    };
}
