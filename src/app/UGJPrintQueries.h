#pragma once

#include <QString>

class SqlQuery;

// Opens on query the fee statement's rows of dealer shopNo of association govNo: one per account
// customer and month with any amount, oldest month first. Database errors pass through.
void OpenFeeStatementRows(SqlQuery &query, const QString &govNo, const QString &shopNo);
