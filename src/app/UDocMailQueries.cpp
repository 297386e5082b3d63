/*
 * Builds the association mail window's three statements on a SqlQuery that the caller passes in:
 * the mail list search, the read mark and the letterhead lookup. Each one calls reset() before it
 * adds its text. The search only sets its text and bindings and leaves opening to the caller,
 * MarkRead executes at once, and OpenLetterHead opens a result set.
 */
#include "app/UDocMailQueries.h"

#include "data/SqlQuery.h"

namespace DocMailQueries {

void PrepareMailSearch(SqlQuery &q, const QString &shopNo, const QString &govSubNo, const QString &docGbn,
                       const QString &title, const QString &day)
{
    q.reset();
    q.addSql(QStringLiteral(
        "SELECT M.MailID, CASE WHEN R.MailID IS NULL THEN 'N' ELSE 'Y' END AS ReadYn, M.YY, M.DocGbn,"
        "       M.ExecDay, M.DocTitle, M.Recv, M.AddFile, M.DocNo, G.GroupName, M.Receiver"
        "  FROM TBL_JH_DocMail M"
        "  JOIN TBL_JH_DocSubGroup S ON S.GroupID = M.GroupID AND S.ShopNo = :ShopNo"
        "  LEFT JOIN TBL_JH_DocGroup G ON G.GroupID = M.GroupID"
        "  LEFT JOIN TBL_JH_DocReadCheck R ON R.MailID = M.MailID AND R.ShopNo = :ShopNo"
        " WHERE M.GovSubNo IN ('1', :GovSubNo)"
        "   AND IFNULL(M.CfmDay, '') <> ''"
        "   AND M.UseYN = 'Y'"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("GovSubNo"), govSubNo);
    // A filter is appended only when its text is non-empty, so an empty kind, title or day adds no
    // condition at all.
    if (!docGbn.isEmpty()) {
        q.addSql(QStringLiteral("   AND M.DocGbn = :DocGbn"));
        q.bind(QStringLiteral("DocGbn"), docGbn);
    }
    if (!title.isEmpty()) {
        // INSTR(...) > 0 is a substring test, so a title filter of "회의" matches any title that
        // contains it anywhere.
        q.addSql(QStringLiteral("   AND INSTR(M.DocTitle, :DocTitle) > 0"));
        q.bind(QStringLiteral("DocTitle"), title);
    }
    if (!day.isEmpty()) {
        q.addSql(QStringLiteral("   AND INSTR(M.ExecDay, :ExecDay) > 0"));
        q.bind(QStringLiteral("ExecDay"), day);
    }
    // ORDER BY has to follow every optional AND clause, which is why it is added last.
    q.addSql(QStringLiteral(" ORDER BY M.MailID DESC"));
}

void MarkRead(SqlQuery &q, const QString &shopNo, int mailId)
{
    q.reset();
    // The NOT EXISTS guard makes a second mark of the same shop and mail insert nothing, so
    // opening a mail again leaves one row. :ShopNo and :MailID each appear twice and are bound
    // once by name.
    q.addSql(QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID)"
                            " SELECT :ShopNo, :MailID FROM DUAL"
                            " WHERE NOT EXISTS (SELECT 1 FROM TBL_JH_DocReadCheck"
                            "                    WHERE ShopNo = :ShopNo AND MailID = :MailID)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("MailID"), mailId);
    q.exec();
}

void OpenLetterHead(SqlQuery &q, int mailId)
{
    q.reset();
    // The LEFT JOIN keeps the mail row when no TBL_JH_DocInfo row matches its GovNo and GovSubNo,
    // and the info columns then come back null.
    q.addSql(QStringLiteral(
        "SELECT M.Ref, I.DocNoType, I.DocPyoa, I.Addr, I.DocTitle AS GovTitle, M.PsChairMan, I.PsGovName,"
        "       I.Damdang, I.Addr2, I.DocStamp, I.DocLogo"
        "  FROM TBL_JH_DocMail M"
        "  LEFT JOIN TBL_JH_DocInfo I ON I.GovNo = M.GovNo AND I.GovSubNo = M.GovSubNo"
        " WHERE M.MailID = :MailID"));
    q.bind(QStringLiteral("MailID"), mailId);
    q.open();
}

} // namespace DocMailQueries
