#pragma once

#include <QString>

class SqlQuery;

// The calculator's reads of the central price and rate tables; every search text and key is bound.
namespace MoveCalc {

// Opens the car search on query: NewPrice (won), Kind, CarType, CarName, Country, TaxCode. With both
// texts a row matches by type OR by model name without spaces; with the type only by type; with the
// name only by model name without spaces OR by the name as typed in CarName. A type text lists
// CarName, otherwise ModelName as CarName; ordered by that name. Typed "%" and "_" match themselves.
void OpenCarSearch(SqlQuery &query, const QString &carName, const QString &carType);

// The calculator's rate row: the residual rate and both bond rates; zeros without a row.
struct BondRateRow
{
    bool found = false;
    QString remainRate = QStringLiteral("0");
    QString locMoveRate = QStringLiteral("0");
    QString subMoveRate = QStringLiteral("0");
};

// The first TBL_Car_Tax_Rate row of the rate group, kind, use and age (Country only for a private
// "승용"). The statement text is left in *statement (the window keeps it in Memo1).
BondRateRow FindBondRateRow(SqlQuery &query, const QString &kind, const QString &useKind,
                            const QString &taxCode, const QString &country, int age,
                            QString *statement = nullptr);

} // namespace MoveCalc
