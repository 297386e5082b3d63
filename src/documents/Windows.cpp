#include "documents/Windows.h"

#include "app/UMain.h"

void registerDocumentsWindows() {}
