#pragma once

#include <QHash>
#include <QString>

class SqlQuery;

// Rules and queries behind the main window's commands.
namespace MainRules {

// Visibility of the commands after the login, by object name (menu items N.., buttons Btn.., the two
// command bars ADocP and PaBtn). Names not in the result keep their design-time visibility.
QHash<QString, bool> CommandSwitches(const QString &govNo, bool shopIpRegistered);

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

// "#,##0" of a whole number.
QString FormatAmount(long long value);

} // namespace MainRules
