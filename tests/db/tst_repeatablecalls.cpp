#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Which procedures the program runs again after a deadlock or a lock wait given up, against the
// server's routines: every procedure an association account may call that writes either does its
// writes in one transaction of its own with an exit handler that rolls it back, or its comment in
// db/ says "-- Safe to run again: <why>"; the program's list (IsRepeatableProcedure) is exactly those.
namespace {
struct Routine
{
    QString schema;
    QString name;
    QString body; // without comments (the server keeps none)
};

const QRegularExpression &statementWrite()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?:^|;|\bTHEN\b|\bELSE\b|\bBEGIN\b|\bDO\b)\s*(?:INSERT|UPDATE|DELETE|REPLACE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QStringList calledNames(const QString &body)
{
    static const QRegularExpression re(QStringLiteral(R"(\bCALL\s+(?:`?\w+`?\.)?`?(\w+)`?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = re.globalMatch(body); it.hasNext();)
        names << it.next().captured(1).toLower();
    return names;
}

// The procedures whose comment in db/ declares them safe to run again.
QSet<QString> declaredSafe()
{
    QSet<QString> names;
    static const QRegularExpression re(
        QStringLiteral(R"(^--\s*Safe to run again:\s*\S[^\n]*\n(?:--[^\n]*\n)*CREATE PROCEDURE\s+`?(\w+))"),
        QRegularExpression::MultilineOption);
    const QString db = qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/db");
    for (const QString &folder : {QStringLiteral("association"), QStringLiteral("carcheck")}) {
        const QDir dir(db + QLatin1Char('/') + folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = re.globalMatch(text); it.hasNext();)
                names.insert(it.next().captured(1).toLower());
        }
    }
    return names;
}
} // namespace

class TestRepeatableCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writersAreSafeToRunAgain();
    void transactionCheck_data();
    void transactionCheck();

private:
    bool writes(const QString &name, QSet<QString> &seen) const;
    bool inOwnTransaction(const QString &body) const;

    QHash<QString, Routine> m_routines; // by lower-case name
};

