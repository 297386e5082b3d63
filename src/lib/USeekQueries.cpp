/*
 * Builds the SQL of each pick-list lookup and lists the lookups in a table keyed by caption.
 * FindLookupSpec gives TFrmSeek the entry of its caption, and the entry's Prepare function writes
 * its statement on either the association query or the central one. Each Prepare begins with
 * start, which closes and clears the query, then appends conditions and an ORDER BY in that order.
 * Values from the criteria are bound as named parameters; only field and parameter names go into
 * the text. The entry also holds its column table, dialog width and flags, and a static_assert
 * checks every column table at compile time.
 */
#include "lib/USeekQueries.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "lib/USeek.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The statement's first piece, on a query closed and cleared.
SqlQuery &start(SqlQuery &q, const QString &sql)
{
    // Closing first drops the result of the query's last use; clearing then lets addSql build the
    // new statement from empty.
    q.close();
    q.clearSql();
    q.addSql(sql);
    return q;
}

void bindNameLike(SqlQuery &q, const SeekCriteria &c)
{
    // The bind name matches the :SeekName written by nameFilter and by the statements that test
    // ShopName, CustomName, CustName, AccName and DetailName directly.
    q.bind(QStringLiteral("SeekName"), LikeContaining(c.Name));
}

// " AND field LIKE :SeekName" when a name is given.
void nameFilter(SqlQuery &q, const QString &field, const SeekCriteria &c)
{
    // No name means no condition and no bind, so the lookup lists every row its other conditions
    // allow.
    if (c.Name.isEmpty())
        return;
    // Only the field name is pasted into the text; the name itself goes in as a bind.
    q.addSql(QStringLiteral(" AND %1 LIKE :SeekName").arg(field));
    bindNameLike(q, c);
}

// " AND field = :param" when a value is given.
void equalFilter(SqlQuery &q, const QString &field, const QString &param, const QString &value)
{
    if (value.isEmpty())
        return;
    // param serves as both placeholder and bind name; example: field A.AccNo, param SeekNo and
    // value 12 append " AND A.AccNo = :SeekNo" and bind SeekNo to 12.
    q.addSql(QStringLiteral(" AND %1 = :%2").arg(field, param));
    q.bind(param, value);
}

// The dealer lookups' condition set by the calling window.
void addShopCondition(SqlQuery &q, const TSeekShopCondition &condition)
{
    equalFilter(q, QStringLiteral("State"), QStringLiteral("CondState"), condition.State);
    // An empty list adds nothing, since NOT IN with no values is not valid SQL.
    if (condition.ExcludedShopNos.isEmpty())
        return;
    QStringList params;
    // One numbered parameter per excluded number; example: two numbers give " AND ShopNo NOT IN
    // (:CondShop0,:CondShop1)", with CondShop0 and CondShop1 bound in list order.
    for (qsizetype i = 0; i < condition.ExcludedShopNos.size(); ++i) {
        const QString name = QStringLiteral("CondShop%1").arg(i);
        params << u':' + name;
        q.bind(name, condition.ExcludedShopNos.at(i));
    }
    q.addSql(QStringLiteral(" AND ShopNo NOT IN (%1)").arg(params.join(u',')));
}

bool licenceChecked(const Dealer &dealer)
{
    // Only govNo 11 and 99 turn on the licence-date conditions of empAll and emp.
    return dealer.govNo == u"11" || dealer.govNo == u"99";
}

