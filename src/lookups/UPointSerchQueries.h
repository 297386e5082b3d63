#pragma once

#include <QString>

class SqlQuery;

// The point history window's statement on the lookup log and the point ledger; every value is bound.

// What the point history lists, from the two combos and the search panel.
struct PointHistoryFilter
{
    QString shopNo;
    QString govNo;
    QString amtGbn;
    QString prgGbn;
    QString empNo;
    QString startDay; // "YYYYMMDD" or empty
    QString endDay;
};

enum class PointHistoryQuery
{
    Combined,
    LookupsOnly,
    BookingsOnly
};

// The query the combos choose.
PointHistoryQuery ChoosePointHistoryQuery(const QString &prgGbn, const QString &amtGbn);
// Puts the chosen query with its bound values on query.
void PreparePointHistory(SqlQuery &query, const PointHistoryFilter &filter);
