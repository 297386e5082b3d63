#pragma once

#include <QString>
#include <QStringList>

class SqlQuery;

// The statements of the dealer, staff and customer windows. Every value is bound.
namespace MasterQueries {

// The dealer's V_Shop row with its buyer row (customer -1: CustomGbn, CustomName, JuminNo, CustomTel,
// CustomZip, CustomZipAddr, CustomAddr, CustomLawCode) and TotalPoint of its newest point row
// (greatest Seq), whatever the buyer row. Opened on query.
void OpenShopProfile(SqlQuery &query, const QString &govNo, const QString &shopNo);

struct ShopUpValues
{
    QString tel, fax, dcRate, regiCommi, warrantyStrDay, warrantyEndDay, prgPass, vatYn, svVatYn, topMarjin,
        leftMarjin, rgVatYn, maVatYn, busiType, busiItem;
};
// SP_JH_ShopUp with its 17 parameters in order.
void ShopUp(SqlQuery &query, const QString &govNo, const QString &shopNo, const ShopUpValues &v);

struct CustomValues
{
    QString customNo, customName, dealDay, dealType, customGbn, juminNo, tel, hand, fax, mail, zip, zipAddr,
        addr, goodNo, logNo, empNo, bigo, lawCode;
};
// SP_JH_CustomSave with its 20 parameters in order; returns the first field of its row (the number).
QString CustomSave(SqlQuery &query, const QString &govNo, const QString &shopNo, const CustomValues &v);

} // namespace MasterQueries
