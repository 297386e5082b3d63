#include "data/SqlQuery.h"
#include "lib/ActionGuard.h"
#include "platform/ProgramLog.h"
#include "support/ClusterNodes.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A node of the cluster of scripts/test-cluster ($PELMORA_CLUSTER_DIR) split off from the others
// (gmcast.isolate) refuses the program's statements with 1047: a clerk's action on it says in Korean
// that a cluster node is not ready, below the window's own text, and the program's log keeps the
// server's words. Node 3 is split off and joins again.
namespace {

// A status value; SHOW is answered by a node that is not ready too.
QString status(SqlConnection &c, const QString &name)
{
    SqlQuery q(&c);
    q.setSql(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(name));
    q.open();
    return q.isEmpty() ? QString() : q.value(1).toString();
}

const QString kNotReady = QStringLiteral("데이터베이스 클러스터의 노드가 아직 작업할 준비가 되지 않아");
} // namespace

class TestNodeNotReady : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clerkReadsNodeNotReady();

private:
    // Node 3 joined again and synced; its reads wait for the cluster as before.
    void rejoin();

    SqlConnectParams m_gov;
    std::unique_ptr<SqlConnection> m_admin3;
    bool m_isolated = false;
    QTemporaryDir m_state;
};

void TestNodeNotReady::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    if (ClusterNodes::port(3) == 0)
        QFAIL("no cluster: PELMORA_CLUSTER_DIR names no nodes (scripts/test-cluster)");
    m_gov = TestDb::association()->params();
    m_admin3 =
        ClusterNodes::connectAt(TestDb::admin(QStringLiteral("VXDATA"))->params(), ClusterNodes::port(3));
    QVERIFY(ProgramLog::start(m_state.filePath(QStringLiteral("Pelmora/pelmora.log"))));
}

void TestNodeNotReady::cleanupTestCase()
{
    ProgramLog::stop();
    if (m_isolated)
        rejoin();
}

void TestNodeNotReady::rejoin()
{
    TestDb::exec(*m_admin3, QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'"));
    m_isolated = false;
    QElapsedTimer waited;
    waited.start();
    while (status(*m_admin3, QStringLiteral("wsrep_local_state")) != QLatin1String("4") ||
           status(*m_admin3, QStringLiteral("wsrep_ready")) != QLatin1String("ON")) {
        QVERIFY2(waited.elapsed() < 60000, "node 3 did not join the cluster again within 60 s");
        QTest::qWait(250);
    }
    TestDb::exec(*m_admin3, QStringLiteral("SET GLOBAL wsrep_sync_wait = 1"));
}

void TestNodeNotReady::clerkReadsNodeNotReady()
{
    // With one writer a read does not wait for the cluster (the guide's wsrep_sync_wait 0); it is
    // refused at once.
    TestDb::exec(*m_admin3, QStringLiteral("SET GLOBAL wsrep_sync_wait = 0"));
    auto gov = ClusterNodes::connectAt(m_gov, ClusterNodes::port(3));
    TestDb::exec(*m_admin3, QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'"));
    m_isolated = true;
    QElapsedTimer waited;
    waited.start();
    while (status(*m_admin3, QStringLiteral("wsrep_ready")) != QLatin1String("OFF")) {
        QVERIFY2(waited.elapsed() < 30000, "node 3 split off stayed ready for 30 s");
        QTest::qWait(250);
    }

    const auto read = [&] {
        SqlQuery q(gov.get());
        q.setSql(QStringLiteral("SELECT ShopNo FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), QStringLiteral("1001"));
        q.open();
    };
    // An action without a text of its own, and one with the window's text: the sentence below it.
    const QString windowText = QStringLiteral("조회 오류 발생 하였습니다.!, 조금후에 다시 하세요");
    for (const QString &failureText : {QString(), windowText}) {
        MessageScript script;
        script.expect(failureText.isEmpty() ? kNotReady : failureText + QStringLiteral("\r\r") + kNotReady);
        QVERIFY(!RunAction(nullptr, read, failureText));
        QCOMPARE(script.seen().size(), 1);
        QVERIFY2(!script.seen().first().text.contains(QLatin1String("WSREP")),
                 qPrintable(script.seen().first().text));
    }

    QFile log(ProgramLog::path());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(QLatin1String("error 1047")) &&
                 logged.contains(QLatin1String("WSREP has not yet prepared node for application use")),
             qPrintable(logged));

    rejoin();
}

QTEST_MAIN(TestNodeNotReady)
#include "nodenotready.moc"
