#include "inspection/Windows.h"

#include "app/UMain.h"

void registerInspectionWindows() {}
