#include "inspection/Windows.h"

#include "app/UMain.h"

// The inspection windows open from the dealer ledger (its inspection entry), not from a command of
// the main window: nothing to register yet.
void registerInspectionWindows() {}
