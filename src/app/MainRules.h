#pragma once

#include <QList>
#include <QPair>
#include <QString>

class SqlQuery;

// Rules and queries behind the main window's commands.
namespace MainRules {

// True when the outside IP is registered for the dealer complex.
bool ShopIpRegistered(SqlQuery &q, const QString &danjiNo, const QString &outIp);

// Unread notices that reach the dealer (its branch or branch 1, released, in one of its groups).
int UnreadNoticeCount(SqlQuery &q, const QString &shopNo, const QString &govSubNo);

// Marks the installation's login row as ended.
void WriteLogOut(SqlQuery &q, const QString &shopNo, const QString &prgId);

// The detailed register lookup's gate: empty message means the window may open.
struct WonbuGate
{
    QString message;
    bool showPoints = false;
    long long balance = 0;
};
WonbuGate CheckWonbuGate(SqlQuery &q, const QString &govNo, const QString &shopNo, bool wonbuYN);

// The sales-manager password dialog's check.
bool SaleMgPasswordMatches(SqlQuery &q, const QString &shopNo, const QString &city, const QString &typed);

// The search panel's catalogue lists from the central database, as (code, name) pairs: the makers
// in use (parent ignored), the cars of a maker code, or the models of a car code.
enum class Catalogue
{
    Makers,
    Cars,
    Models
};
QList<QPair<QString, QString>> CatalogueItems(SqlQuery &q, Catalogue list, const QString &parent);

// The association number of a login id (TBL_GovInfo); empty when the id names none.
QString GovNoOf(SqlQuery &q, const QString &govId);

// "#,##0" of a whole number.
QString FormatAmount(long long value);

} // namespace MainRules
