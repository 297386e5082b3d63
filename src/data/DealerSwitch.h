#pragma once

#include "data/Context.h"

class SqlQuery;

// A change of the current dealer (the main window's 상사변경): the context as it was when the change
// began is kept, to be put back when the change is given up or the picked dealer has no profile.
class DealerSwitch
{
public:
    DealerSwitch();

    // Opens on q the profile of the dealer picked meanwhile (SetDealerShopNo), a row of V_Shop with
    // the months and days left of its inspection insurance (AlramMonth, AlramDay), and copies it into
    // the context. False, and the context as it was, when that dealer has no profile. A database error
    // passes with the context as it stands.
    bool Load(SqlQuery &q);
    // Puts the context back as it was when the change began.
    void Undo() const;

private:
    const ContextRollback m_before;
};
