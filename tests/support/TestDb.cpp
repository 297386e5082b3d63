/*
 * Opens database connections for tests from the configuration that $PELMORA_CONF names, and runs
 * single statements on them. Under CTest, a static initializer picks the per-test server's
 * configuration before main. loadConfig reads the configuration once and caches the result, and
 * available adds the check for a [test] section. Each factory builds on baseParams and opens a new
 * connection that the caller owns. exec and scalar bind values by name and run one statement.
 */
#include "support/TestDb.h"

#include "support/TestFailure.h"

#include "data/DbTargets.h"
#include "platform/AppConfig.h"

namespace {
SqlConnectParams baseParams()
{
    SqlConnectParams p;
    p.host = AppConfig::value(QStringLiteral("server"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    // These defaults apply when the configuration has no [server] host or port.
    p.port = AppConfig::intValue(QStringLiteral("server"), QStringLiteral("port"), 13316);
    p.connectTimeoutSec = 5;
    p.application = QStringLiteral("Pelmora-test");
    ServerTlsSettings(&p.tls, &p.caFile);
    return p;
}

std::unique_ptr<SqlConnection> connect(const SqlConnectParams &p)
{
    auto c = std::make_unique<SqlConnection>();
    c->setParams(p);
    // Opened here, so callers get a connection ready to query.
    c->open();
    return c;
}
// Under ./test every database test gets a server of its own from CTest's resource allocation
// ("id:N,slots:1"); its settings are $PELMORA_TEST_SERVERS_DIR/N/pelmora.conf. Set before main, so
// that everything in the process (and a program it starts) reads the same file.
[[maybe_unused]] const bool serverChosen = [] {
    const QString group = qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_DBSERVER");
    const QString root = qEnvironmentVariable("PELMORA_TEST_SERVERS_DIR");
    if (group.isEmpty() || root.isEmpty())
        return false;
    // From "id:3,slots:1" the first section is "id:3" and the part after the colon is "3", which
    // gives $PELMORA_TEST_SERVERS_DIR/3/pelmora.conf.
    const QString id = group.section(QLatin1Char(','), 0, 0).section(QLatin1Char(':'), 1);
    // Set in the environment, so programs the test starts inherit the same configuration.
    qputenv("PELMORA_CONF", QStringLiteral("%1/%2/pelmora.conf").arg(root, id).toLocal8Bit());
    return true;
}();
} // namespace

bool TestDb::loadConfig(QString *why)
{
    // Under CTest only a declared database test has a server to itself (pelmora_database_test); any
    // other would share one with whatever runs beside it.
    if (qEnvironmentVariableIsSet("PELMORA_REQUIRE_DB") &&
        !qEnvironmentVariableIsSet("PELMORA_DATABASE_TEST")) {
        const QString undeclared =
            QStringLiteral("this test uses the database server: mark its pelmora_test line "
                           "DATABASE in tests/CMakeLists.txt");
        TestKit::fail(undeclared);
        if (why)
            *why = undeclared;
        return false;
    }
    // The outcome is cached on the first call: a later change to PELMORA_CONF has no effect, and a
    // failure is reported again on every call without a retry.
    static bool loaded = false;
    static QString error;
    if (!loaded) {
        if (qEnvironmentVariable("PELMORA_CONF").isEmpty())
            error = QStringLiteral("PELMORA_CONF is not set (run through ./test or scripts/test-env)");
        else if (AppConfig::loadFrom(qEnvironmentVariable("PELMORA_CONF"), &error))
            error.clear();
        loaded = true;
    }
    if (why)
        *why = error;
    return error.isEmpty();
}

bool TestDb::available(QString *why)
{
    QString reason;
    // A configuration that loads but has no [test] admin_user counts as no test database.
    if (loadConfig(&reason) &&
        AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_user")).isEmpty())
        reason = QStringLiteral("the configuration has no [test] section");
    if (why)
        *why = reason;
    // Under CTest the database is part of the suite: its absence fails the test instead of skipping it.
    if (!reason.isEmpty() && qEnvironmentVariableIsSet("PELMORA_REQUIRE_DB"))
        TestKit::fail(QStringLiteral("no test database: %1").arg(reason));
    return reason.isEmpty();
}

std::unique_ptr<SqlConnection> TestDb::association(const QString &govId)
{
    // The result is ignored, so a missing configuration leaves baseParams and the password at
    // their defaults.
    loadConfig();
    SqlConnectParams p = baseParams();
    p.database = AssociationDatabase(govId);
    p.user = govId;
    // The password is the [test] gov_pass followed by the server's association suffix.
    p.password = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass")) +
                 AppConfig::value(QStringLiteral("server"), QStringLiteral("association_suffix"));
    return connect(p);
}

std::unique_ptr<SqlConnection> TestDb::central()
{
    loadConfig();
    SqlConnectParams p = baseParams();
    p.database = QStringLiteral("QUORVEN");
    p.user = QStringLiteral("GRMEVpla");
    p.password = AppConfig::value(QStringLiteral("server"), QStringLiteral("central_password"));
    return connect(p);
}

std::unique_ptr<SqlConnection> TestDb::admin(const QString &database)
{
    loadConfig();
    SqlConnectParams p = baseParams();
    p.database = database;
    p.user = AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_user"));
    p.password = AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_password"));
    return connect(p);
}

void TestDb::exec(SqlConnection &c, const QString &sql, const QVariantHash &binds)
{
    SqlQuery q(&c);
    q.setSql(sql);
    // Each hash entry is bound by its key as the parameter name.
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

QVariant TestDb::scalar(SqlConnection &c, const QString &sql, const QVariantHash &binds)
{
    SqlQuery q(&c);
    q.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    // An empty result gives a null QVariant rather than an error.
    return q.isEmpty() ? QVariant() : q.value(0);
}

QString TestDb::loginAssociationCity(SqlConnection &central)
{
    // ON DUPLICATE KEY UPDATE GovID = GovID leaves an existing row unchanged, so the call can
    // repeat; the City read back is that of whatever row already exists.
    exec(central, QStringLiteral("INSERT INTO TBL_GovInfo (GovID, GovNo, GovName, GovShortName, City) "
                                 "VALUES ('vxshop', '80', '서울자동차매매사업조합', '서울', '서울') "
                                 "ON DUPLICATE KEY UPDATE GovID = GovID"));
    return scalar(central, QStringLiteral("SELECT City FROM TBL_GovInfo WHERE GovID = 'vxshop'")).toString();
}
