#pragma once

#include "data/SqlQuery.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <memory>

// Database access for tests, from the pelmora.conf that scripts/test-env writes ($PELMORA_CONF).
// Each call to a factory opens a fresh connection owned by the caller.
namespace TestDb {
// False (with the reason) when no test database is configured; tests then QSKIP. Under CTest
// (PELMORA_REQUIRE_DB) the missing database also fails the running test.
bool available(QString *why = nullptr);
// Loads $PELMORA_CONF into AppConfig (once); returns false with the reason when it cannot.
bool loadConfig(QString *why = nullptr);

// The association account of govId (database chosen from the gGovID table).
std::unique_ptr<SqlConnection> association(const QString &govId = QStringLiteral("vxshop"));
// The central account GRMEVpla on QUORVEN.
std::unique_ptr<SqlConnection> central();
// The test administrator (all rights), optionally on one database; for setting up and removing rows.
std::unique_ptr<SqlConnection> admin(const QString &database = {});

// Runs one statement with bound values; throws SqlError.
void exec(SqlConnection &c, const QString &sql, const QVariantHash &binds = {});
// Runs a query and returns the first column of the first row (null QVariant when no row).
QVariant scalar(SqlConnection &c, const QString &sql, const QVariantHash &binds = {});

// Rows a test inserts, deleted again (newest first) when the object goes out of scope, also when an
// assertion returns early or an exception leaves the test.
class Rows
{
public:
    explicit Rows(SqlConnection &c);
    ~Rows();
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    // Inserts one row into table ("Table" of the connection's database, or "database.Table"). Every
    // NOT NULL column without a default gets a value of its type (texts and numbers distinct per call,
    // dates from the clock), then overrides (column -> value, a null QVariant for NULL) apply.
    // Returns the row's values as inserted, with a generated auto-increment key. Throws SqlError.
    QVariantHash insertRow(const QString &table, const QVariantHash &overrides = {});
    // Deletes the rows inserted so far, newest first.
    void removeAll();

private:
    struct Inserted
    {
        QString table; // quoted `database`.`table`
        QVariantHash key;
        bool wholeRow; // no primary key: every inserted value identifies the row
    };
    SqlConnection &m_connection;
    QList<Inserted> m_rows;
};
// The dealers whose rows a sweep removes: those numbered, or those whose number is LIKE a pattern
// ("ZI%"; one that begins with a wildcard is refused, so that no sweep reaches the demo dealers).
struct Dealers
{
    QStringList shops = {};
    QString like = {};
};
// Removes every row of the dealers from every table with a ShopNo column in the association's
// databases (VXDATA, QUORVEN and CarCheck, those the server has; the tables are read from
// information_schema once per process), but those of keep: "Table" in any of them, or "database.Table"
// (a name that matches no such table throws SqlError). Returns the number of rows removed.
qint64 removeDealerRows(SqlConnection &admin, const Dealers &dealers, const QStringList &keep = {});

// The association "vxshop" (80) in the central catalogue; returns its city, part of a dealer's
// password cipher.
QString loginAssociationCity(SqlConnection &central);

} // namespace TestDb
