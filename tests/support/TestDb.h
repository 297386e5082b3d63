#pragma once

#include "data/SqlQuery.h"

#include <QString>
#include <QVariantHash>
#include <memory>

// Database access for tests, from the pelmora.conf that scripts/test-env writes ($PELMORA_CONF).
// Each call to a factory opens a fresh connection owned by the caller.
namespace TestDb {
// False (with the reason) when no test database is configured; tests then QSKIP.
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
} // namespace TestDb
