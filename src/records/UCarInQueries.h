#pragma once

#include <QString>

class SqlQuery;

// The car entry window's reads and its catalogue learning; every value is bound.
namespace CarInQueries {

// Opens on query the dealer's own customer -1 (the unknown seller of a revived or auction car):
// CustomName, CustomGbn, JuminNo (enciphered), ZipAddr, Zip, Addr, CustomNo, Tel, Hand, EmpNo.
void OpenUnknownSeller(SqlQuery &query, const QString &govNo, const QString &shopNo);

// Opens on query the newest presentation of the plate by any dealer that is still presented (or
// unregistered without a sale): Area, ShopName, Tel, ShowDay, State.
void OpenPresentedDuplicate(SqlQuery &query, const QString &oldCarNo);

// Opens on query the dealer's newest register-only ("원부") record of the plate, all its fields.
void OpenWonbuRecord(SqlQuery &query, const QString &oldCarNo, const QString &shopNo);

// Stores the presented model name in the central catalogue through the association's procedure and
// opens its answer on query: the model's code (column 0) and 1 when this call stored it (column 1).
void LearnJesiModel(SqlQuery &query, const QString &jesiModelName, const QString &carCode,
                    const QString &carName, const QString &carKind, const QString &numcc);

} // namespace CarInQueries
