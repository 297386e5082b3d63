#pragma once

#include <QString>

class SqlQuery;

// The association mail window's statements; every value is bound.
namespace DocMailQueries {

// Puts on query (opens nothing) the confirmed, live mails of the dealer's groups for its branch
// (GovSubNo "1" or govSubNo), newest first, with ReadYn "Y" once the dealer has read one; a non-empty
// docGbn, title and day narrow them to that kind, titles containing title and days containing day.
void PrepareMailSearch(SqlQuery &query, const QString &shopNo, const QString &govSubNo, const QString &docGbn,
                       const QString &title, const QString &day);

// Records that the dealer has read mail mailId (once).
void MarkRead(SqlQuery &query, const QString &shopNo, int mailId);

// Opens on query the letterhead of mail mailId: its Ref and chairman line with its association
// branch's document settings, stamp and logo.
void OpenLetterHead(SqlQuery &query, int mailId);

} // namespace DocMailQueries
