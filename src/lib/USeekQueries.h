#pragma once

#include "lib/GridRoutines.h"

#include <QString>
#include <QStringView>
#include <span>

class SqlQuery;
struct Dealer;
struct TSeekShopCondition;

// What the pick list's edits and fields ask for, and for which dealer.
struct SeekCriteria
{
    QString Name; // SeekName
    QString Etc;  // SeekEtc
    QString No;   // SeekNo
    QString BranchNo;
    QString DanjiNo;
    const TSeekShopCondition &ShopCondition;
    const Dealer &CurrentDealer; // the logged-in dealer
};

// One kind of lookup, named by the dialog's caption.
struct LookupSpec
{
    QStringView Caption;
    int DialogWidth;
    // The grid shows column 0 (the row number unless the lookup lists it) up to the last one listed.
    std::span<const GridColumn> Columns;
    // Writes the statement with its binds into the association (gov) or central query and gives the
    // query it wrote; the fill opens it (unless already open).
    SqlQuery &(*Prepare)(SqlQuery &gov, SqlQuery &central, const SeekCriteria &criteria);
    int StartCol = 1;
    bool AutoPick = false;        // one row found is picked without asking
    bool DecipherJumin = false;   // the JuminNo field is deciphered after the fill
    bool MarkClosedShops = false; // dealers of a closed State are drawn in red
};

// The lookup of the caption; nullptr when none is.
const LookupSpec *FindLookupSpec(QStringView caption);
