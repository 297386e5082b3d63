/*
 * Builds the SQL behind the dealer, staff and customer windows on a caller's SqlQuery, binding
 * every value by name rather than splicing it into the text. Each entry point resets the query,
 * appends SQL in pieces with addSql and binds parameters as it goes. The Open functions also open
 * the query, the Prepare functions stop before opening, and the save or delete calls execute and
 * close it. Two small helpers carry most of the filtering: prepareCall writes a stored-procedure
 * call from a name/value list, and andIfSet adds one optional condition only when its value is
 * non-empty.
 */
#include "master/MasterQueries.h"

#include "data/SqlQuery.h"

namespace MasterQueries {

namespace {
// Prepares "CALL procedure(:A, :B, ...)", each parameter bound by its name, in the order given.
void prepareCall(SqlQuery &q, const char *procedure,
                 std::initializer_list<std::pair<const char *, QVariant>> params)
{
    // Starts from a reset query so no SQL or bindings from the previous use of this shared query
    // leak into the call.
    q.reset();
    QStringList marks;
    // The list order is the procedure's positional order: {{"GovNo", g}, {"ShopNo", s}} becomes
    // "CALL SP(:GovNo, :ShopNo)" with g and s bound under those names.
    for (const auto &[name, value] : params) {
        marks << QLatin1Char(':') + QLatin1String(name);
        q.bind(QLatin1String(name), value);
    }
    q.addSql(QStringLiteral("CALL %1(%2)").arg(QLatin1String(procedure), marks.join(QStringLiteral(", "))));
}

// When value is set: " AND <expression> <op> :<param>" with value bound; LIKE finds value anywhere.
void andIfSet(SqlQuery &q, const QString &expression, const char *op, const char *param, const QString &value)
{
    // An empty value adds no SQL and binds nothing, so callers never have to strip a placeholder
    // for a blank filter field.
    if (value.isEmpty())
        return;
    const bool like = qstrcmp(op, "LIKE") == 0;
    // For example, expression "A.CustomName" with op "LIKE" and param "CustomName" appends " AND
    // A.CustomName LIKE :CustomName"; each param name must be unique within one statement.
    q.addSql(QStringLiteral(" AND %1 %2 :%3").arg(expression, QLatin1String(op), QLatin1String(param)));
    q.bind(QLatin1String(param), like ? LikeContaining(value) : value);
}
} // namespace

void OpenShopProfile(SqlQuery &q, const QString &govNo, const QString &shopNo)
{
    q.reset();
    // The buyer row is the customer row numbered -1 of the same association and shop, and the LEFT
    // JOIN keeps the shop row even when that buyer row is missing. The point subquery sorts by Seq
    // descending and takes one row, so only the newest TotalPoint is joined.
    q.addSql(QStringLiteral(
        "SELECT A.*, B.CustomGbn, B.CustomName, B.JuminNo, B.Tel AS CustomTel, B.Zip AS CustomZip, "
        "B.ZipAddr AS CustomZipAddr, B.Addr AS CustomAddr, B.LawCode AS CustomLawCode, C.TotalPoint "
        "FROM V_Shop A "
        "LEFT JOIN TBL_JH_Custom B ON B.GovNo = A.GovNo AND B.ShopNo = A.ShopNo AND B.CustomNo = -1 "
        "LEFT JOIN (SELECT P.ShopNo, P.TotalPoint FROM TBL_JH_Point P WHERE P.ShopNo = :PointShopNo "
        "           ORDER BY P.Seq DESC LIMIT 1) C ON C.ShopNo = A.ShopNo "
        "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo"));
    // The subquery filters points by its own placeholder, bound to the same shop number as ShopNo.
    q.bind(QStringLiteral("PointShopNo"), shopNo);
    q.bind(QStringLiteral("GovNo"), govNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void ShopUp(SqlQuery &q, const QString &govNo, const QString &shopNo, const ShopUpValues &v)
{
    // Seventeen name/value pairs in the procedure's order; the statement returns no rows, so it is
    // run with exec rather than open and then closed.
    prepareCall(q, "SP_JH_ShopUp",
                {{"GovNo", govNo},
                 {"ShopNo", shopNo},
                 {"Tel", v.tel},
                 {"Fax", v.fax},
                 {"DCRate", v.dcRate},
                 {"RegiCommi", v.regiCommi},
                 {"WarrantyStrDay", v.warrantyStrDay},
                 {"WarrantyEndDay", v.warrantyEndDay},
                 {"PrgPass", v.prgPass},
                 {"VatYn", v.vatYn},
                 {"SvVatYn", v.svVatYn},
                 {"TopMarjin", v.topMarjin},
                 {"LeftMarjin", v.leftMarjin},
                 {"RgVatYn", v.rgVatYn},
                 {"MaVatYn", v.maVatYn},
                 {"BusiType", v.busiType},
                 {"BusiItem", v.busiItem}});
    q.exec();
    q.close();
}

QString CustomSave(SqlQuery &q, const QString &govNo, const QString &shopNo, const CustomValues &v)
{
    // Twenty parameters in the procedure's order. The procedure returns a row whose first field is
    // the customer number, and the caller stores it back in the form.
    prepareCall(q, "SP_JH_CustomSave",
                {{"GovNo", govNo},
                 {"ShopNo", shopNo},
                 {"CustomNo", v.customNo},
                 {"CustomName", v.customName},
                 {"DealDay", v.dealDay},
                 {"DealType", v.dealType},
                 {"CustomGbn", v.customGbn},
                 {"JuminNo", v.juminNo},
                 {"Tel", v.tel},
                 {"Hand", v.hand},
                 {"Fax", v.fax},
                 {"Mail", v.mail},
                 {"Zip", v.zip},
                 {"ZipAddr", v.zipAddr},
                 {"Addr", v.addr},
                 {"GoodNo", v.goodNo},
                 {"LogNo", v.logNo},
                 {"EmpNo", v.empNo},
                 {"Bigo", v.bigo},
                 {"LawCode", v.lawCode}});
    // When the procedure returns no row the result is an empty string rather than an error.
    q.open();
    const QString number = q.isEmpty() ? QString() : q.str(0);
    q.close();
    return number;
}

namespace {
// Builds a correlated subquery that takes one column from the employee's newest license log row
// (highest Seq), aliased with that column's own name so the result is found under the plain field
// name.
QString card(const char *column)
{
    return QStringLiteral(
               "(SELECT L.%1 FROM TBL_JH_LicenseLog L WHERE L.ShopNo = A.ShopNo AND L.EmpNo = A.EmpNo "
               "ORDER BY L.Seq DESC LIMIT 1) AS %1")
        .arg(QLatin1String(column));
}

// Like card, but from the guarantor table, picking the row with the latest Wa1StrDay and, among
// equal days, the highest Seq.
QString guarantor(const QString &column)
{
    return QStringLiteral(
               "(SELECT W.%1 FROM TBL_JH_EmpWarranty W WHERE W.ShopNo = A.ShopNo AND W.EmpNo = A.EmpNo "
               "ORDER BY W.Wa1StrDay DESC, W.Seq DESC LIMIT 1) AS %1")
        .arg(column);
}

// An employee counts as employed only when both the retirement day and the retirement kind are
// null or blank; filling either one makes the employee retired.
const QString kEmployed = QStringLiteral("(IFNULL(A.RetireDay, '') = '' AND IFNULL(A.RetireGbn, '') = '')");
// The same newest-license subquery as card("LiEndDay") but without an alias, so it can appear
// inside a WHERE clause.
const QString kCardEnd =
    QStringLiteral("(SELECT L.LiEndDay FROM TBL_JH_LicenseLog L WHERE L.ShopNo = A.ShopNo "
                   "AND L.EmpNo = A.EmpNo ORDER BY L.Seq DESC LIMIT 1)");
// The limit day is the server's clock plus :LimitDays, formatted as eight digits; the expiry
// columns are compared with it as text.
const QString kLimit = QStringLiteral("DATE_FORMAT(NOW() + INTERVAL :LimitDays DAY, '%Y%m%d')");
} // namespace

void PrepareEmployees(SqlQuery &q, const EmpFilter &f)
{
    // The select list mixes plain employee columns with card subqueries, so the license end, issue
    // and start days come from the newest license log rather than the employee row.
    QStringList fields = {QStringLiteral("A.EmpNo"),
                          QStringLiteral("A.EmpName"),
                          QStringLiteral("A.MobileNum"),
                          QStringLiteral("A.InDay"),
                          QStringLiteral("A.LicenseNo"),
                          card("LiEndDay"),
                          QStringLiteral("A.RetireDay"),
                          QStringLiteral("A.Position"),
                          QStringLiteral("A.EmpJob"),
                          QStringLiteral("A.JuminNo"),
                          QStringLiteral("A.PhoneNum"),
                          QStringLiteral("A.RetireGbn"),
                          QStringLiteral("A.WarrantyEndDay"),
                          QStringLiteral("A.WarrantyGbn"),
                          QStringLiteral("A.ZipAddr"),
                          QStringLiteral("A.Addr"),
                          QStringLiteral("A.Email"),
                          QStringLiteral("A.RetireReason"),
                          QStringLiteral("A.DriveNo"),
                          card("IssueDay"),
                          card("LiStrDay"),
                          QStringLiteral("A.InsureStrDay"),
                          QStringLiteral("A.InsureEndDay"),
                          QStringLiteral("A.WarrantyCompany"),
                          QStringLiteral("A.ShopNo"),
                          QStringLiteral("A.Zip"),
                          QStringLiteral("A.TelLine")};
    // Adds sixteen guarantor columns, Wa1Name through Wa1Addr and then Wa2Name through Wa2Addr,
    // each read from the newest guarantor row.
    for (const char *pre : {"Wa1", "Wa2"})
        for (const char *part : {"Name", "JuminNo", "StrDay", "EndDay", "Tel", "Zip", "ZipAddr", "Addr"})
            fields << guarantor(QLatin1String(pre) + QLatin1String(part));
    fields << QStringLiteral("A.RetireReason") << QStringLiteral("A.WarrantyStrDay");
    q.reset();
    q.addSql(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")));
    q.addSql(QStringLiteral(" FROM TBL_JH_Employee A WHERE A.ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), f.shopNo);
    andIfSet(q, QStringLiteral("A.EmpName"), "LIKE", "EmpName", f.empName);
    // State "재직" keeps employed staff only, any other non-empty text keeps retired staff only, and
    // an empty state adds no condition.
    if (f.state == QStringLiteral("재직"))
        q.addSql(QStringLiteral(" AND ") + kEmployed);
    else if (!f.state.isEmpty())
        q.addSql(QStringLiteral(" AND NOT ") + kEmployed);
    andIfSet(q, QStringLiteral("A.EmpJob"), "LIKE", "EmpJob", f.empJob);
    andIfSet(q, QStringLiteral("A.WarrantyGbn"), "=", "WarrantyGbn", f.warrantyGbn);
    // Each expiry flag keeps only employed staff whose expiry day is present and earlier than the
    // limit day. Several flags are joined with AND, so a row must meet every chosen one.
    if (f.liEnd)
        q.addSql(QStringLiteral(" AND ") + kEmployed + QStringLiteral(" AND IFNULL(") + kCardEnd +
                 QStringLiteral(", '') <> '' AND ") + kCardEnd + QStringLiteral(" < ") + kLimit);
    if (f.warrantyEnd)
        q.addSql(QStringLiteral(" AND ") + kEmployed +
                 QStringLiteral(" AND IFNULL(A.WarrantyEndDay, '') <> '' AND A.WarrantyEndDay < ") + kLimit);
    if (f.insureEnd)
        q.addSql(QStringLiteral(" AND ") + kEmployed +
                 QStringLiteral(" AND IFNULL(A.InsureEndDay, '') <> '' AND A.InsureEndDay < ") + kLimit);
    // LimitDays is bound only when at least one expiry condition put :LimitDays into the SQL.
    if (f.liEnd || f.warrantyEnd || f.insureEnd)
        q.bind(QStringLiteral("LimitDays"), f.limitDays);
    // The query is left prepared and not opened; the caller opens it.
    q.addSql(QStringLiteral(" ORDER BY A.EmpNo"));
}

void SetEmployeeDemoUse(SqlQuery &q, const QString &shopNo, const QString &empNo, bool show)
{
    q.reset();
    // The procedure receives "Y" to show the employee's listing ads again and "N" to hide them.
    q.addSql(QStringLiteral("CALL SP_JH_EmpDemoUse(:ShopNo, :EmpNo, :DemoUseYN)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("EmpNo"), empNo);
    q.bind(QStringLiteral("DemoUseYN"), show ? QStringLiteral("Y") : QStringLiteral("N"));
    q.exec();
    q.close();
}

QStringList EmployeeListings(SqlQuery &q, const QString &govDb, const QString &shopNo, const QString &empNo,
                             bool shown)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT DemoNo FROM TBL_Car_DemoMaster WHERE GovDB = :GovDB AND ShopNo = :ShopNo "
                            "AND EmpNo = :EmpNo AND DemoType = :DemoType AND LastProcess = :LastProcess "
                            "ORDER BY DemoNo"));
    // The type and process labels are chosen as a pair by shown, so the list returns the listings
    // that a show (true) or hide (false) switch marked.
    q.bind({{QStringLiteral("GovDB"), govDb},
            {QStringLiteral("ShopNo"), shopNo},
            {QStringLiteral("EmpNo"), empNo},
            {QStringLiteral("DemoType"), shown ? QStringLiteral("광고제시") : QStringLiteral("팔린매물")},
            {QStringLiteral("LastProcess"),
             shown ? QStringLiteral("상사용사원관리광고유무Y") : QStringLiteral("상사용사원관리광고유무N")}});
    // Collects DemoNo in ascending order; when nothing matches, the loop does not run and the list
    // is empty.
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(0);
    q.close();
    return out;
}

void PrepareCustomers(SqlQuery &q, const CustFilter &f, bool forExport)
{
    q.reset();
    // The export variant renames each column to a Korean heading, which becomes the column title
    // of the export. The list variant keeps the raw names and adds Mail, Fax, GoodNo, ShopNo,
    // CustomNo and LawCode for the grid and the detail panel.
    if (forExport)
        q.addSql(QStringLiteral(
            "SELECT A.CustomGbn AS `구분`, A.CustomName AS `고객명`, A.JuminNo AS "
            "`생년월일/(법인,사업자)번호`, "
            "A.Tel AS `전화번호`, A.Hand AS `핸드폰`, B.EmpName AS `담장자`, A.DealType AS `거래구분`, "
            "A.DealDay AS `거래일`, A.Zip AS `우편번호`, A.ZipAddr AS `주소`, A.Addr AS `상세주소`, "
            "A.Bigo AS `특이사항`"));
    else
        q.addSql(QStringLiteral(
            "SELECT A.CustomGbn, A.CustomName, A.JuminNo, A.Tel, A.Hand, B.EmpName, A.DealType, "
            "A.DealDay, A.ZipAddr, A.Addr, A.Mail, A.Fax, A.Zip, A.GoodNo, A.Bigo, A.ShopNo, "
            "A.CustomNo, A.LawCode"));
    // The employee subquery is limited to the same shop, and the LEFT JOIN keeps customers with no
    // matching employee, whose EmpName is then null. Row -1 is left out because it holds the
    // dealer's own buyer record read by OpenShopProfile.
    q.addSql(
        QStringLiteral(" FROM TBL_JH_Custom A LEFT JOIN (SELECT ShopNo, EmpNo, EmpName FROM TBL_JH_Employee "
                       "WHERE ShopNo = :EmpShopNo) B ON B.ShopNo = A.ShopNo AND B.EmpNo = A.EmpNo "
                       "WHERE A.ShopNo = :ShopNo AND A.CustomNo <> -1"));
    q.bind(QStringLiteral("EmpShopNo"), f.shopNo);
    q.bind(QStringLiteral("ShopNo"), f.shopNo);
    // Both date bounds are inclusive, and either one can be left empty to leave that side open.
    andIfSet(q, QStringLiteral("A.DealDay"), ">=", "StrDay", f.strDay);
    andIfSet(q, QStringLiteral("A.DealDay"), "<=", "EndDay", f.endDay);
    andIfSet(q, QStringLiteral("A.CustomName"), "LIKE", "CustomName", f.name);
    andIfSet(q, QStringLiteral("A.DealType"), "=", "DealType", f.dealType);
}

void CustomDelete(SqlQuery &q, const QString &shopNo, const QString &customNo)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_CustomDelete(:ShopNo, :CustomNo)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("CustomNo"), customNo);
    q.exec();
    q.close();
}

void OpenAreas(SqlQuery &q, const QString &city)
{
    q.reset();
    // Group code '002' is fixed in the SQL; only the city is bound, and the names come back in
    // ascending order.
    q.addSql(QStringLiteral(
        "SELECT CodeName FROM TBL_CommonCode WHERE GroupCode = '002' AND CodeGroupName = :City "
        "ORDER BY CodeName"));
    q.bind(QStringLiteral("City"), city);
    q.open();
}

namespace {
void otherConditions(SqlQuery &q, const OtherFilter &f, const QString &shop)
{
    // Starts the WHERE clause, so it must follow the FROM part and come before any andIfSet call.
    // It always leaves out the caller's own shop and keeps shops whose state equals the bound
    // business label.
    q.addSql(QStringLiteral(" WHERE %1.ShopNo <> :ShopNo AND %1.State = :State").arg(shop));
    q.bind(QStringLiteral("ShopNo"), f.shopNo);
    q.bind(QStringLiteral("State"), QStringLiteral("영업"));
    // The GovNo limit applies only to the association database; the central registry is searched
    // across every association.
    if (f.ownAssociation) {
        q.addSql(QStringLiteral(" AND %1.GovNo = :GovNo").arg(shop));
        q.bind(QStringLiteral("GovNo"), f.govNo);
    }
    andIfSet(q, shop + QStringLiteral(".Area"), "=", "Area", f.area);
}
} // namespace

void PrepareOtherDealers(SqlQuery &q, const OtherFilter &f)
{
    q.reset();
    // The source table follows ownAssociation, and the address joins the zip address and the
    // detail address with a space, using blanks for nulls.
    q.addSql(QStringLiteral(
                 "SELECT S.City, S.Area, S.ShopName, S.State, S.ShopGbn, S.WorkNo, S.TopName, S.Tel, S.Fax, "
                 "CONCAT(IFNULL(S.ZipAddr, ''), ' ', IFNULL(S.Addr, '')) AS Addr FROM %1 S")
                 .arg(f.ownAssociation ? QStringLiteral("TBL_JH_ShopInfo") : QStringLiteral("TBL_ShopInfo")));
    otherConditions(q, f, QStringLiteral("S"));
    andIfSet(q, QStringLiteral("S.ShopName"), "LIKE", "ShopName", f.shopName);
    andIfSet(q, QStringLiteral("S.TopName"), "LIKE", "TopName", f.topName);
    q.addSql(QStringLiteral(" ORDER BY S.ShopName"));
}

void PrepareOtherEmployees(SqlQuery &q, const OtherFilter &f)
{
    QString last = QStringLiteral("E.RetireDay");
    // The last column is either the retirement day or the card expiry. Within the association, the
    // expiry comes from the newest license log row; in the central registry, it comes from the
    // employee's own LiEndDay column.
    if (f.cardExpiry)
        last = f.ownAssociation
                   ? QStringLiteral("(SELECT L.LiEndDay FROM TBL_JH_LicenseLog L WHERE L.ShopNo = E.ShopNo "
                                    "AND L.EmpNo = E.EmpNo ORDER BY L.Seq DESC LIMIT 1) AS LiEndDay")
                   : QStringLiteral("E.LiEndDay");
    q.reset();
    // Only the last four digits of the mobile number are selected, and the mobileNum filter below
    // compares those same four digits for equality.
    q.addSql(
        QStringLiteral("SELECT S.City, S.Area, S.ShopName, S.State, S.ShopGbn, S.TopName, S.Tel, E.EmpName, "
                       "E.LicenseNo, RIGHT(E.MobileNum, 4) AS MobileNum, E.InDay, ") +
        last +
        QStringLiteral(
            ", E.EmpJob, E.Position FROM %1 E JOIN %2 S ON S.GovNo = E.GovNo AND S.ShopNo = E.ShopNo")
            .arg(f.ownAssociation ? QStringLiteral("TBL_JH_Employee") : QStringLiteral("TBL_Employee"),
                 f.ownAssociation ? QStringLiteral("TBL_JH_ShopInfo") : QStringLiteral("TBL_ShopInfo")));
    otherConditions(q, f, QStringLiteral("S"));
    // Only staff with no retirement day are listed, whatever the card-expiry choice.
    q.addSql(QStringLiteral(" AND IFNULL(E.RetireDay, '') = ''"));
    andIfSet(q, QStringLiteral("E.EmpName"), "LIKE", "EmpName", f.empName);
    andIfSet(q, QStringLiteral("E.LicenseNo"), "LIKE", "LicenseNo", f.licenseNo);
    andIfSet(q, QStringLiteral("RIGHT(E.MobileNum, 4)"), "=", "MobileNum", f.mobileNum);
    q.addSql(QStringLiteral(" ORDER BY S.ShopName, E.EmpName"));
}

namespace {
// The filters the list and the chart share.
void commonSalesFilters(SqlQuery &q, const SalesFilter &f)
{
    andIfSet(q, QStringLiteral("A.SaleDay"), ">=", "StartDay", f.startDay);
    andIfSet(q, QStringLiteral("A.SaleDay"), "<=", "EndDay", f.endDay);
    // A six-character month matches LEFT(A.SaleDay, 6) and a four-character year matches
    // LEFT(A.SaleDay, 4); a month text of any other length adds no condition.
    if (f.month.size() == 6 || f.month.size() == 4) {
        q.addSql(QStringLiteral(" AND LEFT(A.SaleDay, %1) = :Month").arg(f.month.size()));
        q.bind(QStringLiteral("Month"), f.month);
    }
    // One placeholder is made per employee number, each trimmed: three numbers give " AND
    // A.SaleEmpNo IN (:Emp0, :Emp1, :Emp2)". An empty list adds no condition.
    if (!f.empNos.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < f.empNos.size(); ++i) {
            marks << QStringLiteral(":Emp%1").arg(i);
            q.bind(QStringLiteral("Emp%1").arg(i), f.empNos[i].trimmed());
        }
        q.addSql(QStringLiteral(" AND A.SaleEmpNo IN (") + marks.join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
    }
}

// Kind 1 keeps only rows whose state is the bought label; kinds 0 and 2 keep every other state.
void kindState(SqlQuery &q, const SalesFilter &f)
{
    q.bind(QStringLiteral("Bought"), QStringLiteral("상사매입"));
    q.addSql(f.kind == 1 ? QStringLiteral(" AND A.State = :Bought")
                         : QStringLiteral(" AND A.State <> :Bought"));
}

// The deal label; grouped by its expression, since the car record has a column of that name too.
QString regGbnExpr(int kind)
{
    return kind == 1 ? QStringLiteral("'매입'")
                     : QStringLiteral("CASE WHEN A.SaleGbn = '상사' THEN '매매' ELSE '알선' END");
}

QString regGbn(int kind)
{
    return regGbnExpr(kind) + QStringLiteral(" AS RegGbn");
}

// When the zip column holds the foreigner marker, only the detail address is shown; otherwise the
// zip address and detail address are joined with a space, using blanks for nulls.
QString address(const char *zip, const char *addr)
{
    return QStringLiteral("CASE WHEN A.%1 = '외국인' THEN IFNULL(A.%2, '') "
                          "ELSE CONCAT(IFNULL(A.%1, ''), ' ', IFNULL(A.%2, '')) END AS Addr")
        .arg(QLatin1String(zip), QLatin1String(addr));
}
} // namespace

void PrepareSalesList(SqlQuery &q, const SalesFilter &f, int grouping)
{
    // For kind 2 (sales by other dealerships), the employee shown is the outside employee, and the
    // shop name from the join takes the place of the address.
    const bool other = f.kind == 2;
    const QString emp = other ? QStringLiteral("A.OutEmpName") : QStringLiteral("A.SaleEmpName");
    QString fields;
    // Grouping 0 counts per month and deal label, grouping 1 counts per employee and deal label,
    // and any other value lists the sales row by row. In the row list, kind 0 shows the buyer,
    // kind 1 shows the seller and kind 2 shows the buyer with the selling shop.
    if (grouping == 0)
        fields = QStringLiteral("LEFT(A.SaleDay, 6) AS GbnData, ") + regGbn(f.kind) +
                 QStringLiteral(", COUNT(*) AS Cnt");
    else if (grouping == 1)
        fields = emp + QStringLiteral(" AS GbnData, ") + regGbn(f.kind) + QStringLiteral(", COUNT(*) AS Cnt");
    else
        fields = QStringLiteral("A.SaleDay, ") + emp +
                 QStringLiteral(" AS SaleEmpName, A.ShowDay, A.ShowEmpName, ") + regGbn(f.kind) +
                 QStringLiteral(", A.OldCarNo, A.JesiModelName, A.YYMM, ") +
                 (f.kind == 0   ? QStringLiteral("A.BuyName, ") + address("BuyZipAddr", "BuyAddr")
                  : f.kind == 1 ? QStringLiteral("A.SaleName, ") + address("SaleZipAddr", "SaleAddr")
                                : QStringLiteral("A.BuyName, B.ShopName AS Addr"));
    q.reset();
    q.addSql(QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM V_SaleShop A"));
    if (other) {
        q.addSql(QStringLiteral(
            " LEFT JOIN (SELECT GovNo, ShopNo, ShopName FROM TBL_JH_ShopInfo WHERE GovNo = :ShopGovNo) B "
            "ON B.GovNo = A.GovNo AND B.ShopNo = A.ShopNo"));
        q.bind(QStringLiteral("ShopGovNo"), f.govNo);
    }
    q.addSql(QStringLiteral(" WHERE A.GovNo = :GovNo"));
    q.bind(QStringLiteral("GovNo"), f.govNo);
    // ShopNo is bound once, although kind 2 uses :ShopNo twice in the condition below.
    q.bind(QStringLiteral("ShopNo"), f.shopNo);
    // For kind 2, a row must name an outside shop equal to this shop while belonging to another
    // shop; for other kinds, the row must belong to this shop.
    if (other)
        q.addSql(QStringLiteral(
            " AND IFNULL(A.OutShopName, '') <> '' AND A.OutShopNo = :ShopNo AND A.ShopNo <> :ShopNo"));
    else
        q.addSql(QStringLiteral(" AND A.ShopNo = :ShopNo"));
    // Rows need a sale number, and three states are always left out: deleted, register and
    // returned.
    q.addSql(QStringLiteral(
        " AND IFNULL(A.SaleNo, '') <> '' AND A.State NOT IN (:Deleted, :Register, :Returned)"));
    q.bind(QStringLiteral("Deleted"), QStringLiteral("삭제"));
    q.bind(QStringLiteral("Register"), QStringLiteral("원부"));
    q.bind(QStringLiteral("Returned"), QStringLiteral("반환"));
    kindState(q, f);
    commonSalesFilters(q, f);
    // The grouping and sort repeat the label expression rather than the alias, so the grouping
    // uses the computed label and not a column of the view.
    if (grouping == 0)
        q.addSql(QStringLiteral(" GROUP BY LEFT(A.SaleDay, 6), %1 ORDER BY LEFT(A.SaleDay, 6), %1")
                     .arg(regGbnExpr(f.kind)));
    else if (grouping == 1)
        q.addSql(QStringLiteral(" GROUP BY %1, %2 ORDER BY %1, %2").arg(emp, regGbnExpr(f.kind)));
    else
        q.addSql(QStringLiteral(" ORDER BY A.SaleEmpName, A.SaleDay, A.ShowDay"));
}

void OpenSalesGraph(SqlQuery &q, const SalesFilter &f, int grouping)
{
    // The key picks the grouping column (sale month, sale employee or car kind), and name becomes
    // its alias in the result.
    const QString key = grouping == 0   ? QStringLiteral("LEFT(A.SaleDay, 6)")
                        : grouping == 1 ? QStringLiteral("A.SaleEmpName")
                                        : QStringLiteral("A.CarKind");
    const QString name = grouping == 0   ? QStringLiteral("SaleMonth")
                         : grouping == 1 ? QStringLiteral("SaleEmpName")
                                         : QStringLiteral("CarKind");
    q.reset();
    // Unlike the list, the chart excludes only the deleted state and always counts rows belonging
    // to this shop, whatever the kind.
    q.addSql(QStringLiteral("SELECT %1 AS %2, COUNT(*) AS Cnt FROM V_SaleShop A WHERE A.GovNo = :GovNo AND "
                            "A.ShopNo = :ShopNo AND IFNULL(A.SaleNo, '') <> '' AND A.State <> :Deleted")
                 .arg(key, name));
    q.bind(QStringLiteral("GovNo"), f.govNo);
    q.bind(QStringLiteral("ShopNo"), f.shopNo);
    q.bind(QStringLiteral("Deleted"), QStringLiteral("삭제"));
    kindState(q, f);
    commonSalesFilters(q, f);
    q.addSql(QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(key));
    q.open();
}

void OpenLetterhead(SqlQuery &q, const QString &govNo)
{
    q.reset();
    // AddrLine joins the address, phone and fax into one line with nulls as blanks. The document
    // info comes from the GovSubNo '1' row, and the LEFT JOIN returns null logo and stamp when
    // that row is missing.
    q.addSql(QStringLiteral(
        "SELECT CONCAT(IFNULL(G.ZipAddr, ''), ' ', IFNULL(G.Addr, ''), ' 전화:', IFNULL(G.Tel, ''), ' "
        "팩스:', "
        "IFNULL(G.Fax, '')) AS AddrLine, D.PsChairMan, D.DocLogo, D.DocStamp FROM TBL_JH_GovInfo G "
        "LEFT JOIN (SELECT GovNo, PsChairMan, DocLogo, DocStamp FROM TBL_JH_DocInfo WHERE GovNo = :DocGovNo "
        "AND "
        "GovSubNo = '1') D ON D.GovNo = G.GovNo WHERE G.GovNo = :GovNo"));
    q.bind(QStringLiteral("DocGovNo"), govNo);
    q.bind(QStringLiteral("GovNo"), govNo);
    q.open();
}

} // namespace MasterQueries
