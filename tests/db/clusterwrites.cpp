#include "data/SqlQuery.h"
#include "support/CarRecordCalls.h"
#include "support/ClusterNodes.h"
#include "support/TestDb.h"
#include "support/TestFailure.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// One dealer's desks split over two nodes of the cluster of scripts/test-cluster
// ($PELMORA_CLUSTER_DIR, set up by tests/db/cluster-check), and a node lost under the program.
// Dealers "ZK01" and "ZK02" of VXDATA belong to this test.
namespace {
const QString kGov = QStringLiteral("80");
const QString kShop = QStringLiteral("ZK01");
const QString kOtherShop = QStringLiteral("ZK02");
constexpr int kDesksPerNode = 4;

// The accounts as the settings of node 2 give them (initTestCase).
SqlConnectParams g_gov;
SqlConnectParams g_admin;

// The association account's connection to one port (a node, or the forwarder).
std::unique_ptr<SqlConnection> govAt(int port)
{
    return ClusterNodes::connectAt(g_gov, port);
}

std::unique_ptr<SqlConnection> adminAt(int port)
{
    return ClusterNodes::connectAt(g_admin, port);
}

int scalarInt(SqlConnection &c, const QString &sql)
{
    return TestDb::scalar(c, sql, {{QStringLiteral("S"), kShop}}).toInt();
}

int intake(SqlConnection &c, int serial)
{
    const QVariantHash v = IntakeValues(kGov, kShop, QStringLiteral("12가%1").arg(1000 + serial),
                                        QStringLiteral("KMHE341DBLA%1").arg(serial, 6, 10, QLatin1Char('0')));
    return CallByNames(c, QStringLiteral("SP_JH_JesiNew"), kJesiNew, v, QStringLiteral("@NewGoodNo"))
        .value(0)
        .toInt();
}

// What the desks met: saved, refused by a procedure, or told to save again; anything else is a fault.
struct Outcomes
{
    std::atomic<int> saved{0};
    std::atomic<int> refused{0};
    std::atomic<int> saveAgain{0};
    std::mutex lock;
    QStringList faults;

    // Nearly every abort was run again rather than passed on to the clerk: at most 2 %.
    bool fewToldToSaveAgain() const { return saveAgain * 50 <= saved + refused + saveAgain; }

    void run(const std::function<void()> &action)
    {
        try {
            action();
            ++saved;
        } catch (const SqlError &e) {
            const QString text = SqlErrorText(e);
            if (e.sqlState() == QLatin1String("45000")) {
                ++refused;
            } else if (IsWriteConflict(e) && text.contains(QStringLiteral("다시 저장해 주세요")) &&
                       !text.contains(QLatin1String("Deadlock")) &&
                       !text.contains(QLatin1String("restarting"))) {
                ++saveAgain;
            } else {
                const std::lock_guard guard(lock);
                faults << QStringLiteral("%1: %2").arg(e.code()).arg(text);
            }
        }
    }
};

// Each desk's connection on node 1 or node 2, alternately, all working at once.
void onTwoNodes(int actionsPerDesk, const std::function<void(SqlConnection &, int desk, int i)> &action,
                Outcomes &outcomes)
{
    std::vector<std::unique_ptr<SqlConnection>> desks;
    for (int d = 0; d < 2 * kDesksPerNode; ++d)
        desks.push_back(govAt(ClusterNodes::port(1 + d % 2)));
    std::vector<std::thread> workers;
    for (int d = 0; d < int(desks.size()); ++d) {
        SqlConnection *c = desks[size_t(d)].get();
        workers.emplace_back([&, c, d] {
            for (int i = 0; i < actionsPerDesk; ++i)
                outcomes.run([&] { action(*c, d, i); });
        });
    }
    for (auto &w : workers)
        w.join();
}

// The cluster's aborts of transactions that met another node's (certification failures and the
// local transactions an applier rolled back), summed over nodes 1 and 2.
int clusterAborts()
{
    int n = 0;
    for (int node : {1, 2}) {
        auto admin = adminAt(ClusterNodes::port(node));
        n += TestDb::scalar(*admin,
                            QStringLiteral("SELECT SUM(VARIABLE_VALUE) FROM information_schema.GLOBAL_STATUS "
                                           "WHERE VARIABLE_NAME IN ('WSREP_LOCAL_CERT_FAILURES', "
                                           "'WSREP_LOCAL_BF_ABORTS')"))
                 .toInt();
    }
    return n;
}

// A TCP forwarder of its own in front of the nodes, as a proxy with fail-over: each connection goes
// to the first node that takes it, and ends when that node's side ends.
class Forwarder
{
public:
    explicit Forwarder(QList<int> targets) : m_targets(std::move(targets))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            qFatal("forwarder: no listening socket");
        m_port = ntohs(a.sin_port);
        m_accept = std::thread([this] { acceptLoop(); });
    }
    ~Forwarder()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_accept.join();
        for (auto &t : m_pumps)
            t.join();
    }
    int port() const { return m_port; }
    int lastTarget() const { return m_lastTarget; }

