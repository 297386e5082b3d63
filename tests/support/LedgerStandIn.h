#pragma once

#include "app/LedgerForm.h"

#include <QLabel>
#include <QList>
#include <QStringList>

// Stands in for the dealer ledger in the tests of the windows that reach it (TFrmMain::Ledger,
// SearchLedger): a caption panel PCaption, and what was asked of it. Every search, whatever runs it,
// counts in searches (of all stand-ins; a test sets it to 0 first); a search of a state keeps the state.
class LedgerStandIn : public TLedgerForm
{
public:
    explicit LedgerStandIn(const Dealer &dealer) : TLedgerForm(dealer)
    {
        auto *caption = new QLabel(QStringLiteral("대장"), this);
        caption->setObjectName(QStringLiteral("PCaption"));
    }
    void BtnSeekClick() override { ++searches; }
    void SeekState(LedgerState state) override
    {
        states << state;
        BtnSeekClick();
    }
    void ShowQueryText(const QString &text) override { texts << text; }

    QList<LedgerState> states; // the states searched, in their order
    QStringList texts;         // the query texts handed to it
    static inline int searches = 0;
};
