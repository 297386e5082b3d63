#pragma once

#include "data/SqlQuery.h"

#include <QStringList>
#include <QVariantHash>

// CALL proc(:name, ..., tail) on c, each name bound to its value (a missing one to '').
inline SqlQuery CallByNames(SqlConnection &c, const QString &proc, const QStringList &names,
                            const QVariantHash &values, const QString &tail = {})
{
    QStringList placeholders;
    for (const QString &n : names)
        placeholders << QLatin1Char(':') + n;
    if (!tail.isEmpty())
        placeholders << tail;
    SqlQuery q(&c);
    q.setSql(QStringLiteral("CALL %1(%2)").arg(proc, placeholders.join(QStringLiteral(", "))));
    for (const QString &n : names)
        q.bind(n, values.value(n, QString()));
    q.open();
    return q;
}

// The parameters of SP_JH_JesiNew in call order, as the intake binds them (the result goes to @NewGoodNo).
inline const QStringList kJesiNew = {"BaseNo",        "GovNo",
                                     "ShopNo",        "OldCarNo",
                                     "ShowEmpNo",     "ShowEmpName",
                                     "DemoNo",        "CarKind",
                                     "JesiModelCode", "JesiModelName",
                                     "CarCode",       "CarName",
                                     "ModelCode",     "ModelName",
                                     "GradeCode",     "GradeName",
                                     "YYMM",          "Color",
                                     "FrameNo",       "CheckStartDay",
                                     "CheckEndDay",   "FirstDay",
                                     "SaleGbn",       "SaleCustomerNo",
                                     "SaleName",      "SaleCustomerGbn",
                                     "SaleJumin",     "SaleTel",
                                     "SaleZip",       "SaleZipAddr",
                                     "SaleAddr",      "ShowAmt",
                                     "ExpAmt",        "CarType",
                                     "EnginType",     "Gas",
                                     "AutoGbn",       "Km",
                                     "Numcc",         "BackTax",
                                     "PenalTax",      "Debit",
                                     "DemoYN",        "Credit",
                                     "InsureCompany", "InsureEndDay",
                                     "CarOption",     "CarDetailOption",
                                     "SagoMemo",      "JesiBigo",
                                     "CarCheckNo",    "CarCheckDay",
                                     "Gbn",           "SaleLawCode"};

// The parameters of SP_JH_SaleSaveNew in call order, as the sale window binds them.
inline const QStringList kSaleSaveNew = {"BaseNo",           "GovNo",
                                         "GoodNo",           "BuyCustomerNo",
                                         "BuyName",          "BuyCustomerGbn",
                                         "BuyJumin",         "BuyTel",
                                         "BuyZip",           "BuyZipAddr",
                                         "BuyAddr",          "HostName",
                                         "HostJumin",        "SalepayGbn",
                                         "SaleAmt",          "SaleCommi",
                                         "BuyCommi",         "ManageAmt",
                                         "RegiGbn",          "SpcInfo",
                                         "RegiReason",       "SaleEmpNo",
                                         "SaleEmpName",      "OutSaleInfo",
                                         "OutShopNo",        "OutShopName",
                                         "OutEmpNo",         "OutEmpName",
                                         "TotInsureCompany", "TotInsureStartDay",
                                         "TotInsureEndDay",  "CapitalCompany",
                                         "CapitalAmt",       "CardCompany",
                                         "CardAmt",          "ConDay",
                                         "ConPay",           "MidDay",
                                         "MidPay",           "LastDay",
                                         "LastPay",          "BuyGbn",
                                         "DemoNo",           "ConNo",
                                         "RegiAmt",          "CarCheckNo",
                                         "OwnMoveDay",       "AttachCnt",
                                         "MortgageCnt",      "RegiCommi",
                                         "TaxGbn",           "RegGbn",
                                         "OwnMoveName",      "TotInsureNo",
                                         "BuyLawCode"};
