#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class SqlConnection;
class SqlQuery;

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

// The dealer's car record (ledger number BaseNo) takes the imported record's CarCheckNo and CarCheckDay
// and, where values holds one (not null), FirstDay, FrameNo, EnginType, CheckStartDay and CheckEndDay
// (SP_JH_CarCheckImportSave).
void SaveImportToCarRecord(SqlConnection &association, const QString &shopNo, const Values &values);

// Whether the record to be valued is stored: a station record by number, dealer and plate; any other
// by number, record key and dealer.
bool RecordStored(SqlConnection &central, bool station, const QString &carCheckNo, const QString &shopNo,
                  const QString &oldCarNo, const QString &baseNo);

// Deletes the stored valuation: a station record's by company, number and dealer; any other by record
// key, number and dealer.
void DeleteValuation(SqlConnection &association, bool station, const QString &companyCode,
                     const QString &baseNo, const QString &carCheckNo, const QString &shopNo);

// The ledger's inspection entry opens on query the newest stored record of a car, joined with its
// valuation (fields "B.*, A.*": the record's own last), and gives true when there is one:
// a station record of the number and dealer (association 45: finished inspections only);
bool FindStationRecord(SqlQuery &query, const QString &carCheckNo, const QString &govNo,
                       const QString &shopNo);
// a direct record of the number, record key and dealer;
bool FindDirectRecord(SqlQuery &query, const QString &carCheckNo, const QString &baseNo,
                      const QString &shopNo);
// a 몰던카 record of this number stored for any dealership (associations 11 and 99), with the dealer's
// valuation.
bool FindMoldeonRecord(SqlQuery &query, const QString &carCheckNo, const QString &shopNo);

} // namespace CarCheckQueries
