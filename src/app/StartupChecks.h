#pragma once

#include <QString>
#include <QStringList>

class SqlQuery;

// What the login and the dealer switch check and load for the current dealer.
namespace StartupChecks {

enum class Wave
{
    Login,
    DealerSwitch
};

// The guarantee-insurance message, empty when none is due.
QString InsuranceWarning(const QString &warrantyEndDay, int alramMonth, int alramDay);
// The same of a dealer's profile row (WarrantyEndDay, AlramMonth, AlramDay) at the query's current row.
QString InsuranceWarning(const SqlQuery &profile);

// The employee warning of the dealer, empty when nobody is due.
QString EmployeeWarning(SqlQuery &q, const QString &govNo, const QString &shopNo, Wave wave);

// Memo text of the long-unsold cars (two lines), empty when there are none or the association does not check.
QString LongUnsoldCars(SqlQuery &q, const QString &govNo, const QString &shopNo);

// Employees offered in the search panel, as parallel lists.
void LoadEmployeeLists(SqlQuery &q, const QString &govNo, const QString &shopNo, QStringList *empNos,
                       QStringList *empNames);

// True when the server's version text is greater than the local one (ordinal comparison).
bool ServerVersionIsNewer(const QString &serverVersion, const QString &localVersion);

// Reads the newest version the server offers into gServerVersion (the local one when the server holds
// none or refuses to tell; a lost connection is thrown) and says whether it is newer than the local one.
bool CheckServerVersion(SqlQuery &q, const QString &localVersion);
// CheckServerVersion when the last read is kServerVersionEveryMinutes old or more (or there was none),
// else the answer of the version read then.
inline constexpr int kServerVersionEveryMinutes = 5;
bool CheckServerVersionWhenDue(SqlQuery &q, const QString &localVersion);

} // namespace StartupChecks
