/*
 * Builds and binds the SQL that the car record window sends: the long SP_JH_MasterSaveNew call,
 * customer registration, the record read and the plate event list, save and delete. The save
 * call's placeholder list comes from the static kParams table. MasterSaveParams exposes the same
 * table so callers can bind each entry by name in that order. Every helper except
 * AddMasterSaveCall first resets the SqlQuery it is given. The two Prepare functions only build
 * and bind and leave opening to the caller. The save and delete helpers execute, and
 * SaveMasterCustomer opens, reads one value and closes.
 */
#include "records/UMasterQueries.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "records/RecordRoutines.h"

#include <QStringList>

namespace {

using K = MasterValueKind;

// Order here is the procedure's argument order, so adding, removing or moving an entry changes the
// call text and must match SP_JH_MasterSaveNew. The first field is the placeholder name and the
// second the source to read. The two differ in places (State reads "SState", GovNo reads "gGovNo",
// SaleZip reads "Salezip"), so keep each spelling as it stands.
const MasterSaveParam kParams[] = {
    {"BaseNo", "BaseNo", K::Text},
    {"GoodNo", "GoodNo", K::Text},
    {"GovNo", "gGovNo", K::Context},
    {"ShopNo", "gShopNo", K::Context},
    {"OldCarNo", "OldCarNo", K::Text},
    {"State", "SState", K::Text},
    {"ShowEmpNo", "ShowEmpNo", K::Text},
    {"ShowEmpName", "ShowEmpName", K::Text},
    {"DemoNo", "DemoNo", K::Text},
    {"CarKind", "CarKind", K::Text},
    {"JesiModelCode", "JesiModelCode", K::Integer},
    {"JesiModelName", "JesiModelName", K::Text},
    {"CarCode", "CarCode", K::Integer},
    {"CarName", "CarName", K::Text},
    {"ModelCode", "ModelCode", K::Integer},
    {"OldModelCode", "OldModelCode", K::Integer},
    {"ModelName", "ModelName", K::Text},
    {"GradeCode", "GradeCode", K::Integer},
    {"GradeName", "GradeName", K::Text},
    {"YYMM", "YYMM", K::Day},
    {"Color", "Color", K::Text},
    {"FrameNo", "FrameNo", K::Text},
    {"CheckStartDay", "CheckStartDay", K::Day},
    {"CheckEndDay", "CheckEndDay", K::Day},
    {"FirstDay", "FirstDay", K::Day},
    {"SaleEmpNo", "SaleEmpNo", K::Text},
    {"SaleNo", "SaleNo", K::Text},
    {"SaleCustomerNo", "SaleCustomerNo", K::Text},
    {"SaleName", "SaleName", K::Text},
    {"SaleCustomerGbn", "SaleCustomerGbn", K::Text},
    {"SaleJumin", "SaleJumin", K::Enciphered},
    {"SaleTel", "SaleTel", K::Text},
    {"SaleZip", "Salezip", K::Text},
    {"SaleZipAddr", "SaleZipaddr", K::Text},
    {"SaleAddr", "SaleAddr", K::Text},
    {"BuyCustomerNo", "BuyCustomerNo", K::Text},
    {"ShowAmt", "ShowAmt", K::Number},
    {"ExpAmt", "ExpAmt", K::Number},
    {"CarType", "CarType", K::Text},
    {"EnginType", "EnginType", K::Text},
    {"Gas", "Gas", K::Text},
    {"AutoGbn", "AutoGbn", K::Text},
    {"Km", "Km", K::Number},
    {"Numcc", "NumCC", K::Number},
    {"BackTax", "BackTax", K::Number},
    {"PenalTax", "PenalTax", K::Number},
    {"Debit", "Debit", K::Number},
    {"Credit", "Credit", K::Number},
    {"InsureCompany", "InsureCompany", K::Text},
    {"InsureEndDay", "InsureEndDay", K::Day},
    {"SagoMemo", "SagoMemo", K::Text},
    {"JesiBigo", "JesiBigo", K::Text},
    {"CarCheckNo", "CarCheckNo", K::Text},
    {"CarCheckDay", "CarcheckDay", K::Day},
    {"ConNo", "ConNo", K::Text},
    {"DemoYN", "DemoYN", K::Consent},
    {"NewCarNo", "NewCarNo", K::Text},
    {"SaleAmt", "SaleAmt", K::Number},
    {"SaleCommi", "SaleCommi", K::Number},
    {"BuyCommi", "BuyCommi", K::Number},
    {"ManageAmt", "ManageAmt", K::Number},
    {"RegiDay", "RegiDay", K::Day},
    {"RegiType", "RegiType", K::Item},
    {"RegiGbn", "RegiGbn", K::Item},
    {"RegiCommi", "RegiCommi", K::Number},
    {"RegiAmt", "RegiAmt", K::Number},
    {"OutShopNo", "OutShopNo", K::Text},
    {"OutShopName", "OutShopName", K::Text},
    {"OutEmpNo", "OutEmpNo", K::Text},
    {"OutEmpName", "OutEmpName", K::Text},
    {"OutSaleInfo", "OutSaleInfo", K::Text},
    {"TotInsureCompany", "TotInsureCompany", K::Text},
    {"TotInsureNo", "TotInsureNo", K::Text},
    {"TotInsureStartDay", "TotInsureStartDay", K::Day},
    {"TotInsureEndDay", "TotInsureEndDay", K::Day},
    {"CapitalCompany", "CapitalCompany", K::Text},
    {"CapitalAmt", "CapitalAmt", K::Number},
    {"CardCompany", "CardCompany", K::Text},
    {"CardAmt", "CardAmt", K::Number},
    {"ConDay", "ConDay", K::Day},
    {"ConPay", "ConPay", K::Number},
    {"MidDay", "MidDay", K::Day},
    {"MidPay", "MidPay", K::Number},
    {"LastDay", "LastDay", K::Day},
    {"LastPay", "LastPay", K::Number},
    {"SpcInfo", "SpcInfo", K::Text},
    {"BuyName", "BuyName", K::Text},
    {"BuyCustomerGbn", "BuyCustomerGbn", K::Text},
    {"BuyJumin", "BuyJumin", K::Enciphered},
    {"BuyZip", "BuyZip", K::Text},
    {"BuyZipAddr", "BuyZipAddr", K::Text},
    {"BuyAddr", "BuyAddr", K::Text},
    {"BuyTel", "BuyTel", K::Text},
    {"SaleEmpName", "SaleEmpName", K::Text},
    {"SalePayGbn", "SalePayGbn", K::Item},
    {"OwnMoveDay", "OwnMoveDay", K::Day},
    {"OwnMoveName", "OwnMoveName", K::Text},
    {"AttachCnt", "AttachCnt", K::Number},
    {"MortgageCnt", "MortgageCnt", K::Number},
    {"TaxGbn", "TaxGbn", K::Text},
    {"OldGoodNo", "OldGoodNo", K::Text},
    {"OldShowAmt", "OldShowAmt", K::Number},
    {"OldSaleAmt", "OldSaleAmt", K::Number},
    {"OldSaleCustomerNo", "OldSaleCustomerNo", K::Text},
    {"OldSaleName", "OldSaleName", K::Text},
    {"OldSaleCustomerGbn", "OldSaleCustomerGbn", K::Text},
    {"OldSaleJumin", "OldSaleJumin", K::Enciphered},
    {"OldSaleTel", "OldSaleTel", K::Text},
    {"OldSaleZip", "OldSaleZip", K::Text},
    {"OldSaleZipAddr", "OldSaleZipAddr", K::Text},
    {"OldSaleAddr", "OldSaleAddr", K::Text},
    {"OldConDay", "OldConDay", K::Day},
    {"OldConPay", "OldConPay", K::Number},
    {"OldMidDay", "OldMidDay", K::Day},
    {"OldMidPay", "OldMidPay", K::Number},
    {"OldLastDay", "OldLastDay", K::Day},
    {"OldLastPay", "OldLastPay", K::Number},
    {"OldSpcInfo", "OldSpcInfo", K::Text},
    {"OldOwnMoveDay", "OldOwnMoveDay", K::Day},
    {"OldOwnMoveName", "OldOwnMoveName", K::Text},
    {"OldAttachCnt", "OldAttachCnt", K::Number},
    {"OldMortgageCnt", "OldMortgageCnt", K::Number},
    {"SaleGbn", "SaleGbn", K::Text},
    {"Old_OldCarNo", "Old_OldCarNo", K::Text},
    {"Old_GoodNo", "Old_GoodNo", K::Text},
    {"OldSaleDay", "OldSaleDay", K::Day},
    {"OldSaleNo", "OldSaleNo", K::Text},
    {"OldConNo", "OldConNo", K::Text},
    {"ShowDay", "ShowDay", K::Day},
    {"OldShowDay", "OldShowDay", K::Day},
    {"SaleDay", "SaleDay", K::Day},
    {"OldRegiDay", "OldRegiDay", K::Day},
    {"OldSaleLawCode", "OldSaleLawCode", K::Text},
    {"SaleLawCode", "SaleLawCode", K::Text},
    {"BuyLawCode", "BuyLawCode", K::Text},
    {"RowVersion", "RowVersion", K::Text},
};

// Turns the names into a placeholder list, e.g. {"GovNo", "ShopNo"} gives ":GovNo, :ShopNo"; an
// empty list gives an empty string.
QString placeholders(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QLatin1Char(':') + QLatin1String(n);
    return list.join(QStringLiteral(", "));
}

} // namespace

