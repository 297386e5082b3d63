#pragma once

#include <QStringList>

// The argument lists of the inspection record's two save procedures, in their order, and the
// record sources. Each argument name is also the name of the window control that gives the value
// (exceptions in the window's save).
namespace CarCheckFields {
// CarCheck.SP_CarCheck_Direct_Save, 106 arguments.
const QStringList &DirectSaveParams();
// CarCheck.SP_CarCheck_Invest_Save, 109 arguments (the 107th, InvestEtc, is the memo's text).
const QStringList &InvestSaveParams();
// The amounts of the valuation that the total adds up (HElectricAmt and ToTalAmt are not among them).
const QStringList &TotalAmounts();
// Every amount the valuation stores: those of the total, HElectricAmt and the total itself.
const QStringList &InvestAmounts();
// The source (DirectGbn) of an agency's record by its TableGbn, "2" to "10"; empty for any other.
QString AgencyName(const QString &tableGbn);
// The TableGbn of an agency's source; empty for any other.
QString AgencyTableGbn(const QString &directGbn);
// The CALL text with one named parameter per argument.
QString CallText(const QString &procedure, const QStringList &params);
} // namespace CarCheckFields
