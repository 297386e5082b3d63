#pragma once

#include <QString>

// Names a page or a server suggests for a file the program writes into a folder of its choosing.
namespace FileNames {

// The name without any folder part ("/" or "\"), control characters (NUL ends a name for the system)
// or text-direction marks, without leading ":" (Qt takes ":name" for a resource, not a file of the
// folder), cut to 255 bytes of UTF-8 with its extension kept. Empty when nothing is left of it or
// only "." or "..".
QString plainName(const QString &suggested);

// A document's or list's title as the stem of a file name: a "/" or "\" in it ("재고/폐차/수출 현황")
// becomes "_", the rest as plainName() leaves it. Empty when nothing is left.
QString titleStem(const QString &title);

// True when name is such a name already: plainName() leaves it as it is.
bool isPlain(const QString &name);

} // namespace FileNames
