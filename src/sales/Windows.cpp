#include "sales/Windows.h"

#include "app/UMain.h"

void registerSalesWindows() {}
