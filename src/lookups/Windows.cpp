#include "lookups/Windows.h"

#include "app/UMain.h"

void registerLookupsWindows() {}