// A view over the whole static table, valid for the program's lifetime.
std::span<const MasterSaveParam> MasterSaveParams()
{
    return kParams;
}

// Adds to whatever text the query already holds without resetting it; the caller resets first and
// binds every entry afterwards. The text begins "CALL SP_JH_MasterSaveNew(:BaseNo, :GoodNo,
// :GovNo, ..." and follows kParams exactly.
void AddMasterSaveCall(SqlQuery &q)
{
    QStringList list;
    for (const MasterSaveParam &p : kParams)
        list << QLatin1Char(':') + QLatin1String(p.name);
    q.addSql(QStringLiteral("CALL SP_JH_MasterSaveNew(") + list.join(QStringLiteral(", ")) +
             QLatin1Char(')'));
}

// The association and dealer numbers come from the dealer argument, not from the customer, so one
// customer record serves under any logged-in dealer. The number returned is the first column of
// the result row the procedure yields.
QString SaveMasterCustomer(SqlQuery &q, const MasterCustomer &c, const Dealer &dealer)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_SaleCustomSave(") +
             placeholders({"GovNo", "ShopNo", "ShowEmpNo", "CustomNo", "CustomName", "CustomGbn", "JuminNo",
                           "Tel", "Zip", "ZipAddr", "Addr", "LawCode", "DealType"}) +
             QLatin1Char(')'));
    q.bind(QStringLiteral("GovNo"), dealer.govNo);
    q.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    // The employee and customer numbers go through WholeNumber, while every other value is bound
    // as the caller's text.
    q.bind(QStringLiteral("ShowEmpNo"), WholeNumber(c.showEmpNo));
    q.bind(QStringLiteral("CustomNo"), WholeNumber(c.customNo));
    q.bind(QStringLiteral("CustomName"), c.customName);
    q.bind(QStringLiteral("CustomGbn"), c.customGbn);
    q.bind(QStringLiteral("JuminNo"), c.juminNo);
    q.bind(QStringLiteral("Tel"), c.tel);
    q.bind(QStringLiteral("Zip"), c.zip);
    q.bind(QStringLiteral("ZipAddr"), c.zipAddr);
    q.bind(QStringLiteral("Addr"), c.addr);
    q.bind(QStringLiteral("LawCode"), c.lawCode);
    q.bind(QStringLiteral("DealType"), c.dealType);
    // Opened rather than executed because the procedure answers with a result set; the query is
    // closed before returning so the caller can reuse it.
    q.open();
    const QString number = q.str(0);
    q.close();
    return number;
}

