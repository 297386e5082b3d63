#include "master/Windows.h"

#include "app/UMain.h"

void registerMasterWindows() {}