void TestRepeatableCalls::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    auto admin = TestDb::admin();
    SqlQuery q(*admin,
               QStringLiteral(
                   "SELECT ROUTINE_SCHEMA, ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                   "WHERE ROUTINE_SCHEMA IN ('VXDATA', 'CarCheck', 'QUORVEN')"));
    q.open();
    for (; !q.eof(); q.next())
        m_routines.insert(q.str(1).toLower(), {q.str(0), q.str(1), q.str(2)});
    QVERIFY(m_routines.contains(QStringLiteral("sp_jh_jesinew")));
}

// A procedure writes when a statement of it does, or a procedure it calls writes.
bool TestRepeatableCalls::writes(const QString &name, QSet<QString> &seen) const
{
    if (seen.contains(name) || !m_routines.contains(name))
        return false;
    seen.insert(name);
    const QString &body = m_routines.value(name).body;
    if (statementWrite().match(body).hasMatch())
        return true;
    for (const QString &called : calledNames(body)) {
        if (writes(called, seen))
            return true;
    }
    return false;
}

// An exit handler that rolls back and passes the error on, a transaction started before the first
// write (a statement, or a call of a writing procedure) and committed after the last.
bool TestRepeatableCalls::inOwnTransaction(const QString &body) const
{
    static const QRegularExpression handler(
        QStringLiteral(
            R"(DECLARE\s+EXIT\s+HANDLER\s+FOR\s+SQLEXCEPTION\s+BEGIN\b(?:(?!\bEND\s*;).)*?\bROLLBACK\b(?:(?!\bEND\s*;).)*?\bRESIGNAL\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!handler.match(body).hasMatch())
        return false;
    const qsizetype start = body.indexOf(QLatin1String("START TRANSACTION"), 0, Qt::CaseInsensitive);
    const qsizetype commit = body.lastIndexOf(QLatin1String("COMMIT"), -1, Qt::CaseInsensitive);
    if (start < 0 || commit < start)
        return false;
    qsizetype first = -1;
    qsizetype last = -1;
    for (auto it = statementWrite().globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        first = first < 0 ? m.capturedStart() : first;
        last = m.capturedEnd();
    }
    static const QRegularExpression call(QStringLiteral(R"(\bCALL\s+(?:`?\w+`?\.)?`?(\w+)`?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = call.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        QSet<QString> seen;
        if (!writes(m.captured(1).toLower(), seen))
            continue;
        first = first < 0 ? m.capturedStart() : qMin(first, m.capturedStart());
        last = qMax(last, m.capturedEnd());
    }
    return first < 0 || (start < first && last < commit);
}

void TestRepeatableCalls::writersAreSafeToRunAgain()
{
    auto admin = TestDb::admin();
    // What the association account may call: its EXECUTE grants.
    SqlQuery q(*admin, QStringLiteral("SELECT Routine_name FROM mysql.procs_priv WHERE User = 'vxshop' "
                                      "AND Routine_type = 'PROCEDURE' AND Db IN ('VXDATA', 'CarCheck')"));
    q.open();
    QStringList callable;
    for (; !q.eof(); q.next())
        callable << q.str(0).toLower();
    QVERIFY(callable.contains(QStringLiteral("sp_jh_salesavenew")));
    QVERIFY(!callable.contains(QStringLiteral("sp_jh_nextno")));
    const QSet<QString> declared = declaredSafe();
    QVERIFY(declared.contains(QStringLiteral("sp_jh_listingremove")));
    QStringList faults;
    int writers = 0;
    for (const QString &name : std::as_const(callable)) {
        QSet<QString> seen;
        const bool writer = writes(name, seen);
        const bool own = inOwnTransaction(m_routines.value(name).body);
        const bool safe = own || declared.contains(name);
        writers += writer ? 1 : 0;
        if (writer && !safe)
            faults << name + QStringLiteral(": writes outside one transaction with an exit handler, and is "
                                            "not declared safe to run again");
        if (IsRepeatableProcedure(name) != safe)
            faults << name + QStringLiteral(": the program %1 it again")
                                 .arg(IsRepeatableProcedure(name) ? QStringLiteral("runs")
                                                                  : QStringLiteral("does not run"));
    }
    // Not callable: never run again.
    for (const Routine &r : std::as_const(m_routines)) {
        if (!callable.contains(r.name.toLower()) && IsRepeatableProcedure(r.name))
            faults << r.name + QStringLiteral(": no account may call it, yet it is listed");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(writers > 30);
}

void TestRepeatableCalls::transactionCheck_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("own");
    const QString handler =
        QStringLiteral("DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END; ");
    QTest::newRow("one transaction") << QStringLiteral("BEGIN ") + handler +
                                            QStringLiteral(
                                                "START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
                                     << true;
    QTest::newRow("no handler") << QStringLiteral("BEGIN START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
                                << false;
    QTest::newRow("handler without rollback")
        << QStringLiteral("BEGIN DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN RESIGNAL; END; "
                          "START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
        << false;
    QTest::newRow("a write before the transaction")
        << QStringLiteral("BEGIN ") + handler +
               QStringLiteral("INSERT INTO L VALUES (1); START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
        << false;
    QTest::newRow("a write after the commit")
        << QStringLiteral("BEGIN ") + handler +
               QStringLiteral("START TRANSACTION; UPDATE T SET A = 1; COMMIT; DELETE FROM L; END")
        << false;
    QTest::newRow("a writing step called before the transaction")
        << QStringLiteral("BEGIN ") + handler +
               QStringLiteral(
                   "CALL SP_JH_NextNo(1, 2, 3, @n); START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
        << false;
    QTest::newRow("FOR UPDATE is a read")
        << QStringLiteral("BEGIN ") + handler +
               QStringLiteral(
                   "SELECT 1 FROM T FOR UPDATE; START TRANSACTION; UPDATE T SET A = 1; COMMIT; END")
        << true;
}

// The check itself, on bodies made for it.
void TestRepeatableCalls::transactionCheck()
{
    QFETCH(QString, body);
    QFETCH(bool, own);
    QCOMPARE(inOwnTransaction(body), own);
}

QTEST_GUILESS_MAIN(TestRepeatableCalls)
#include "tst_repeatablecalls.moc"