void PrepareMasterRecord(SqlQuery &q, const MasterLedgerRow &row, const QString &shopNo)
{
    q.reset();
    if (row.purchase) {
        // The dealer as he was on the day of presentation: each value from the newest profile log row up
        // to that day when it holds one, else the current profile.
        const QString logged = QStringLiteral(
            "COALESCE(NULLIF((SELECT L.%1 FROM TBL_JH_ShopInfoLog L WHERE L.ShopNo = :ShopNo AND L.LogDay <= "
            ":ShowDay ORDER BY L.LogDay DESC, L.InDate DESC LIMIT 1), ''), S.%1) AS %1");
        // Each of the five profile fields becomes one subquery from the logged template, e.g.
        // "COALESCE(NULLIF((SELECT L.ShopName ... LIMIT 1), ''), S.ShopName) AS ShopName". A log
        // value that is missing or empty falls back to the current profile S, and all five reuse
        // the same :ShopNo and :ShowDay.
        QStringList shop;
        for (const char *f : {"ShopName", "WorkNo", "TopName", "TopJuminNo", "PermitNo"})
            shop << logged.arg(QLatin1String(f));
        // Row A is the record itself and C is its dealer-purchase row. The buyer's address and
        // phone of C stand as this record's Zip, ZipAddr, Addr and Tel, and C's seller side, days
        // and amounts come back under the "Old" names the form reads.
        q.addSql(
            QStringLiteral("SELECT A.*, ") + shop.join(QStringLiteral(", ")) +
            QStringLiteral(
                ", C.BuyZip AS Zip, C.BuyZipAddr AS ZipAddr, C.BuyAddr AS Addr, C.BuyTel AS Tel, A.TaxGbn, "
                "C.SaleCustomerGbn AS OldSaleCustomerGbn, C.SaleName AS OldSaleName, C.SaleCustomerNo AS "
                "OldSaleCustomerNo, C.SaleJumin AS OldSaleJumin, C.SaleTel AS OldSaleTel, C.SaleZip AS "
                "OldSaleZip, "
                "C.SaleZipAddr AS OldSaleZipAddr, C.SaleAddr AS OldSaleAddr, C.ShowDay AS OldShowDay, "
                "C.GoodNo AS "
                "OldGoodNo, C.GoodNo AS Old_GoodNo, C.SaleDay AS OldSaleDay, C.SaleNo AS OldSaleNo, "
                "C.RegiDay AS "
                "OldRegiDay, C.ShowAmt AS OldShowAmt, C.ConDay AS OldConDay, C.ConPay AS OldConPay, C.MidDay "
                "AS "
                "OldMidDay, C.MidPay AS OldMidPay, C.LastDay AS OldLastDay, C.LastPay AS OldLastPay, "
                "C.SaleAmt AS "
                "OldSaleAmt, C.OldCarNo AS Old_OldCarNo, C.ConNo AS OldConNo, C.OwnMoveDay AS OLDOwnMoveDay, "
                "C.OwnMoveName AS OldOwnMoveName, C.AttachCnt AS OldAttachCnt, C.MortgageCnt AS "
                "OldMortgageCnt, "
                "C.SpcInfo AS OldSpcInfo, C.SaleLawCode AS OldSaleLawCode"));
        // Only a record without a sale of its own takes the purchase row's registration values.
        // Old_CarNo prefers C's new plate and falls back to its old plate when the new one is
        // empty.
        if (!row.sold)
            q.addSql(QStringLiteral(
                ", IFNULL(NULLIF(C.NewCarNo, ''), C.OldCarNo) AS Old_CarNo, C.RegiAmt AS "
                "OldRegiAmt, C.RegiCommi AS OldRegiCommi, C.RegiGbn AS OldRegiGbn, C.TaxGbn AS "
                "OldTaxGbn, C.RegiType AS OldRegiType"));
        // C must share the base and dealer numbers, be in state '상사매입' and carry a different goods
        // number. The LEFT JOIN still returns the record with NULL "Old" fields when no such row
        // exists, and LIMIT 1 keeps a single row when several match.
        q.addSql(QStringLiteral("FROM V_SaleShop A JOIN TBL_JH_ShopInfo S ON S.ShopNo = A.ShopNo LEFT JOIN "
                                "V_SaleShop C ON C.BaseNo = "
                                "A.BaseNo AND C.ShopNo = A.ShopNo AND C.State = '상사매입' AND C.GoodNo <> "
                                "A.GoodNo WHERE A.BaseNo = "
                                ":BaseNo AND A.ShopNo = :ShopNo AND A.GoodNo = :GoodNo LIMIT 1"));
        // These two are bound only in this branch because only its text names :ShowDay and
        // :GoodNo.
        q.bind(QStringLiteral("ShowDay"), row.showDay);
        q.bind(QStringLiteral("GoodNo"), row.goodNo);
    } else {
        // Without a purchase row the dealer's current profile is read straight from
        // TBL_JH_ShopInfo, including its own phone and address columns.
        q.addSql(QStringLiteral(
            "SELECT A.*, S.ShopName, S.Tel, S.TopName, S.TopJuminNo, S.Zip, S.ZipAddr, S.Addr, "
            "S.PermitNo FROM V_SaleShop A JOIN TBL_JH_ShopInfo S ON S.ShopNo = A.ShopNo WHERE "
            "A.BaseNo = :BaseNo AND A.ShopNo = :ShopNo"));
        // With an empty goods number the filter is left out and the first row of that base number
        // under the dealer is taken.
        if (!row.goodNo.isEmpty()) {
            q.addSql(QStringLiteral("AND A.GoodNo = :GoodNo"));
            q.bind(QStringLiteral("GoodNo"), row.goodNo);
        }
        q.addSql(QStringLiteral("LIMIT 1"));
    }
    // Both branches name :BaseNo and :ShopNo, so they are bound once here.
    q.bind(QStringLiteral("BaseNo"), row.baseNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
}

void PreparePlateList(SqlQuery &q, const QString &baseNo, const QString &shopNo)
{
    q.reset();
    // Idx DESC breaks ties between rows with the same request day and entry time, so the order is
    // fully fixed.
    q.addSql(QStringLiteral("SELECT InDay, PlateGbn, PlateDetail, EmpName, InDate, Idx, BaseNo"
                            " FROM TBL_JH_CarPlate WHERE ShopNo = :ShopNo AND BaseNo = :BaseNo"
                            " ORDER BY InDay DESC, InDate DESC, Idx DESC"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("BaseNo"), baseNo);
}

// The dealer number comes from the shopNo argument; the event struct carries every other value.
// Executed because no result is read.
void SavePlateEvent(SqlQuery &q, const PlateEvent &e, const QString &shopNo)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_CarPlateSave(") +
             placeholders({"GoodNo", "BaseNo", "ShopNo", "ShopName", "PermitNo", "Zip", "ZipAddr", "Addr",
                           "TopName", "TopJuminNo", "PlateGbn", "PlateDetail", "EmpName", "InDay"}) +
             QLatin1Char(')'));
    q.bind(QStringLiteral("GoodNo"), e.goodNo);
    q.bind(QStringLiteral("BaseNo"), e.baseNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("ShopName"), e.shopName);
    q.bind(QStringLiteral("PermitNo"), e.permitNo);
    q.bind(QStringLiteral("Zip"), e.zip);
    q.bind(QStringLiteral("ZipAddr"), e.zipAddr);
    q.bind(QStringLiteral("Addr"), e.addr);
    q.bind(QStringLiteral("TopName"), e.topName);
    q.bind(QStringLiteral("TopJuminNo"), e.topJuminNo);
    q.bind(QStringLiteral("PlateGbn"), e.plateGbn);
    q.bind(QStringLiteral("PlateDetail"), e.plateDetail);
    q.bind(QStringLiteral("EmpName"), e.empName);
    q.bind(QStringLiteral("InDay"), e.inDay);
    q.exec();
}

// Both values go to the procedure as given.
void DeletePlateEvent(SqlQuery &q, const QString &idx, const QString &shopNo)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_CarPlateDelete(:ShopNo, :Idx)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("Idx"), idx);
    q.exec();
}
