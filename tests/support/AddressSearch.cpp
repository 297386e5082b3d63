/*
 * Arms a modal callback that, on an address dialog, waits for its grid to reach the row, selects
 * and applies it, then copies the handed-over fields out.
 */
#include "support/AddressSearch.h"

#include "lib/UJuso.h"
#include "widgets/StringGrid.h"

#include <QTest>

ModalHelper PickAddressRow(int row, PickedAddress *picked)
{
    return ModalHelper([row, picked](QWidget *modal) {
        auto *juso = qobject_cast<TFrmJuso *>(modal);
        if (!juso)
            return;
        QTRY_VERIFY(juso->SGGrid()->rowCount() > row);
        juso->SGGrid()->setRow(row);
        juso->BtnApplyClick();
        *picked = {juso->Juso1, juso->Juso2.trimmed(), juso->Juso3, juso->LawCode1};
    });
}
