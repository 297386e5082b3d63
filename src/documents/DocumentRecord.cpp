/*
 * Builds and reads the car record that the printed documents fill from. recordColumns lists the
 * selected expressions with their aliases, and openRecord turns them into one SELECT over the sale
 * view joined to the dealer profile, document row and employee, binding every value. fromQuery
 * then copies the first row into a DocumentRecord whose names, raw values and texts stay
 * index-aligned, and value and rawValue look columns up by name. The two GoodNo helpers choose
 * which presentation number the window passes to the query.
 */
#include "documents/DocumentRecord.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "data/UsageLog.h"

#include <QByteArray>

// Linear scan in column order, so for a repeated alias such as SaleAmt the first occurrence
// answers; a missing name gives an empty string, the same as a NULL column.
QString DocumentRecord::value(const QString &name) const
{
    for (int i = 0; i < size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return values.at(i);
    return {};
}

// Same scan over raw, so picture bytes that are blanked in values (DocStamp) are still reachable
// here; a missing name gives an invalid QVariant, whose toByteArray() is empty.
QVariant DocumentRecord::rawValue(const QString &name) const
{
    for (int i = 0; i < size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return raw.at(i);
    return {};
}

DocumentRecord DocumentRecord::fromQuery(const SqlQuery &query)
{
    DocumentRecord record;
    // A query with no row yields a record with no columns, which isEmpty() reports.
    if (query.isEmpty())
        return record;
    const QStringList fields = query.fieldNames();
    // Only row 0 is read; the three lists grow together, so index i names, holds and shows the
    // same column.
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = query.valueAt(0, c);
        record.names.append(fields.at(c));
        record.raw.append(v);
        // NULL and byte values both show as empty text, so a picture never reaches a report object
        // as text.
        record.values.append(v.isNull() || v.typeId() == QMetaType::QByteArray ? QString() : v.toString());
    }
    return record;
}

QString RecordGoodNo(bool ptnShown, int ptnIndex, const QString &goodNo, const QString &oldGoodNo)
{
    // Example: ptnShown true with ptnIndex 0 picks oldGoodNo; ptnShown false, or any other index,
    // picks goodNo.
    return ptnShown && ptnIndex == 0 ? oldGoodNo : goodNo;
}

QString SecondRecordGoodNo(bool ptnShown, int ptnIndex, const QString &saleDay, const QString &goodNo,
                           const QString &oldGoodNo)
{
    // Example: ptnShown false, saleDay "" and oldGoodNo "7" still picks "7"; with saleDay set or
    // oldGoodNo empty it picks goodNo.
    if ((ptnShown && ptnIndex == 0) || (saleDay.isEmpty() && !oldGoodNo.isEmpty()))
        return oldGoodNo;
    return goodNo;
}

namespace {

// The dealer-profile columns that association 12 takes from the dated copy, at the end of the row.
const QStringList kHistoryColumns = {QStringLiteral("ShopName"), QStringLiteral("TopName"),
                                     QStringLiteral("WorkNo"),   QStringLiteral("TopJuminNo"),
                                     QStringLiteral("PermitNo"), QStringLiteral("ShopAddr")};

// One select-list entry: the SQL expression, and the alias that becomes the record's column name
// and so the report object it fills.
struct Column
{
    QString expression;
    QString alias;
};

// With a zip column reading '외국인' only the address prints; otherwise zip and address are joined by
// one space with NULL as '', e.g. zip "12345" and address "X" give "12345 X".
QString address(const QString &zip, const QString &addr)
{
    return QStringLiteral("CASE WHEN A.%1 = '외국인' THEN IFNULL(A.%2, '')"
                          " ELSE CONCAT(IFNULL(A.%1, ''), ' ', IFNULL(A.%2, '')) END")
        .arg(zip, addr);
}

// The list keeps repeated aliases (SaleAmt, SagoMemo, BuyCustomerGbn) and the column order that
// the documents' field loops walk.
QList<Column> recordColumns(bool second)
{
    auto a = [](const char *name) {
        return Column{QStringLiteral("A.") + QLatin1String(name), QLatin1String(name)};
    };
    auto as = [](const char *expr, const char *alias) {
        return Column{QLatin1String(expr), QLatin1String(alias)};
    };
    QList<Column> c = {
        a("ConNo"),
        a("GoodNo"),
        a("SaleNo"),
        a("SaleName"),
        as("A.SaleName", "SaleName2"),
        a("SaleTel"),
        a("SaleDay"),
        a("FirstDay"),
        as("CONCAT(IFNULL(A.CheckStartDay, ''), ' ~ ', IFNULL(A.CheckEndDay, ''))", "CheckDay"),
        {address(QStringLiteral("SaleZipAddr"), QStringLiteral("SaleAddr")), QStringLiteral("SaleAddr")},
        {address(QStringLiteral("BuyZipAddr"), QStringLiteral("BuyAddr")), QStringLiteral("BuyAddr")},
        a("BuyName"),
        as("A.BuyName", "BuyName2"),
        a("BuyTel"),
        as("B.PermitNo", "PermitNo"),
        as("B.ShopName", "ShopName"),
        as("B.TopName", "TopName"),
        a("OldCarNo"),
        a("Km"),
        a("CarKind"),
        a("YYMM"),
        a("JesiModelName"),
        a("FrameNo"),
        a("ConDay"),
        a("ConPay"),
        as("A.ConDay", "ConDay2"),
        a("MidDay"),
        a("MidPay"),
        a("LastDay"),
        a("LastPay"),
        a("SaleAmt"),
        a("RegiAmt"),
        a("RegiCommi"),
        a("SaleCommi"),
        a("BuyCommi"),
        a("ManageAmt"),
        a("OwnMoveDay"),
        a("AttachCnt"),
        a("MortgageCnt"),
        a("SaleEmpName"),
        a("SaleAmt"),
        a("SpcInfo"),
        as("B.TopJuminNo", "TopJuminNo"),
        a("SaleJumin"),
        a("BuyJumin"),
        as("CONCAT(IFNULL(B.ZipAddr, ''), ' ', IFNULL(B.Addr, ''))", "ShopAddr"),
        a("EnginType"),
        a("ShowDay"),
        a("ShowAmt"),
        a("ShowEmpName"),
        a("TotInsureStartDay"),
        a("TotInsureEndDay"),
        a("TotInsureCompany"),
        a("RegiReason"),
        as("B.Tel", "ShopTel"),
        as("B.WorkNo", "WorkNo"),
        as("B.CorporateNo", "CorporateNo"),
        a("Numcc"),
        as("C.PsChairMan", "PsChairMan"),
        as("C.DocStamp", "DocStamp"),
        a("BackTax"),
        a("PenalTax"),
        a("Debit"),
        a("Credit"),
        a("SagoMemo"),
        as("E.MobileNum", "MobileNum"),
        a("State"),
        a("BuyCustomerGbn"),
        a("RegiGbn"),
        a("ReturnNo"),
        a("ReturnDay"),
        a("ReturnBigo"),
        a("SaleGbn"),
        a("BuyGbn"),
        a("AutoGbn"),
        a("Gas"),
        a("ExpAmt"),
        a("BuyLawCode"),
        a("SagoMemo"),
        a("CarDetailOption"),
        as("E.LicenseNo", "LicenseNo"),
        a("DemoAmt"),
        a("RegiType"),
        a("SaleCustomerGbn"),
        a("BuyCustomerGbn"),
        // The car's type for the "차 종" box of the powers of attorney.
        a("CarType"),
    };
    if (second) {
        // The presentation forms read no licence, legal-dong code or repeats, and the business line.
        for (const char *gone : {"LicenseNo", "BuyLawCode"})
            c.removeIf([gone](const Column &col) { return col.alias == QLatin1String(gone); });
        // Only the last of each repeated pair is dropped, because the loop runs from the end and
        // stops at its first hit, so one SagoMemo and one BuyCustomerGbn stay in their earlier
        // place.
        for (const char *repeated : {"SagoMemo", "BuyCustomerGbn"}) {
            for (qsizetype i = c.size() - 1; i >= 0; --i)
                if (c.at(i).alias == QLatin1String(repeated)) {
                    c.removeAt(i);
                    break;
                }
        }
        c.append(as("B.BusiType", "BusiType"));
        c.append(as("B.BusiItem", "BusiItem"));
    }
    return c;
}

void openRecord(SqlQuery &query, const Dealer &dealer, const QString &baseNo, const QString &goodNo,
                bool second)
{
    QList<Column> columns = recordColumns(second);
    // The dated profile applies only to association 12's first record query; the presentation
    // forms' query always reads the current profile.
    const bool history = !second && dealer.govNo == QStringLiteral("12");
    if (history) {
        // The six profile columns leave their place and are re-added at the end of the row, each
        // as the dated value when that is non-empty, else the current one.
        columns.removeIf([](const Column &c) { return kHistoryColumns.contains(c.alias); });
        for (const QString &name : kHistoryColumns) {
            const QString current =
                name == QStringLiteral("ShopAddr")
                    ? QStringLiteral("CONCAT(IFNULL(B.ZipAddr, ''), ' ', IFNULL(B.Addr, ''))")
                    : QStringLiteral("B.") + name;
            const QString dated =
                name == QStringLiteral("ShopAddr") ? QStringLiteral("H.Addr") : QStringLiteral("H.") + name;
            // Example: H.ShopName '' or NULL (no log row matched) falls back to B.ShopName, while
            // a non-empty H.ShopName is used instead of it.
            columns.append({QStringLiteral("COALESCE(NULLIF(%1, ''), %2)").arg(dated, current), name});
        }
    }
    QStringList select;
    for (const Column &c : columns)
        select.append(c.expression + QStringLiteral(" AS ") + c.alias);

    query.reset();
    query.addSql(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")));
    // B is an inner join, so a car whose shop row is missing gives no row at all; C and E are left
    // joins and only empty their own columns.
    query.addSql(
        QStringLiteral(" FROM V_SaleShop A"
                       " JOIN TBL_JH_ShopInfo B ON B.GovNo = A.GovNo AND B.ShopNo = A.ShopNo"
                       " LEFT JOIN TBL_JH_DocInfo C ON C.GovNo = A.GovNo AND C.GovSubNo = :GovSubNo"
                       // The responsible employee; none leaves only its own columns empty.
                       " LEFT JOIN TBL_JH_Employee E ON E.GovNo = A.GovNo AND E.ShopNo = A.ShopNo"
                       "  AND E.EmpNo = COALESCE(NULLIF(A.SaleEmpNo, 0), NULLIF(A.ShowEmpNo, 0), 1)"));
    // H is the shop's newest log row dated on or before the sale day, or the show day while
    // SaleDay is empty; equal days go to the later InDate, then the higher Seq.
    if (history)
        query.addSql(QStringLiteral(" LEFT JOIN TBL_JH_ShopInfoLog H ON H.Seq = ("
                                    "  SELECT L.Seq FROM TBL_JH_ShopInfoLog L"
                                    "   WHERE L.ShopNo = A.ShopNo"
                                    "     AND L.LogDay <= COALESCE(NULLIF(A.SaleDay, ''), A.ShowDay)"
                                    "   ORDER BY L.LogDay DESC, L.InDate DESC, L.Seq DESC LIMIT 1)"));
    // GovNo and ShopNo are bound once and compared against both A and B.
    query.addSql(QStringLiteral(" WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo"
                                "   AND B.GovNo = :GovNo AND B.ShopNo = :ShopNo"
                                "   AND A.BaseNo = :BaseNo AND A.GoodNo = :GoodNo"));
    query.bind(QStringLiteral("GovSubNo"), QStringLiteral("1"));
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    // Ledger and presentation numbers are trimmed before binding, so spaces around the window's
    // text take no part in the match.
    query.bind(QStringLiteral("BaseNo"), baseNo.trimmed());
    query.bind(QStringLiteral("GoodNo"), goodNo.trimmed());
    query.open();
}

} // namespace

void OpenRecordQuery(SqlQuery &query, const Dealer &dealer, const QString &baseNo, const QString &goodNo)
{
    openRecord(query, dealer, baseNo, goodNo, false);
}

void OpenSecondRecordQuery(SqlQuery &query, const Dealer &dealer, const QString &baseNo,
                           const QString &goodNo)
{
    openRecord(query, dealer, baseNo, goodNo, true);
}

void WriteDocumentLog(SqlQuery &query, const QString &shopNo)
{
    // The category and form names are fixed; only the dealer varies.
    WriteUsageLog(query, shopNo, QStringLiteral("신고양식"), QStringLiteral("이전등록신청서"));
}
