#pragma once

#include "lib/GridRoutines.h"

#include <QString>
#include <QStringView>
#include <span>

class SqlQuery;
struct TSeekShopCondition;

// What the pick list's edits and fields ask for.
struct SeekCriteria
{
    QString Name; // SeekName
    QString Etc;  // SeekEtc
    QString No;   // SeekNo
    QString BranchNo;
    QString DanjiNo;
    const TSeekShopCondition &ShopCondition;
};

// One column of a lookup's grid; column 0 is the row number unless a lookup lists it.
struct SeekColumn
{
    int Index;
    int Width;
    QStringView Title;
    GridType Align = gvLeft;
    GridType Format = gvNormal;
    QStringView Sample = {};
};

// One kind of lookup, named by the dialog's caption.
struct LookupSpec
{
    QStringView Caption;
    int DialogWidth;
    // The grid shows column 0 up to the last one listed.
    std::span<const SeekColumn> Columns;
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
