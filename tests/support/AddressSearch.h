#pragma once

#include "support/ModalHelper.h"

#include <QString>

// What the address search hands over to a window.
struct PickedAddress
{
    QString zipAddr; // Juso1
    QString addr;    // Juso2, trimmed
    QString zip;     // Juso3
    QString lawCode; // LawCode1
};

// Arms a helper for the next address search: it waits for the results, takes grid row `row` (1: the first
// address) and applies it, recording in *picked what it hands over. Needs the "juso" stand-in service.
ModalHelper PickAddressRow(int row, PickedAddress *picked);
