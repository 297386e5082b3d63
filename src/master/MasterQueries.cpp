#include "master/MasterQueries.h"

#include "data/SqlQuery.h"

namespace MasterQueries {

void OpenShopProfile(SqlQuery &q, const QString &govNo, const QString &shopNo)
{
    q.reset();
    q.addSql(QStringLiteral(
        "SELECT A.*, B.CustomGbn, B.CustomName, B.JuminNo, B.Tel AS CustomTel, B.Zip AS CustomZip, "
        "B.ZipAddr AS CustomZipAddr, B.Addr AS CustomAddr, B.LawCode AS CustomLawCode, C.TotalPoint "
        "FROM V_Shop A "
        "LEFT JOIN TBL_JH_Custom B ON B.GovNo = A.GovNo AND B.ShopNo = A.ShopNo AND B.CustomNo = -1 "
        "LEFT JOIN (SELECT P.ShopNo, P.TotalPoint FROM TBL_JH_Point P WHERE P.ShopNo = :PointShopNo "
        "           ORDER BY P.Seq DESC LIMIT 1) C ON C.ShopNo = A.ShopNo "
        "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo"));
    q.bind(QStringLiteral("PointShopNo"), shopNo);
    q.bind(QStringLiteral("GovNo"), govNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void ShopUp(SqlQuery &q, const QString &govNo, const QString &shopNo, const ShopUpValues &v)
{
    q.reset();
    q.addSql(
        QStringLiteral("CALL SP_JH_ShopUp(:GovNo, :ShopNo, :Tel, :Fax, :DCRate, :RegiCommi, :WarrantyStrDay, "
                       ":WarrantyEndDay, :PrgPass, :VatYn, :SvVatYn, :TopMarjin, :LeftMarjin, :RgVatYn, "
                       ":MaVatYn, :BusiType, :BusiItem)"));
    q.bind(QStringLiteral("GovNo"), govNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("Tel"), v.tel);
    q.bind(QStringLiteral("Fax"), v.fax);
    q.bind(QStringLiteral("DCRate"), v.dcRate);
    q.bind(QStringLiteral("RegiCommi"), v.regiCommi);
    q.bind(QStringLiteral("WarrantyStrDay"), v.warrantyStrDay);
    q.bind(QStringLiteral("WarrantyEndDay"), v.warrantyEndDay);
    q.bind(QStringLiteral("PrgPass"), v.prgPass);
    q.bind(QStringLiteral("VatYn"), v.vatYn);
    q.bind(QStringLiteral("SvVatYn"), v.svVatYn);
    q.bind(QStringLiteral("TopMarjin"), v.topMarjin);
    q.bind(QStringLiteral("LeftMarjin"), v.leftMarjin);
    q.bind(QStringLiteral("RgVatYn"), v.rgVatYn);
    q.bind(QStringLiteral("MaVatYn"), v.maVatYn);
    q.bind(QStringLiteral("BusiType"), v.busiType);
    q.bind(QStringLiteral("BusiItem"), v.busiItem);
    q.exec();
    q.close();
}

QString CustomSave(SqlQuery &q, const QString &govNo, const QString &shopNo, const CustomValues &v)
{
    q.reset();
    q.addSql(
        QStringLiteral("CALL SP_JH_CustomSave(:GovNo, :ShopNo, :CustomNo, :CustomName, :DealDay, :DealType, "
                       ":CustomGbn, :JuminNo, :Tel, :Hand, :Fax, :Mail, :Zip, :ZipAddr, :Addr, :GoodNo, "
                       ":LogNo, :EmpNo, :Bigo, :LawCode)"));
    q.bind(QStringLiteral("GovNo"), govNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("CustomNo"), v.customNo);
    q.bind(QStringLiteral("CustomName"), v.customName);
    q.bind(QStringLiteral("DealDay"), v.dealDay);
    q.bind(QStringLiteral("DealType"), v.dealType);
    q.bind(QStringLiteral("CustomGbn"), v.customGbn);
    q.bind(QStringLiteral("JuminNo"), v.juminNo);
    q.bind(QStringLiteral("Tel"), v.tel);
    q.bind(QStringLiteral("Hand"), v.hand);
    q.bind(QStringLiteral("Fax"), v.fax);
    q.bind(QStringLiteral("Mail"), v.mail);
    q.bind(QStringLiteral("Zip"), v.zip);
    q.bind(QStringLiteral("ZipAddr"), v.zipAddr);
    q.bind(QStringLiteral("Addr"), v.addr);
    q.bind(QStringLiteral("GoodNo"), v.goodNo);
    q.bind(QStringLiteral("LogNo"), v.logNo);
    q.bind(QStringLiteral("EmpNo"), v.empNo);
    q.bind(QStringLiteral("Bigo"), v.bigo);
    q.bind(QStringLiteral("LawCode"), v.lawCode);
    q.open();
    const QString number = q.isEmpty() ? QString() : q.str(0);
    q.close();
    return number;
}

} // namespace MasterQueries
