/*
 * Helpers for tests that drive the intake and sale stored procedures. CallByNames turns a list of
 * parameter names into a CALL statement, binding each name to its value from a hash. kJesiNew and
 * kSaleSaveNew give those lists in procedure order. AddIntakeDealer writes the shop, employee and
 * own-customer rows a dealer needs, and IntakeValues and SaleValues build the value hashes for one
 * intake and one sale. SaleValues takes the base, good and demo numbers as arguments, so a sale
 * call needs the numbers of an intake that was already made.
 */
#pragma once

#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QStringList>
#include <QVariantHash>

// CALL proc(:name, ..., tail) on c, each name bound to its value (a missing one to '').
inline SqlQuery CallByNames(SqlConnection &c, const QString &proc, const QStringList &names,
                            const QVariantHash &values, const QString &tail = {})
{
    // Placeholders follow the order of names, so each argument lands at the procedure parameter of
    // the same position. A name listed twice gives two placeholders with the same value.
    QStringList placeholders;
    for (const QString &n : names)
        placeholders << QLatin1Char(':') + n;
    // The tail goes in as raw SQL after the bound placeholders and is never bound itself. For
    // example, names {"A","B"} with tail "@X" give "CALL p(:A, :B, @X)", and no names with no tail
    // give "CALL p()".
    if (!tail.isEmpty())
        placeholders << tail;
    SqlQuery q(&c);
    // proc and the tail are spliced into the text unescaped. Only the named values travel as bound
    // parameters.
    q.setSql(QStringLiteral("CALL %1(%2)").arg(proc, placeholders.join(QStringLiteral(", "))));
    // A name missing from values is bound to an empty string, not null. Keys in values that are
    // not listed in names are never bound. Each value keeps its variant type, so an int such as
    // GovNo in IntakeValues is bound as an int.
    for (const QString &n : names)
        q.bind(n, values.value(n, QString()));
    // The query is opened before it is returned, so the caller can read any result rows straight
    // from it.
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
                                         "BuyLawCode",       "ShopNo"};

// A dealer the intake and sale procedures take cars for: its row named name, employee 7 and the
// dealership's own customer row (number -1), written through admin.
inline void AddIntakeDealer(SqlConnection &admin, const QString &gov, const QString &shop,
                            const QString &name)
{
    // All three inserts share one bind set: S is the shop, G the association and N the dealer's
    // name. Each statement uses only the keys it names.
    const QVariantHash binds{{"S", shop}, {"G", gov}, {"N", name}};
    // The shop row gets a fixed complex number and fixed contact and place columns. Only its
    // number, association and name come from the arguments.
    TestDb::exec(admin,
                 QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, DanjiNo, ShopName, Tel, City, "
                                "Area) VALUES (:S, :G, '268', :N, '053-000-0000', '대구', '수성구')"),
                 binds);
    // Employee number 7 matches the ShowEmpNo and SaleEmpNo of "7" in IntakeValues and SaleValues,
    // so intakes and sales built from them name an existing employee of this shop.
    TestDb::exec(admin,
                 QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, MobileNum) "
                                "VALUES (:S, 7, :G, '김사원', '010-7777-0007')"),
                 binds);
    // CustomNo -1 is the dealer's own customer row. SaleValues uses -1 as BuyCustomerNo when the
    // buyer kind is "상사". The JuminNo keeps the same "enc:" prefixed form the value hashes use for
    // their registration numbers.
    TestDb::exec(admin,
                 QStringLiteral("INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, CustomGbn, "
                                "JuminNo, Tel, Zip, ZipAddr, Addr, LawCode, InDate) VALUES (:G, :S, -1, "
                                ":N, '법인', 'enc:123-45-67890', '053-111-2222', '42000', '대구 수성구', "
                                "'1층', '2726010100', NOW())"),
                 binds);
}

// A clerk's intake at dealer shop of association gov: a used car bought from the customer 홍길동 (number 5).
inline QVariantHash IntakeValues(const QString &gov, const QString &shop, const QString &plate,
                                 const QString &frameNo)
{
    // Many names in kJesiNew have no key here, for example BaseNo, DemoNo, ModelName, SaleTel and
    // the sale address fields, so CallByNames binds them as empty strings. GovNo is converted with
    // toInt, which gives 0 for a non-numeric gov; SaleValues passes the same gov as a string
    // instead.
    return {{"GovNo", gov.toInt()},
            {"ShopNo", shop},
            {"OldCarNo", plate},
            {"ShowEmpNo", QStringLiteral("7")},
            {"ShowEmpName", QStringLiteral("김사원")},
            {"CarKind", QStringLiteral("승용")},
            {"JesiModelCode", 0},
            {"JesiModelName", QStringLiteral("쏘나타 DN8")},
            {"CarCode", 11},
            {"CarName", QStringLiteral("쏘나타")},
            {"ModelCode", 0},
            {"GradeCode", 0},
            {"YYMM", QStringLiteral("2020")},
            {"Color", QStringLiteral("흰색")},
            {"FrameNo", frameNo},
            {"CheckStartDay", QStringLiteral("20240301")},
            {"CheckEndDay", QStringLiteral("20260228")},
            {"FirstDay", QStringLiteral("20200301")},
            {"SaleGbn", QStringLiteral("고객")},
            {"SaleCustomerNo", 5},
            {"SaleName", QStringLiteral("홍길동")},
            {"SaleCustomerGbn", QStringLiteral("개인")},
            {"SaleJumin", QStringLiteral("enc:800101-1234567")},
            {"ShowAmt", QStringLiteral("15500000")},
            {"ExpAmt", QStringLiteral("16000000")},
            {"Km", QStringLiteral("30000")},
            {"Numcc", QStringLiteral("1999")},
            {"DemoYN", QStringLiteral("Y")},
            {"CarOption", QStringLiteral("0101")},
            {"SagoMemo", QStringLiteral("무사고")}};
}

// A sale by dealer shop of its presented car to the customer 이매수 (number 9; the dealer's own -1
// for a 상사 buyer), contracted on day (YYYYMMDD).
inline QVariantHash SaleValues(const QString &gov, const QString &shop, int baseNo, int goodNo, int demoNo,
                               const QString &buyGbn, const QString &day)
{
    // The numeric arguments become strings here. BuyCustomerNo follows buyGbn: "상사" gives "-1",
    // the dealer's own customer row from AddIntakeDealer, and any other kind gives "9". Names of
    // kSaleSaveNew without a key, such as ManageAmt or LastPay, bind as empty strings.
    return {{"BaseNo", QString::number(baseNo)},
            {"GovNo", gov},
            {"ShopNo", shop},
            {"GoodNo", QString::number(goodNo)},
            {"BuyCustomerNo", buyGbn == QStringLiteral("상사") ? QStringLiteral("-1") : QStringLiteral("9")},
            {"BuyName", QStringLiteral("이매수")},
            {"BuyCustomerGbn", QStringLiteral("개인")},
            {"BuyJumin", QStringLiteral("enc:900202-2345678")},
            {"SalepayGbn", QStringLiteral("현금")},
            {"SaleAmt", QStringLiteral("15000000")},
            {"SaleEmpNo", QStringLiteral("7")},
            {"SaleEmpName", QStringLiteral("김사원")},
            {"OutShopNo", 0},
            {"OutEmpNo", 0},
            {"ConDay", day},
            {"ConPay", QStringLiteral("1000000")},
            {"BuyGbn", buyGbn},
            {"DemoNo", QString::number(demoNo)},
            {"RegGbn", QStringLiteral("알선위탁")}};
}
