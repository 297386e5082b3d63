#pragma once

#include "ledger/SaleShopLayout.h"
#include "ledger/USaleShop.h"

// What the ledger window keeps besides its controls and column table.
struct TFrmSaleShop::Private
{
    SaleShopLayout::DateMarks marks;
    bool shown = false;
};