private:
    static int connectTo(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
            return s;
        ::close(s);
        return -1;
    }
    static void pump(int from, int to)
    {
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(from, buf, sizeof buf);
            if (n <= 0 || ::write(to, buf, size_t(n)) != n)
                break;
        }
        ::shutdown(to, SHUT_RDWR);
        ::shutdown(from, SHUT_RDWR);
    }
    void acceptLoop()
    {
        while (!m_stop) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                break;
            int server = -1;
            for (int port : m_targets) {
                server = connectTo(port);
                if (server >= 0) {
                    m_lastTarget = port;
                    break;
                }
            }
            if (server < 0) {
                ::close(client);
                continue;
            }
            m_pumps.emplace_back([client, server] {
                std::thread back([client, server] { pump(server, client); });
                pump(client, server);
                back.join();
                ::close(client);
                ::close(server);
            });
        }
    }

    QList<int> m_targets;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_lastTarget{0};
    std::atomic<bool> m_stop{false};
    std::thread m_accept;
    std::vector<std::thread> m_pumps;
};
} // namespace

class TestClusterWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void intakesOnTwoNodes();
    void onePlateOnTwoNodes();
    void salesOnTwoNodes();
    void pointUsesOnTwoNodes();
    void nodeKilledUnderTheProgram();

private:
    std::unique_ptr<SqlConnection> m_node1;
};

void TestClusterWrites::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    if (ClusterNodes::port(1) == 0 || ClusterNodes::port(2) == 0 || ClusterNodes::port(3) == 0)
        QFAIL("no cluster: PELMORA_CLUSTER_DIR names no nodes (scripts/test-cluster)");
    g_gov = TestDb::association()->params();
    g_admin = TestDb::admin(QStringLiteral("VXDATA"))->params();
    m_node1 = adminAt(ClusterNodes::port(1));
}

void TestClusterWrites::init()
{
    cleanup();
    for (const QString &shop : {kShop, kOtherShop})
        AddIntakeDealer(*m_node1, kGov, shop, QStringLiteral("시험상사"));
}

void TestClusterWrites::cleanup()
{
    if (!m_node1)
        return;
    TestDb::removeDealerRows(*m_node1, {.shops = {kShop, kOtherShop}});
}

