#pragma once

#include <QStringList>

// The argument lists of the inspection record's two save procedures, in their order. Each name is
// also the name of the window control that gives the value (exceptions in the window's save).
namespace CarCheckFields {
// CarCheck.SP_CarCheck_Direct_Save, 106 arguments.
const QStringList &DirectSaveParams();
// CarCheck.SP_CarCheck_Invest_Save, 109 arguments (the 107th, InvestEtc, is the memo's text).
const QStringList &InvestSaveParams();
// The 42 device items of the record and their 42 notes on the valuation page.
const QStringList &DeviceItems();
const QStringList &DeviceNotes();
// The amounts of the valuation that the total adds up (HElectricAmt and ToTalAmt are not among them).
const QStringList &TotalAmounts();
// Every amount the valuation stores.
const QStringList &InvestAmounts();
// The CALL text with one named parameter per argument.
QString CallText(const QString &procedure, const QStringList &params);
} // namespace CarCheckFields
