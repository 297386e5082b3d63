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

struct EmpFilter
{
    QString shopNo;
    QString empName;     // contained
    QString state;       // "재직": employed, any other text: retired, empty: both
    QString empJob;      // contained
    QString warrantyGbn; // equal
    bool liEnd = false, warrantyEnd = false, insureEnd = false;
    int limitDays = 30; // the expiry limit: the server's today plus this many days
};
// The employee list with the current card and guarantors, set up on query (not opened).
void PrepareEmployees(SqlQuery &query, const EmpFilter &f);

// Hides (show false) or shows again the listing ads of an employee (SP_JH_EmpDemoUse).
void SetEmployeeDemoUse(SqlQuery &query, const QString &shopNo, const QString &empNo, bool show);
// The listings of an employee as the switch left them, for their notices (central database): those of
// the association database govDb only, as the switch touches no other.
QStringList EmployeeListings(SqlQuery &central, const QString &govDb, const QString &shopNo,
                             const QString &empNo, bool shown);

struct CustFilter
{
    QString shopNo, strDay, endDay, name, dealType;
};
// The customers of a dealer without its own row -1, set up on query (not opened): the list's fields,
// or with forExport the export's fields under their headings.
void PrepareCustomers(SqlQuery &query, const CustFilter &f, bool forExport);
// SP_JH_CustomDelete.
void CustomDelete(SqlQuery &query, const QString &shopNo, const QString &customNo);

// The area names of a city (central common codes "002"), ascending. Opened on query.
void OpenAreas(SqlQuery &query, const QString &city);

struct OtherFilter
{
    QString govNo, shopNo, area, shopName, topName, empName, licenseNo, mobileNum;
    bool ownAssociation = true; // the association database; else the central registry of all
    bool cardExpiry = false;    // the card expiry in place of the retirement day
};
// Other dealerships in business (not shopNo), set up on query (not opened).
void PrepareOtherDealers(SqlQuery &query, const OtherFilter &f);
// The current staff of other dealerships in business, set up on query (not opened).
void PrepareOtherEmployees(SqlQuery &query, const OtherFilter &f);

struct SalesFilter
{
    QString govNo, shopNo;
    int kind = 0; // 0 판매, 1 매입, 2 타상사판매
    QString startDay, endDay;
    QString month; // "YYYYMM" a month, "YYYY" a year, anything else no condition
    QStringList empNos;
};
// The statistics list: grouping 0 per month, 1 per employee, 2 row by row. Set up, not opened.
void PrepareSalesList(SqlQuery &query, const SalesFilter &f, int grouping);
// The chart's counts: grouping 0 per month (SaleMonth), 1 per employee, 2 per car kind. Opened.
void OpenSalesGraph(SqlQuery &query, const SalesFilter &f, int grouping);
// The association's footer: AddrLine, PsChairMan, DocLogo, DocStamp. Opened.
void OpenLetterhead(SqlQuery &query, const QString &govNo);

} // namespace MasterQueries
