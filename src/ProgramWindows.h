#pragma once

#include "app/AppWindows.h"
#include "documents/Windows.h"
#include "inspection/Windows.h"
#include "ledger/Windows.h"
#include "lookups/Windows.h"
#include "master/Windows.h"
#include "records/Windows.h"
#include "sales/Windows.h"

// Registers the windows of every folder with the main window (each folder registers its own: a static
// registrar would not survive the linker). The program calls it, and so do tests that link every
// window folder.
inline void RegisterProgramWindows()
{
    registerAppWindows();
    registerRecordsWindows();
    registerDocumentsWindows();
    registerInspectionWindows();
    registerLookupsWindows();
    registerSalesWindows();
    registerMasterWindows();
    registerLedgerWindows();
}
