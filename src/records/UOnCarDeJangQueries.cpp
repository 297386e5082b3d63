/*
 * Builds the listing ledger's statements on a shared SqlQuery: the filtered search over
 * V_PhotoMan_Car, the procedure call that removes one listing, and the city and area lists of the
 * region codes. Each function resets the query before adding text, so earlier statements and
 * bindings on it are dropped. PrepareListingSearch only prepares, and the caller opens the search.
 * RemoveListing, OpenCities and OpenAreas open the query themselves. Filter values reach SQL only
 * through named bindings. KmLimit turns the chosen mileage item's text into the bound kilometre
 * number.
 */
#include "records/UOnCarDeJangQueries.h"

#include "data/SqlQuery.h"

namespace OnCarDeJang {

// Worked example: "50,000 km이하" finds "km" at 7, cuts "50,000 ", drops the comma, and the trimmed
// "50000" parses to 50000. A "km" at position 0, or no "km" at all (-1), gives nullopt. So does
// any text before "km" that toInt rejects, including a number too large for int.
std::optional<int> KmLimit(const QString &item)
{
    const qsizetype km = item.indexOf(QLatin1String("km"), 0, Qt::CaseInsensitive);
    if (km <= 0)
        return std::nullopt;
    QString digits = item.left(km);
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const int limit = digits.trimmed().toInt(&ok);
    return ok ? std::optional<int>(limit) : std::nullopt;
}

// Every condition is appended after WHERE LiveYN = 'Y' and begins with AND, so any mix of filters
// joins up. ORDER BY and LIMIT are always added last, after all conditions.
void PrepareListingSearch(SqlQuery &q, const ListingFilter &f)
{
    q.reset();
    q.addSql(QStringLiteral(
        "SELECT ImageYN,"
        " DemoDay, OldCarNo, CarName, ModelName, GradeName, YYMM, FirstDay, AutoGbn, Gas, Color, Km, DemoAmt,"
        " DealerAmt, JesiModelName, SagoMemo, CarDetailOption, Area, DanjiName, ShopName, Tel, EmpName,"
        " EmpMobileNum, ShopNo, DemoNo, DemoYN, CarOption, AttachCnt, MortgageCnt, ArrearBigo, CarCode,"
        " ModelCode, GradeCode, EmpNo, SagoMemo, GoodNo, Numcc JesiNumcc, LineDemo, GovNo"
        " FROM V_PhotoMan_Car WHERE LiveYN = 'Y'"));
    // Binds under the column's own name, so each column can be used once per statement. An empty
    // value adds neither text nor binding.
    const auto equal = [&q](const QString &value, const QString &column) {
        if (value.isEmpty())
            return;
        q.addSql(QStringLiteral(" AND ") + column + QStringLiteral(" = :") + column);
        q.bind(column, value);
    };
    // A substring match: the value is passed through LikeEscaped before binding, and CONCAT wraps
    // it in '%' on the server, so the user's text is never pasted into the SQL.
    const auto contains = [&q](const QString &value, const QString &column) {
        if (value.isEmpty())
            return;
        q.addSql(QStringLiteral(" AND ") + column + QStringLiteral(" LIKE CONCAT('%', :") + column +
                 QStringLiteral(", '%')"));
        q.bind(column, LikeEscaped(value));
    };
    // The provisional state's text is bound rather than written into the statement.
    if (f.provisional) {
        q.addSql(QStringLiteral(" AND DemoType = :Provisional"));
        q.bind(QStringLiteral("Provisional"), QStringLiteral("원부"));
    }
    contains(f.oldCarNo, QStringLiteral("OldCarNo"));
    // Shop and association numbers are bound as given, empty ones included. Unticking the box
    // lists every dealer's live listings.
    if (f.ownOnly) {
        q.addSql(QStringLiteral(" AND ShopNo = :ShopNo AND GovNo = :GovNo"));
        q.bind(QStringLiteral("ShopNo"), f.shopNo);
        q.bind(QStringLiteral("GovNo"), f.govNo);
    }
    // Either advertising box needs DemoYN 'Y'. With both ticked that condition is added once, plus
    // both code checks.
    if (f.advertised || f.registered)
        q.addSql(QStringLiteral(" AND DemoYN = 'Y'"));
    // IFNULL counts a null code as 0, so listings without a code are left out as well as those
    // with 0.
    if (f.advertised)
        q.addSql(QStringLiteral(" AND IFNULL(CarCode, 0) <> 0"));
    if (f.registered)
        q.addSql(QStringLiteral(" AND IFNULL(ModelCode, 0) <> 0"));
    equal(f.city, QStringLiteral("City"));
    equal(f.area, QStringLiteral("Area"));
    if (!f.fromYear.isEmpty()) {
        q.addSql(QStringLiteral(" AND YYMM >= :FromYear"));
        q.bind(QStringLiteral("FromYear"), f.fromYear);
    }
    if (!f.toYear.isEmpty()) {
        q.addSql(QStringLiteral(" AND YYMM <= :ToYear"));
        q.bind(QStringLiteral("ToYear"), f.toYear);
    }
    equal(f.autoGbn, QStringLiteral("AutoGbn"));
    equal(f.gas, QStringLiteral("Gas"));
    equal(f.color, QStringLiteral("Color"));
    // A mileage item without a readable number adds no mileage condition.
    if (const std::optional<int> km = KmLimit(f.kmItem)) {
        q.addSql(QStringLiteral(" AND Km <= :Km"));
        q.bind(QStringLiteral("Km"), *km);
    }
    if (f.noCheckNo)
        q.addSql(QStringLiteral(" AND CheckNoYN = 'N'"));
    if (f.noPhoto)
        q.addSql(QStringLiteral(" AND ImageYN = 'N'"));
    if (f.noPrice)
        q.addSql(QStringLiteral(" AND DemoAmt = 0"));
    contains(f.jesiModelName, QStringLiteral("JesiModelName"));
    // Car and model codes count only under a maker, and the model code only under a car. A car
    // code without a maker is ignored. An empty model code under a car adds nothing, through
    // equal.
    if (!f.makerCode.isEmpty()) {
        equal(f.makerCode, QStringLiteral("MakerCode"));
        if (!f.carCode.isEmpty()) {
            equal(f.carCode, QStringLiteral("CarCode"));
            equal(f.modelCode, QStringLiteral("ModelCode"));
        }
    }
    equal(f.empNo, QStringLiteral("EmpNo"));
    // MaxRows is appended as text, not bound. Rows with the same DemoDay are ordered by newest
    // InDate.
    q.addSql(QStringLiteral(" ORDER BY DemoDay DESC, InDate DESC LIMIT ") + QString::number(MaxRows));
}

// The changed-row count is the first column of the procedure's first row, or 0 when it returns no
// row. The query is reset afterwards, so it is left without an open result. The listing number is
// trimmed; the shop number is passed as is.
qint64 RemoveListing(SqlQuery &q, const QString &demoNo, const QString &shopNo)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_ListingRemove(:ShopNo, :DemoNo)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("DemoNo"), demoNo.trimmed());
    q.open();
    const qint64 changed = q.isEmpty() ? 0 : q.value(0).toLongLong();
    q.reset();
    return changed;
}

// GROUP BY folds the many code rows of one city into one row per city. The result stays open on
// the query for the caller to read and close.
void OpenCities(SqlQuery &q)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT CodeGroupNo, CodeGroupName FROM TBL_CommonCode WHERE GroupCode = :G"
                            " AND CodeGroupNo <> 16 GROUP BY CodeGroupNo, CodeGroupName"
                            " ORDER BY CodeGroupNo"));
    q.bind(QStringLiteral("G"), QStringLiteral("002"));
    q.open();
}

// The result stays open on the query, one area name per code row of that city, ordered by CodeNo.
void OpenAreas(SqlQuery &q, const QString &cityNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT CodeName FROM TBL_CommonCode WHERE GroupCode = :G"
                            " AND CodeGroupNo = :City ORDER BY CodeNo"));
    q.bind(QStringLiteral("G"), QStringLiteral("002"));
    q.bind(QStringLiteral("City"), cityNo);
    q.open();
}

} // namespace OnCarDeJang