// SeekNo of "사원조회": dealer numbers separated by commas, optionally quoted.
QStringList shopNumbers(const QString &text)
{
    QStringList out;
    // part is a copy, so it can be edited in place.
    for (QString part : text.split(u',')) {
        // Example: "'A1', A2,,'A3'" gives A1, A2 and A3: quotes are removed anywhere, spaces
        // trimmed and empty parts dropped.
        part.remove(u'\'');
        part = part.trimmed();
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

SqlQuery &danji(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // Only rows with UseYn 'Y'; the name filters ShortName, and the list is ordered by it.
    start(gov, QStringLiteral(
                   "SELECT Area, DanjiName, ShortName, DanjiNo FROM TBL_JH_DanjiInfo WHERE UseYn = 'Y'"));
    nameFilter(gov, QStringLiteral("ShortName"), c);
    gov.addSql(QStringLiteral(" ORDER BY ShortName"));
    return gov;
}

SqlQuery &govSub(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // WHERE 1 = 1 lets nameFilter append its condition starting with AND.
    start(gov, QStringLiteral("SELECT GovSubName, GovSubNo FROM TBL_JH_GovSubInfo WHERE 1 = 1"));
    nameFilter(gov, QStringLiteral("GovSubName"), c);
    gov.addSql(QStringLiteral(" ORDER BY GovSubName"));
    return gov;
}

SqlQuery &shopInfo(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // Unlike nameFilter, this LIKE is always part of the statement, so SeekName is bound even when
    // no name was typed.
    start(gov, QStringLiteral("SELECT Area, ShopName, ShopNo, GovSubNo, DanjiNo, LedgerYear, State "
                              "FROM TBL_JH_ShopInfo WHERE ShopName LIKE :SeekName"));
    bindNameLike(gov, c);
    addShopCondition(gov, c.ShopCondition);
    // CHAR_LENGTH(State) first puts rows with an empty State before any with a State, then rows
    // are grouped by State.
    gov.addSql(QStringLiteral(" ORDER BY CHAR_LENGTH(State), State, Area, ShopName"));
    return gov;
}

// With a year, the names of cars built that year first; nothing in that year lists every year.
SqlQuery &jesiModel(SqlQuery &, SqlQuery &central, const SeekCriteria &c)
{
    // ns is the name with every space removed; it is compared against the model name with its
    // spaces removed too, so differences in spacing do not stop a match.
    QString ns = c.Name;
    ns.remove(u' ');
    const QString year = c.Etc.trimmed();
    // The select list ends in ", " so that the CASE ranking rows as OrderNo can follow.
    const QString fields = QStringLiteral(
        "SELECT A.JesiModelName, A.CarKind, A.NumCC AS Numcc, B.CarName, A.JesiModelCode, A.CarCode, "
        "B.ClassCode, ");
    const QString from =
        QStringLiteral(" FROM TBL_Car_JesiModel A JOIN TBL_Car_Name B ON B.CarCode = A.CarCode"
                       " WHERE REPLACE(A.JesiModelName, ' ', '') LIKE :NameNs");
    // OrderNo leads the order, so better matches come first whatever their start year.
    const QString tail =
        QStringLiteral(" ORDER BY OrderNo, B.StartYear DESC, A.JesiModelName, B.CarName, A.CarKind, A.NumCC");
    // Both statements use :Name, :Ns and :NameNs, so the same three binds are written after each
    // start.
    const auto bindNames = [&]() {
        central.bind(QStringLiteral("Name"), c.Name);
        central.bind(QStringLiteral("Ns"), ns);
        central.bind(QStringLiteral("NameNs"), LikeContaining(ns));
    };
    // A blank or all-space Etc skips the year search.
    if (!year.isEmpty()) {
        // Example: StartYear 2015 and EndYear 2018 with Year 2016 give 1 and 2, both >= 0, so the
        // car is in range; Year 2019 gives 2018 - 2019 = -1 and is out. An empty StartYear counts
        // as 1990, an empty EndYear as next year.
        const QString inRange = QStringLiteral(
            "CAST(:Year AS SIGNED) - CAST(IFNULL(NULLIF(B.StartYear, ''), '1990') AS SIGNED) >= 0 AND "
            "CAST(IFNULL(NULLIF(B.EndYear, ''), YEAR(CURDATE()) + 1) AS SIGNED) - CAST(:Year AS SIGNED) "
            ">= 0");
        // inRange appears both in the CASE and in the WHERE, so :Year is bound once but used four
        // times, and only cars of that year are listed.
        start(central, fields +
                           QStringLiteral("CASE WHEN A.JesiModelName = :Name AND %1 THEN 0"
                                          " WHEN A.JesiModelName = :Name THEN 1"
                                          " WHEN REPLACE(A.JesiModelName, ' ', '') = :Ns THEN 2"
                                          " WHEN REPLACE(A.JesiModelName, ' ', '') LIKE :NameNs THEN 3"
                                          " ELSE 4 END AS OrderNo")
                               .arg(inRange) +
                           from + QStringLiteral(" AND ") + inRange + tail);
        bindNames();
        central.bind(QStringLiteral("Year"), year);
        // Opened here to see whether the year found anything; the open query is returned as is,
        // and the fill uses it without opening it again.
        central.open();
        if (!central.isEmpty())
            return central;
    }
    // Fallback without a year condition: ranked 0 for an exact name, 1 for equal without spaces
    // and 2 for the rest, and left unopened for the fill.
    start(central, fields +
                       QStringLiteral("CASE WHEN A.JesiModelName = :Name THEN 0"
                                      " WHEN REPLACE(A.JesiModelName, ' ', '') = :Ns THEN 1"
                                      " ELSE 2 END AS OrderNo") +
                       from + tail);
    bindNames();
    return central;
}

// The central rows that belong to the code in SeekName (matched exactly).
template<const char16_t *Sql> SqlQuery &byCode(SqlQuery &, SqlQuery &central, const SeekCriteria &c)
{
    // Sql is a template argument, so each table entry gets its own function pointer with its
    // statement fixed.
    start(central, QString::fromUtf16(Sql));
    // Bound as is rather than through LikeContaining, so only the exact code matches.
    central.bind(QStringLiteral("SeekName"), c.Name);
    return central;
}

constexpr char16_t ModelSql[] = u"SELECT B.CarName, M.ModelName, M.ModelCode FROM TBL_Car_Name B"
                                u" JOIN TBL_Car_Model M ON M.CarCode = B.CarCode WHERE B.CarCode = :SeekName"
                                u" ORDER BY B.CarName, M.ModelName";

// LEFT JOIN keeps a model that has no grades as one row with empty grade fields.
constexpr char16_t GradeSql[] = u"SELECT M.ModelName, G.GradeName, G.GradeCode FROM TBL_Car_Model M"
                                u" LEFT JOIN TBL_Car_Grade G ON G.ModelCode = M.ModelCode"
                                u" WHERE M.ModelCode = :SeekName ORDER BY M.ModelName, G.GradeCode";

SqlQuery &custom(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    start(gov,
          QStringLiteral("SELECT CustomName, CustomGbn, JuminNo, ZipAddr, Zip, Addr, CustomNo, Tel, Hand,"
                         " EmpNo, LawCode FROM TBL_JH_Custom"
                         " WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND CustomName LIKE :SeekName"));
    // Limited to the current dealer's GovNo and ShopNo; JuminNo is deciphered after the fill
    // because the table entry sets DecipherJumin.
    gov.bind(QStringLiteral("GovNo"), c.CurrentDealer.govNo);
    gov.bind(QStringLiteral("ShopNo"), c.CurrentDealer.shopNo);
    bindNameLike(gov, c);
    return gov;
}

SqlQuery &empAll(SqlQuery &, SqlQuery &central, const SeekCriteria &c)
{
    // Comma joins with the WHERE link A, B and C on GovNo, DanjiNo and ShopNo; an empty or NULL
    // RetireDay keeps only current employees.
    start(central, QStringLiteral("SELECT A.City, A.Area, B.ShortName, A.ShopName, A.TopName, C.EmpName,"
                                  " C.LicenseNo, C.LiEndDay, C.MobileNum, C.EmpNo, C.ShopNo"
                                  " FROM TBL_ShopInfo A, TBL_DanjiInfo B, TBL_Employee C"
                                  " WHERE A.GovNo = B.GovNo AND A.GovNo = C.GovNo AND A.DanjiNo = B.DanjiNo"
                                  " AND A.DanjiNo = C.DanjiNo AND A.ShopNo = C.ShopNo"
                                  " AND IFNULL(C.RetireDay, '') = ''"));
    nameFilter(central, QStringLiteral("C.EmpName"), c);
    if (licenceChecked(c.CurrentDealer))
        central.addSql(QStringLiteral(" AND C.LiEndDay >= DATE_FORMAT(CURDATE(), '%Y%m%d')"));
    // Employees of the current dealer's GovNo sort first, then everyone by name.
    central.addSql(QStringLiteral(" ORDER BY CASE WHEN A.GovNo = :GovNo THEN 0 ELSE 1 END, C.EmpName"));
    central.bind(QStringLiteral("GovNo"), c.CurrentDealer.govNo);
    return central;
}

SqlQuery &shop(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    start(gov, QStringLiteral("SELECT City, Area, ShortName, ShopName, TopName, ShopNo, GovSubNo, GovSubName,"
                              " DanjiNo, WorkNo, Tel, Zip, ZipAddr, Addr, State FROM V_Shop"
                              " WHERE ShopName LIKE :SeekName"));
    bindNameLike(gov, c);
    addShopCondition(gov, c.ShopCondition);
    // ssDanjiNo and ssBranchNo, set by the calling window, narrow 상사검색 further when not empty.
    equalFilter(gov, QStringLiteral("DanjiNo"), QStringLiteral("DanjiNo"), c.DanjiNo);
    equalFilter(gov, QStringLiteral("GovSubNo"), QStringLiteral("GovSubNo"), c.BranchNo);
    gov.addSql(QStringLiteral(" ORDER BY CHAR_LENGTH(State), State, Area, DanjiName, ShopName"));
    return gov;
}

// SeekNo names the dealers (the own one when empty), SeekEtc a part of the job.
SqlQuery &emp(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    QStringList shops = shopNumbers(c.No);
    // With no dealer numbers in SeekNo, the current dealer's shopNo is the only one.
    if (shops.isEmpty())
        shops << c.CurrentDealer.shopNo;
    QStringList params;
    // Example: SeekNo "'A1','A2'" gives "E.ShopNo IN (:Shop0,:Shop1)", with Shop0 bound to A1 and
    // Shop1 to A2.
    for (qsizetype i = 0; i < shops.size(); ++i)
        params << QStringLiteral(":Shop%1").arg(i);
    start(gov,
          QStringLiteral("SELECT E.EmpName, E.MobileNum, E.Position, E.LicenseNo, E.EmpNo"
                         " FROM TBL_JH_Employee E WHERE E.ShopNo IN (%1) AND IFNULL(E.RetireDay, '') = ''")
              .arg(params.join(u',')));
    for (qsizetype i = 0; i < shops.size(); ++i)
        gov.bind(QStringLiteral("Shop%1").arg(i), shops.at(i));
    nameFilter(gov, QStringLiteral("E.EmpName"), c);
    // SeekEtc is matched through LikeContaining against EmpJob, as the name is against EmpName.
    if (!c.Etc.isEmpty()) {
        gov.addSql(QStringLiteral(" AND E.EmpJob LIKE :SeekEtc"));
        gov.bind(QStringLiteral("SeekEtc"), LikeContaining(c.Etc));
    }
    // The subquery takes the employee's latest licence row that has a LiEndDay, latest by LiEndDay
    // and then InDate; an employee with no such row gets NULL, which fails the >= test, so that
    // employee is left out.
    if (licenceChecked(c.CurrentDealer)) {
        gov.addSql(
            QStringLiteral(" AND (SELECT L.LiEndDay FROM TBL_JH_LicenseLog L"
                           " WHERE L.ShopNo = E.ShopNo AND L.EmpNo = E.EmpNo AND IFNULL(L.LiEndDay, '') <> ''"
                           " ORDER BY L.LiEndDay DESC, L.InDate DESC LIMIT 1)"
                           " >= DATE_FORMAT(CURDATE(), '%Y%m%d')"));
    }
    gov.addSql(QStringLiteral(" ORDER BY E.EmpName"));
    return gov;
}

SqlQuery &accCustom(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // IFNULL on both parts keeps one NULL part from making the whole Addr NULL.
    start(gov, QStringLiteral(
                   "SELECT ShopNo, CustName, TopName, CONCAT(IFNULL(ZipAddr, ''), ' ', IFNULL(Addr, ''))"
                   " AS Addr, CustNo, Tel FROM TBL_JH_AccCustom"
                   " WHERE UseYN = 'Y' AND CustName LIKE :SeekName ORDER BY CustName"));
    bindNameLike(gov, c);
    return gov;
}

SqlQuery &accCode(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    start(gov, QStringLiteral("SELECT AccName, AccGbn, AccNo FROM TBL_JH_AccCode"
                              " WHERE UseYN = 'Y' AND AccName LIKE :SeekName ORDER BY AccNo"));
    bindNameLike(gov, c);
    return gov;
}

SqlQuery &accDetail(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    start(gov, QStringLiteral("SELECT A.AccName, A.AccDesc, B.DetailName, A.AccNo, B.DetailNo"
                              " FROM TBL_JH_AccCode A JOIN TBL_JH_AccDetail B ON B.AccNo = A.AccNo"
                              " WHERE B.UseYN = 'Y'"));
    // The SeekNo condition is added before the DetailName one, so both come before ORDER BY.
    equalFilter(gov, QStringLiteral("A.AccNo"), QStringLiteral("SeekNo"), c.No);
    gov.addSql(QStringLiteral(" AND B.DetailName LIKE :SeekName ORDER BY B.AccNo, B.DetailNo"));
    bindNameLike(gov, c);
    return gov;
}

SqlQuery &accMisu(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // The empty Blank field comes first; this lookup's entry gives StartCol 0 and lists its own
    // column 0.
    start(gov, QStringLiteral("SELECT '' AS Blank, AccNo, DetailNo, AccName, DetailName, InMonth,"
                              " SUM(InAmt) AS MisuAmt FROM V_AccMisu WHERE UseYN = 'Y'"));
    equalFilter(gov, QStringLiteral("CustNo"), QStringLiteral("SeekNo"), c.No);
    // Sums per account, detail and month, and HAVING drops those that net to 0; there is no name
    // filter here.
    gov.addSql(QStringLiteral(" GROUP BY AccNo, DetailNo, AccName, DetailName, InMonth"
                              " HAVING SUM(InAmt) <> 0 ORDER BY AccNo, DetailNo"));
    return gov;
}

SqlQuery &ownerEmp(SqlQuery &gov, SqlQuery &, const SeekCriteria &c)
{
    // Only the current dealer's employees, with no RetireDay condition, so retired ones are listed
    // too.
    start(gov, QStringLiteral("SELECT EmpName, Position, BirthDay, MobileNum, RetireDay, JuminNo, EmpNo"
                              " FROM TBL_JH_Employee WHERE ShopNo = :ShopNo"));
    gov.bind(QStringLiteral("ShopNo"), c.CurrentDealer.shopNo);
    nameFilter(gov, QStringLiteral("EmpName"), c);
    gov.addSql(QStringLiteral(" ORDER BY EmpName"));
    return gov;
}

// "자상사": the own dealer's employees with their resident numbers; otherwise every dealer's current
// employees of the central database, their birth dates under Jumin (no JuminNo field to decipher).
SqlQuery &saleEmp(SqlQuery &gov, SqlQuery &central, const SeekCriteria &c)
{
    // Etc must equal 자상사 exactly to take the association branch.
    if (c.Etc == u"자상사") {
        start(gov,
              QStringLiteral("SELECT A.EmpName, A.Position, A.BirthDay, A.MobileNum, A.RetireDay, A.JuminNo,"
                             " B.ShopName, A.ShopNo, A.EmpNo, A.GovNo"
                             " FROM TBL_JH_Employee A JOIN TBL_JH_ShopInfo B ON B.ShopNo = A.ShopNo"
                             " WHERE A.ShopNo = :ShopNo"));
        gov.bind(QStringLiteral("ShopNo"), c.CurrentDealer.shopNo);
        nameFilter(gov, QStringLiteral("A.EmpName"), c);
        gov.addSql(QStringLiteral(" ORDER BY A.EmpName"));
        return gov;
    }
    // UNION joins both employee tables and drops rows that are equal in every field.
    start(central,
          QStringLiteral(
              "SELECT * FROM ("
              "SELECT E.EmpName, E.Position, E.BirthDay, E.MobileNum, E.RetireDay, E.BirthDay AS Jumin,"
              " S.ShopName, E.ShopNo, E.EmpNo, E.GovNo"
              " FROM TBL_Employee E JOIN TBL_ShopInfo S ON S.ShopNo = E.ShopNo"
              " WHERE IFNULL(E.RetireDay, '') = '' AND S.Area <> '경북'"
              " UNION"
              " SELECT I.EmpName, I.Position, I.BirthDay, I.MobileNum, I.RetireDay, I.BirthDay AS "
              "Jumin,"
              " I.ShopName, I.ShopNo, I.EmpNo, I.GovNo"
              " FROM TBL_Employee_Imsi I WHERE IFNULL(I.RetireDay, '') = ''"
              ") U WHERE U.EmpName LIKE :SeekName"
              " ORDER BY CASE WHEN U.GovNo = :GovNo THEN 0 ELSE 1 END, U.ShopName, U.EmpName"));
    bindNameLike(central, c);
    central.bind(QStringLiteral("GovNo"), c.CurrentDealer.govNo);
    return central;
}

// The grids' columns: index, field (recorded by the fill), title, width, alignment, format, longest usual
// value.
using namespace GridSample;

constexpr GridColumn DanjiColumns[] = {{1, {}, u"지역", 64, gvCenter},
                                       {2, {}, u"단지명", 160, gvLeft, gvNormal, u"수원 오토컬렉션 매매단지"},
                                       {3, {}, u"약명", 120},
                                       {4, {}, u"번호", 40, gvCenter},
                                       {5, {}, {}, 16}};

constexpr GridColumn GovSubColumns[] = {
    {1, {}, u"지부명", 220}, {2, {}, u"지부코드", 60, gvCenter}, {3, {}, {}, 16}};

constexpr GridColumn ShopInfoColumns[] = {{1, {}, u"지역", 80, gvCenter},
                                          {2, {}, u"상사명", 200, gvLeft, gvNormal, ShopName},
                                          {3, {}, u"상사번호", 80, gvCenter},
                                          {4, {}, u"지부번호", 80, gvCenter},
                                          {5, {}, u"단지번호", 30, gvCenter},
                                          {6, {}, {}, 0},
                                          {7, {}, u"State", 50}};

// The eight columns match the eight fields of jesiModel, OrderNo included; the last four have
// width 0.
constexpr GridColumn JesiModelColumns[] = {{1, {}, u"등록차증명", 180},
                                           {2, {}, u"차종", 130, gvCenter},
                                           {3, {}, u"배기량", 60, gvRight},
                                           {4, {}, u"광고차명", 180, gvLeft, gvNormal, ModelName},
                                           {5, {}, u"제시차코드", 0},
                                           {6, {}, u"광고차코드", 0},
                                           {7, {}, {}, 0},
                                           {8, {}, {}, 0}};

constexpr GridColumn ModelColumns[] = {{1, {}, u"차명", 120, gvLeft, gvNormal, CarName},
                                       {2, {}, u"모델명", 300, gvLeft, gvNormal, ModelName},
                                       {3, {}, u"코드", 40, gvCenter, gvNormal, u"20101"},
                                       {4, {}, {}, 0}};

constexpr GridColumn GradeColumns[] = {{1, {}, u"모델명", 340, gvLeft, gvNormal, ModelName},
                                       {2, {}, u"세부", 80},
                                       {3, {}, u"코드", 40, gvCenter},
                                       {4, {}, {}, 16}};

// Column 3 is declared gvJuminNo; fill turns it into gvJuminText before the grid is set up.
constexpr GridColumn CustomColumns[] = {{1, {}, u"고객명", 80, gvLeft, gvNormal, PersonName},
                                        {2, {}, u"고객구분", 70},
                                        {3, {}, u"주민번호", 100, gvLeft, gvJuminNo},
                                        {4, {}, u"우편주소", 200, gvLeft, gvNormal, Address},
                                        {5, {}, u"우편번호", 70, gvCenter, gvZip},
                                        {6, {}, u"주소", 140, gvLeft, gvNormal, AddressDetail},
                                        {7, {}, u"고객번호", 70, gvCenter},
                                        {8, {}, u"전화번호", 80, gvLeft, gvNormal, Phone},
                                        {9, {}, u"핸드폰", 80, gvLeft, gvNormal, Phone},
                                        {10, {}, u"사원번호", 70, gvCenter},
                                        {11, {}, u"법정코드", 80}};

constexpr GridColumn EmpAllColumns[] = {{1, {}, u"시도", 40},
                                        {2, {}, u"지역", 30},
                                        {3, {}, u"단지명", 80, gvLeft, gvNormal, ComplexName},
                                        {4, {}, u"상사명", 150, gvLeft, gvNormal, ShopName},
                                        {5, {}, u"대표자", 50, gvLeft, gvNormal, PersonName},
                                        {6, {}, u"사원명", 50, gvLeft, gvNormal, PersonName},
                                        {7, {}, u"사원번호", 100},
                                        {8, {}, u"증만료일", 70, gvCenter, gvDate},
                                        {9, {}, u"핸드폰번호", 100, gvLeft, gvNormal, Phone},
                                        {10, {}, u"EmpNo", 0},
                                        {11, {}, u"ShopNo", 0}};

constexpr GridColumn ShopColumns[] = {{1, {}, u"시도", 50, gvCenter},
                                      {2, {}, u"지역", 80, gvCenter},
                                      {3, {}, u"단지명", 100, gvLeft, gvNormal, ComplexName},
                                      {4, {}, u"상사명", 200, gvLeft, gvNormal, ShopName},
                                      {5, {}, u"대표명", 80, gvCenter, gvNormal, PersonName},
                                      {6, {}, u"상사코드", 80, gvCenter},
                                      {7, {}, {}, 0},
                                      {8, {}, {}, 0},
                                      {9, {}, {}, 0},
                                      {10, {}, {}, 0},
                                      {11, {}, {}, 0},
                                      {12, {}, {}, 0},
                                      {13, {}, {}, 0},
                                      {14, {}, {}, 0},
                                      {15, {}, {}, 50}};

constexpr GridColumn EmpColumns[] = {{1, {}, u"사원명", 100, gvLeft, gvNormal, PersonName},
                                     {2, {}, u"핸드폰", 100, gvLeft, gvNormal, Phone},
                                     {3, {}, u"직책", 80},
                                     {4, {}, u"사원번호", 80, gvCenter},
                                     {5, {}, u"EmpNo", 16}};

constexpr GridColumn AccCustomColumns[] = {{1, {}, u"상사번호", 80},
                                           {2, {}, u"고객명", 100, gvLeft, gvNormal, PersonName},
                                           {3, {}, u"대표", 80, gvLeft, gvNormal, PersonName},
                                           {4, {}, u"우편주소", 200, gvLeft, gvNormal, Address},
                                           {5, {}, u"고객번호", 80}};

constexpr GridColumn AccCodeColumns[] = {
    {1, {}, u"계정과목", 200}, {2, {}, u"구분", 80}, {3, {}, u"번호", 50, gvRight}};

constexpr GridColumn AccDetailColumns[] = {{1, {}, u"계정과목", 120},
                                           {2, {}, u"구분", 120},
                                           {3, {}, u"번호", 150, gvRight},
                                           {4, {}, u"번호", 50, gvRight},
                                           {5, {}, u"번호", 50, gvRight}};

// This table lists column 0 itself, taking the row-number column's place.
constexpr GridColumn AccMisuColumns[] = {{0, {}, {}, 10},
                                         {1, {}, u"NO", 20},
                                         {2, {}, u"NO", 20},
                                         {3, {}, u"항목", 100},
                                         {4, {}, u"세부항목", 100},
                                         {5, {}, u"처리월", 60},
                                         {6, {}, u"금액", 60, gvRight, gvInt}};

// The columns of a, then those of b.
template<std::size_t N, std::size_t M>
constexpr std::array<GridColumn, N + M> joined(const GridColumn (&a)[N], const GridColumn (&b)[M])
{
    // Example: the 6 entries of EmployeeColumns joined with 1 more give a 7-entry array, a first
    // and then b, built at compile time.
    std::array<GridColumn, N + M> out{};
    std::copy(a, a + N, out.begin());
    std::copy(b, b + M, out.begin() + N);
    return out;
}

// The employee as both employee lookups show it.
constexpr GridColumn EmployeeColumns[] = {{1, {}, u"사원명", 100, gvLeft, gvNormal, PersonName},
                                          {2, {}, u"직책", 80},
                                          {3, {}, u"생년월일", 80, gvLeft, gvNormal, Day},
                                          {4, {}, u"핸드폰", 100, gvLeft, gvNormal, Phone},
                                          {5, {}, u"퇴사일", 80, gvLeft, gvDate},
                                          {6, {}, u"주민번호", 120, gvLeft, gvJuminNo}};

// Seven columns for the seven fields of ownerEmp, with EmpNo hidden at width 0.
constexpr auto OwnerEmpColumns = joined(EmployeeColumns, {{7, {}, u"EmpNo", 0}});

// Ten columns for the ten fields of either branch of saleEmp; the central branch names its sixth
// field Jumin, so getSeekCol finds no JuminNo and DecryptJuminColumn returns at once.
constexpr auto SaleEmpColumns = joined(EmployeeColumns, {{7, {}, u"상사명", 120, gvLeft, gvNormal, ShopName},
                                                         {8, {}, u"상사번호", 80, gvRight},
                                                         {9, {}, u"EmpNo", 0},
                                                         {10, {}, u"GovNo", 0}});

// clang-format off
constexpr LookupSpec Lookups[] = {
    {.Caption = u"단지검색", .DialogWidth = 441, .Columns = DanjiColumns, .Prepare = danji, .AutoPick = true},
    {.Caption = u"지부검색", .DialogWidth = 335, .Columns = GovSubColumns, .Prepare = govSub, .AutoPick = true},
    {.Caption = u"상사조회", .DialogWidth = 498, .Columns = ShopInfoColumns, .Prepare = shopInfo, .AutoPick = true,
     .MarkClosedShops = true},
    {.Caption = u"등록증차명조회", .DialogWidth = 600, .Columns = JesiModelColumns, .Prepare = jesiModel},
    {.Caption = u"세부모델조회", .DialogWidth = 516, .Columns = ModelColumns, .Prepare = byCode<ModelSql>},
    {.Caption = u"모델등급조회", .DialogWidth = 516, .Columns = GradeColumns, .Prepare = byCode<GradeSql>},
    {.Caption = u"고객조회", .DialogWidth = 600, .Columns = CustomColumns, .Prepare = custom, .DecipherJumin = true},
    {.Caption = u"사원전체조회", .DialogWidth = 700, .Columns = EmpAllColumns, .Prepare = empAll},
    {.Caption = u"상사검색", .DialogWidth = 700, .Columns = ShopColumns, .Prepare = shop, .AutoPick = true,
     .MarkClosedShops = true},
    {.Caption = u"사원조회", .DialogWidth = 418, .Columns = EmpColumns, .Prepare = emp, .AutoPick = true},
    {.Caption = u"거래처조회", .DialogWidth = 418, .Columns = AccCustomColumns, .Prepare = accCustom, .AutoPick = true},
    {.Caption = u"계정과목조회", .DialogWidth = 418, .Columns = AccCodeColumns, .Prepare = accCode, .AutoPick = true},
    {.Caption = u"계정세부항목조회", .DialogWidth = 418, .Columns = AccDetailColumns, .Prepare = accDetail,
     .AutoPick = true},
    {.Caption = u"거래처미수금조회", .DialogWidth = 418, .Columns = AccMisuColumns, .Prepare = accMisu, .StartCol = 0,
     .AutoPick = true},
    {.Caption = u"차주사원조회", .DialogWidth = 600, .Columns = OwnerEmpColumns, .Prepare = ownerEmp,
     .DecipherJumin = true},
    {.Caption = u"판매사원조회", .DialogWidth = 600, .Columns = SaleEmpColumns, .Prepare = saleEmp,
     .DecipherJumin = true},
};
// clang-format on

constexpr bool columnsInOrder()
{
    // Every table's columns must satisfy GridColumnsInOrder; RunLookup takes the last column
    // listed for the column count.
    for (const LookupSpec &spec : Lookups) {
        if (!GridColumnsInOrder(spec.Columns))
            return false;
    }
    return true;
}
// A table out of order stops the build instead of failing at run time.
static_assert(columnsInOrder());

} // namespace

const LookupSpec *FindLookupSpec(QStringView caption)
{
    // A linear search over the table; the caption must match exactly, and the first match wins.
    for (const LookupSpec &spec : Lookups) {
        if (caption == spec.Caption)
            return &spec;
    }
    // With no entry, RunLookup clears the grid to one row and the timer closes the dialog as
    // NotFound.
    return nullptr;
}
