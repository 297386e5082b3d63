#pragma once

#include <QString>

class SqlQuery;

// The register lookups' statements; every value is bound.
namespace WonbuQueries {

// Puts the insert of one register-lookup log row (TBL_JH_WonbuRec, TakeYn 'Y') on query, without binding:
// ShopNo, ProgID, OldCarNo, Vin, EmpNo, IP, Bigo, YYMM, ChkStrDay, ChkEndDay, FirstDay, JesiModelName,
// Color, YY, CarType, EnginType, Persons, Km, SPMNNO.
void AddLookupLog(SqlQuery &query);
// Puts the insert of one detail-lookup log row (TBL_JH_WonbuRecSe) on query, without binding:
// ShopNo, ProgID, OldCarNo, Vin, EmpNo, IP, TakeYn, Bigo, ChkStrDay, ChkEndDay, YY, Km, FirstDay,
// JesiModelName, Color, CarType.
void AddLookupLogSe(SqlQuery &query);
// Puts "CALL SP_JH_WonbuGoDemoMaster1(:GovNo, :ShopNo, :OldCarNo, ...)" on query, without binding.
void AddWonbuToLedgerCall(SqlQuery &query);

// Opens on query the records of any dealer that hold the plate as presented or untransferred
// (association 12: untransferred only while unsold), with the dealer's Area, ShopName and Tel, ShowDay
// and State.
void OpenPresentedCar(SqlQuery &query, const QString &govNo, const QString &carNo);

} // namespace WonbuQueries
