#include "records/UMasterQueries.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "records/RecordRoutines.h"

#include <QStringList>

namespace {

using K = MasterValueKind;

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

QString placeholders(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QLatin1Char(':') + QLatin1String(n);
    return list.join(QStringLiteral(", "));
}

} // namespace

std::span<const MasterSaveParam> MasterSaveParams()
{
    return kParams;
}

void AddMasterSaveCall(SqlQuery &q)
{
    QStringList list;
    for (const MasterSaveParam &p : kParams)
        list << QLatin1Char(':') + QLatin1String(p.name);
    q.addSql(QStringLiteral("CALL SP_JH_MasterSaveNew(") + list.join(QStringLiteral(", ")) +
             QLatin1Char(')'));
}

QString SaveMasterCustomer(SqlQuery &q, const MasterCustomer &c)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_SaleCustomSave(") +
             placeholders({"GovNo", "ShopNo", "ShowEmpNo", "CustomNo", "CustomName", "CustomGbn", "JuminNo",
                           "Tel", "Zip", "ZipAddr", "Addr", "LawCode", "DealType"}) +
             QLatin1Char(')'));
    q.bind(QStringLiteral("GovNo"), gGovNo);
    q.bind(QStringLiteral("ShopNo"), gShopNo);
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
    q.open();
    const QString number = q.str(0);
    q.close();
    return number;
}

void PreparePlateList(SqlQuery &q, const QString &baseNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT InDay, PlateGbn, PlateDetail, EmpName, InDate, Idx, BaseNo"
                            " FROM TBL_JH_CarPlate WHERE ShopNo = :ShopNo AND BaseNo = :BaseNo"
                            " ORDER BY InDay DESC, InDate DESC, Idx DESC"));
    q.bind(QStringLiteral("ShopNo"), gShopNo);
    q.bind(QStringLiteral("BaseNo"), baseNo);
}

void SavePlateEvent(SqlQuery &q, const PlateEvent &e)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_CarPlateSave(") +
             placeholders({"GoodNo", "BaseNo", "ShopNo", "ShopName", "PermitNo", "Zip", "ZipAddr", "Addr",
                           "TopName", "TopJuminNo", "PlateGbn", "PlateDetail", "EmpName", "InDay"}) +
             QLatin1Char(')'));
    q.bind(QStringLiteral("GoodNo"), e.goodNo);
    q.bind(QStringLiteral("BaseNo"), e.baseNo);
    q.bind(QStringLiteral("ShopNo"), gShopNo);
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

void DeletePlateEvent(SqlQuery &q, const QString &idx)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_CarPlateDelete(:ShopNo, :Idx)"));
    q.bind(QStringLiteral("ShopNo"), gShopNo);
    q.bind(QStringLiteral("Idx"), idx);
    q.exec();
}
