#include "records/Windows.h"

#include "app/UMain.h"

void registerRecordsWindows() {}
