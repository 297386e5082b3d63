#pragma once

#include "app/ChildForm.h"

#include <QString>

// The items of the dealer ledger's state filter, in their order.
enum class LedgerState
{
    All,
    Register,
    Presented,
    Untransferred,
    Sold,
    Returned
};

// The dealer ledger as the windows below its folder reach it, through the main window
// (TFrmMain::Ledger, TFrmMain::SearchLedger).
class TLedgerForm : public TChildForm
{
    Q_OBJECT

public:
    using TChildForm::TChildForm;

    // The search of one state, as choosing it in the state filter and "조회" run it.
    virtual void SeekState(LedgerState state) = 0;
    // The search again after an action on the selected record (an inspection record sent, its entry
    // closed): that record stays selected where the search still lists it. By default BtnSeekClick.
    virtual void SeekKeepingSelection() { BtnSeekClick(); }
    // The text of a query another window just ran on the ledger's behalf (shown in its Memo1).
    virtual void ShowQueryText(const QString &) {}
};
