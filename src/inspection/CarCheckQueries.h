#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class SqlConnection;

// The statements of the inspection entry window. Every value is bound; database errors pass through
// as SqlError.
namespace CarCheckQueries {

using Values = QHash<QString, QVariant>;

// The inspection records are written by the association account through the CarCheck procedures,
// which check the association and its dealer; the central account only reads them.

// CarCheck.SP_CarCheck_Direct_Save with one value per argument name (a missing one binds NULL).
void SaveDirectRecord(SqlConnection &association, const Values &values);
// CarCheck.SP_CarCheck_Invest_Save, the same way.
void SaveValuation(SqlConnection &association, const Values &values);

// The car record (dealer, ledger number) takes the number and day of its inspection record.
void LinkCarRecord(SqlConnection &association, const QString &shopNo, const QString &baseNo,
                   const QString &carCheckNo, const QString &carCheckDay);

// Whether the record to be valued is stored: a station record by number, dealer and plate; any other
// by number, record key and dealer.
bool RecordStored(SqlConnection &central, bool station, const QString &carCheckNo, const QString &shopNo,
                  const QString &oldCarNo, const QString &baseNo);

// Deletes the stored valuation: a station record's by company, number and dealer; any other by record
// key, number and dealer.
void DeleteValuation(SqlConnection &association, bool station, const QString &companyCode,
                     const QString &baseNo, const QString &carCheckNo, const QString &shopNo);

} // namespace CarCheckQueries
