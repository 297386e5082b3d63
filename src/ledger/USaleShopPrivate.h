#pragma once

#include "ledger/SaleShopLayout.h"
#include "ledger/USaleShop.h"

#include <QPoint>

// What the ledger window keeps besides its controls and column table.
struct TFrmSaleShop::Private
{
    SaleShopLayout::DateMarks marks;
    // A header drag: the column it began on, where the press was, whether it moved far enough.
    int dragCol = 0;
    QPoint dragStart;
    bool dragging = false;
    int dropCol = 0;
    bool shown = false;
};