// Every intake that was saved has its own register number, with no gap: the numbers come from the
// dealer's counter row, which the cluster keeps consistent.
void TestClusterWrites::intakesOnTwoNodes()
{
    constexpr int kPerDesk = 12;
    const int abortsBefore = clusterAborts();
    Outcomes outcomes;
    onTwoNodes(
        kPerDesk, [](SqlConnection &c, int desk, int i) { intake(c, desk * 100 + i); }, outcomes);
    QVERIFY2(outcomes.faults.isEmpty(), qPrintable(outcomes.faults.join(QLatin1Char('\n'))));
    QVERIFY2(outcomes.fewToldToSaveAgain(), qPrintable(QString::number(outcomes.saveAgain)));
    QCOMPARE(outcomes.refused.load(), 0);
    QCOMPARE(outcomes.saved + outcomes.saveAgain, 2 * kDesksPerNode * kPerDesk);
    const int aborts = clusterAborts() - abortsBefore;
    qInfo("intakes: %d saved, %d told to save again, %d aborts in the cluster", outcomes.saved.load(),
          outcomes.saveAgain.load(), aborts);
    for (int node : {1, 2, 3}) {
        auto gov = govAt(ClusterNodes::port(node));
        QCOMPARE(scalarInt(*gov, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
                 outcomes.saved.load());
        QCOMPARE(
            scalarInt(*gov, QStringLiteral(
                                "SELECT COUNT(DISTINCT BaseNo) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
            outcomes.saved.load());
        QCOMPARE(
            scalarInt(*gov, QStringLiteral("SELECT MAX(BaseNo) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
            outcomes.saved.load());
        QCOMPARE(
            scalarInt(*gov, QStringLiteral(
                                "SELECT COUNT(DISTINCT DemoNo) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
            outcomes.saved.load());
    }
}

// Intakes of one plate by two dealers, one on node 1 and one on node 2, at once: a row lock holds on
// its own node only, so the plate's lock row, written by each, is what lets one of them through.
// The dealers share no counter row that would make them meet anyway.
void TestClusterWrites::onePlateOnTwoNodes()
{
    constexpr int kPlates = 6;
    Outcomes outcomes;
    onTwoNodes(
        kPlates,
        [](SqlConnection &c, int desk, int i) {
            const QVariantHash v =
                IntakeValues(kGov, desk % 2 ? kOtherShop : kShop, QStringLiteral("4%1모7000").arg(i),
                             QStringLiteral("KMHE341DBLA%1").arg(desk * 100 + i, 6, 10, QLatin1Char('0')));
            CallByNames(c, QStringLiteral("SP_JH_JesiNew"), kJesiNew, v, QStringLiteral("@NewGoodNo"));
        },
        outcomes);
    QVERIFY2(outcomes.faults.isEmpty(), qPrintable(outcomes.faults.join(QLatin1Char('\n'))));
    qInfo("one plate on two nodes: %d saved, %d refused, %d told to save again", outcomes.saved.load(),
          outcomes.refused.load(), outcomes.saveAgain.load());
    for (int node : {1, 2, 3}) {
        auto gov = govAt(ClusterNodes::port(node));
        QCOMPARE(
            TestDb::scalar(*gov,
                           QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo IN (:S, :O) "
                                          "GROUP BY OldCarNo ORDER BY COUNT(*) DESC LIMIT 1"),
                           {{"S", kShop}, {"O", kOtherShop}})
                .toInt(),
            1);
        QCOMPARE(TestDb::scalar(*gov,
                                QStringLiteral("SELECT COUNT(DISTINCT OldCarNo) FROM TBL_JH_DemoMaster "
                                               "WHERE ShopNo IN (:S, :O)"),
                                {{"S", kShop}, {"O", kOtherShop}})
                     .toInt(),
                 outcomes.saved.load());
    }
    QCOMPARE(outcomes.saved.load(), kPlates);
}

// Two desks, one per node, sell each car at once: each car is sold once, and the sale numbers have
// no duplicate and no gap.
void TestClusterWrites::salesOnTwoNodes()
{
    constexpr int kCars = 12;
    QList<int> goodNos;
    for (int i = 0; i < kCars; ++i)
        goodNos << intake(*m_node1, 5000 + i);
    const QString today =
        TestDb::scalar(*m_node1, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
    Outcomes outcomes;
    onTwoNodes(
        kCars / kDesksPerNode,
        [&](SqlConnection &c, int desk, int i) {
            // Desks d and d+1 (nodes 1 and 2) take the same car.
            const int goodNo = goodNos.at((desk / 2) * (kCars / kDesksPerNode) + i);
            SqlQuery r(c, QStringLiteral("SELECT BaseNo, DemoNo FROM TBL_JH_DemoMaster WHERE GoodNo = :G"),
                       {{QStringLiteral("G"), goodNo}});
            r.open();
            const QVariantHash v =
                SaleValues(kGov, kShop, r.str(QStringLiteral("BaseNo")).toInt(), goodNo,
                           r.str(QStringLiteral("DemoNo")).toInt(), QStringLiteral("고객"), today);
            CallByNames(c, QStringLiteral("SP_JH_SaleSaveNew"), kSaleSaveNew, v);
        },
        outcomes);
    QVERIFY2(outcomes.faults.isEmpty(), qPrintable(outcomes.faults.join(QLatin1Char('\n'))));
    QVERIFY2(outcomes.fewToldToSaveAgain(), qPrintable(QString::number(outcomes.saveAgain)));
    qInfo("sales: %d saved, %d refused (sold already), %d told to save again", outcomes.saved.load(),
          outcomes.refused.load(), outcomes.saveAgain.load());
    QVERIFY(outcomes.saved <= kCars);
    for (int node : {1, 2, 3}) {
        auto gov = govAt(ClusterNodes::port(node));
        QCOMPARE(
            scalarInt(*gov, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND "
                                           "SaleNo IS NOT NULL AND SaleNo <> 0")),
            outcomes.saved.load());
        QCOMPARE(scalarInt(*gov, QStringLiteral("SELECT COUNT(DISTINCT SaleNo) FROM TBL_JH_DemoMaster WHERE "
                                                "ShopNo = :S AND SaleNo IS NOT NULL AND SaleNo <> 0")),
                 outcomes.saved.load());
        QCOMPARE(scalarInt(*gov, QStringLiteral("SELECT IFNULL(MAX(SaleNo), 0) FROM TBL_JH_DemoMaster WHERE "
                                                "ShopNo = :S")),
                 outcomes.saved.load());
    }
}

// Uses on both nodes from a balance that covers only part of them: none overdraws, and the running
// balance of the rows holds in their order.
void TestClusterWrites::pointUsesOnTwoNodes()
{
    constexpr int kPerDesk = 12;
    constexpr int kCovered = 40;
    // Register lookups of association 10: 100 points each.
    TestDb::exec(*m_node1, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '10' WHERE ShopNo = :S"),
                 {{"S", kShop}});
    TestDb::exec(*m_node1,
                 QStringLiteral("CALL SP_JH_PointCharge(:S, :P, '0', '', '', :D, '', '', '', UUID())"),
                 {{"S", kShop},
                  {"P", QString::number(kCovered * 100)},
                  {"D", QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))}});
    Outcomes outcomes;
    onTwoNodes(
        kPerDesk,
        [](SqlConnection &c, int, int) {
            CallByNames(c, QStringLiteral("SP_JH_PointSave"),
                        {"ShopNo", "AmtGbn", "Point", "PrgGbn", "InAmt", "Bigo", "InGbn", "Inday", "BankName",
                         "BankOnwer", "BankNo", "OldCarNo"},
                        {{"ShopNo", kShop},
                         {"AmtGbn", QStringLiteral("사용")},
                         {"Point", QStringLiteral("-100")},
                         {"PrgGbn", QStringLiteral("원부조회")},
                         {"InAmt", 0},
                         {"Inday", QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))}});
        },
        outcomes);
    QVERIFY2(outcomes.faults.isEmpty(), qPrintable(outcomes.faults.join(QLatin1Char('\n'))));
    QVERIFY2(outcomes.fewToldToSaveAgain(), qPrintable(QString::number(outcomes.saveAgain)));
    qInfo("point uses: %d saved, %d refused (balance), %d told to save again", outcomes.saved.load(),
          outcomes.refused.load(), outcomes.saveAgain.load());
    QVERIFY(outcomes.saved <= kCovered);
    for (int node : {1, 2, 3}) {
        auto gov = govAt(ClusterNodes::port(node));
        SqlQuery q(
            *gov, QStringLiteral("SELECT Point, TotalPoint FROM TBL_JH_Point WHERE ShopNo = :S ORDER BY Seq"),
            {{QStringLiteral("S"), kShop}});
        q.open();
        QCOMPARE(q.recordCount(), 1 + outcomes.saved);
        int balance = 0;
        for (q.first(); !q.eof(); q.next()) {
            balance += q.value(0).toInt();
            QCOMPARE(q.value(1).toInt(), balance);
            QVERIFY(balance >= 0);
        }
        QCOMPARE(balance, (kCovered - outcomes.saved) * 100);
    }
}

// The program works through one address; the node behind it is killed while intakes are being
// saved. The call under way fails as a lost connection (or saves), the next goes on through another
// node, and nothing is half-saved: every record has its listing and its number from the counter.
void TestClusterWrites::nodeKilledUnderTheProgram()
{
    Forwarder proxy({ClusterNodes::port(2), ClusterNodes::port(3)});
    auto program = govAt(proxy.port());
    QCOMPARE(proxy.lastTarget(), ClusterNodes::port(2));
    constexpr int kIntakes = 30;
    constexpr int kKillAfter = 8;
    QList<int> saved;
    QStringList lost;
    int savedAfterKill = 0;
    std::atomic<bool> killed{false};
    std::thread killer;
    // The killer is waited for however the test ends.
    const auto joinKiller = qScopeGuard([&killer] {
        if (killer.joinable())
            killer.join();
    });
    for (int i = 0; i < kIntakes; ++i) {
        if (i == kKillAfter) {
            // Killed while the next calls are under way; done when its process has gone.
            killer = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                QProcess::execute(
                    QStringLiteral("%1/scripts/test-cluster").arg(qEnvironmentVariable("PELMORA_SOURCE_DIR")),
                    {QStringLiteral("kill"), QStringLiteral("--dir"), ClusterNodes::dir(),
                     QStringLiteral("2")});
                killed = true;
            });
        }
        const bool afterKill = killed;
        try {
            saved << intake(*program, 9000 + i);
            if (afterKill)
                ++savedAfterKill;
        } catch (const SqlError &e) {
            // Only while the node goes: told in Korean that the server was lost or did not answer.
            QVERIFY2(!afterKill, qPrintable(SqlErrorLogText(e)));
            QVERIFY2(IsConnectionError(e), qPrintable(SqlErrorLogText(e)));
            QVERIFY2(SqlErrorText(e).startsWith(QStringLiteral("서버에 연결할 수 없습니다.")),
                     qPrintable(SqlErrorText(e)));
            lost << SqlErrorText(e);
        }
    }
    killer.join();
    QVERIFY(killed);
    qInfo("node killed: %d saved (%d after the kill), %d failed while it went", int(saved.size()),
          savedAfterKill, int(lost.size()));
    // Every call after the node had gone went on through node 3.
    QVERIFY(savedAfterKill > 0);
    QCOMPARE(proxy.lastTarget(), ClusterNodes::port(3));
    for (int node : {1, 3}) {
        auto gov = govAt(ClusterNodes::port(node));
        const int records =
            scalarInt(*gov, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"));
        // A call lost under way is there whole or not at all.
        QVERIFY(records >= saved.size() && records <= saved.size() + lost.size());
        for (int goodNo : saved)
            QCOMPARE(TestDb::scalar(
                         *gov, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE GoodNo = :G"),
                         {{QStringLiteral("G"), goodNo}})
                         .toInt(),
                     1);
        QCOMPARE(
            scalarInt(*gov, QStringLiteral(
                                "SELECT COUNT(DISTINCT BaseNo) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
            records);
        // The counters are the procedures' own: read as the administrator.
        QCOMPARE(scalarInt(*adminAt(ClusterNodes::port(node)),
                           QStringLiteral("SELECT LastNo FROM TBL_JH_NumberSeq WHERE ShopNo = :S AND "
                                          "NumGbn = 'BaseNo'")),
                 records);
        QCOMPARE(
            scalarInt(*gov, QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_Car_DemoMaster L JOIN "
                                           "TBL_JH_DemoMaster M ON M.DemoNo = L.DemoNo WHERE M.ShopNo = :S")),
            records);
    }
}

TESTKIT_GUILESS_MAIN_EACH_FUNCTION(TestClusterWrites)
#include "clusterwrites.moc"
