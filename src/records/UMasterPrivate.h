#pragma once

#include "lib/GridRoutines.h"
#include "records/UMaster.h"

#include <QString>
#include <array>

class MaskEdit;

// What the car record window's sources share.
namespace MasterWindow {
std::array<TGridValue, TFrmMaster::PlateColumnCount> &plateColumns();
// The number input's text with its dashes, enciphered; nothing typed is sent empty.
QString encipheredNumber(const MaskEdit *jumin);
} // namespace MasterWindow
