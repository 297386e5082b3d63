#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SqlQuery;
struct Dealer;
struct DocumentRecord;

// The statements of the ledger's prints; every value is bound.
namespace LedgerPrintQueries {

// The association's confirmation of a search list: stamp and chairman line of its document row
// (GovSubNo 1); both empty when it has no row.
struct DocInfo
{
    QByteArray stamp;
    QString chairMan;
};
DocInfo ReadDocInfo(SqlQuery &query, const QString &govNo);

// One display card's car of the dealer by presentation number, with the phone
// of its employee (ShowEmpNo, 1 when empty or 0; a missing employee leaves the phone empty). Empty when there
// is no such car. The association-16 card also reads CarKind and DemoAmt.
DocumentRecord ReadDisplayCardCar(SqlQuery &query, const Dealer &dealer, const QString &goodNo, bool usCard);

} // namespace LedgerPrintQueries
