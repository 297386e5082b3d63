/*
 * Drives the listing notices and their wanted-checks against a ServiceHarness that records the
 * requests it receives. After each call the test reads those records back: method, path, an empty
 * query, the form body and its headers. Each test starts from a reset context and an empty config
 * that the harness addresses are then written into, with an empty scenario and an empty request
 * log, so a scenario set by one row cannot reach the next. Scenarios make a receiver answer with
 * an error status or hold back its answer. The http timeout setting bounds how long a silent
 * receiver keeps the caller waiting.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "records/ListingNotify.h"
#include "support/ClockPin.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <functional>

// The record windows' posts against the stand-in receivers: the bodies as sent, and that a failing
// or silent receiver neither stops the next post nor holds the caller beyond the time-out.
class TestListingNotify : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bodyAsSent_data();
    void bodyAsSent();
    void failingPostDoesNotStopTheNext_data();
    void failingPostDoesNotStopTheNext();
    void silentReceiverEndsWithinTheTimeout();
    void unsetRegistryHostSendsNothing();
    void plainHttpOnlyWhereWritten();
    void whoSends_data();
    void whoSends();

private:
    // Started once in initTestCase and kept for the whole case; init only resets its scenario and
    // request log, so the listening service outlives each test.
    ServiceHarness m_services;
};

namespace {

// Recorded bodies arrive base64-encoded in the "body" field; decoding them gives the exact bytes
// that were sent, so a change of character encoding or escaping shows up as a byte difference.
QByteArray bodyOf(const QJsonObject &request)
{
    return QByteArray::fromBase64(request.value(QLatin1String("body")).toString().toLatin1());
}

// Each recorded header is a two-element array of name and value; the name is lower-cased so the
// checks match whatever case the client used for header names.
QStringList headersOf(const QJsonObject &request)
{
    QStringList headers;
    for (const QJsonValue &h : request.value(QLatin1String("headers")).toArray())
        headers << h.toArray().at(0).toString().toLower() + u'=' + h.toArray().at(1).toString();
    return headers;
}

using Post = std::function<void()>;

} // namespace

// Registering the callable type lets QTest carry each row's post action as a data column and hand
// it back through QFETCH.
Q_DECLARE_METATYPE(Post)

void TestListingNotify::initTestCase()
{
    // Without a running harness every post would fail to connect, so the whole case stops here
    // with the harness's own error text.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestListingNotify::init()
{
    // The config is emptied first and applyToConfig runs after it, so the harness settings it
    // writes are the ones in effect for the test.
    ResetContext();
    AppConfig::setValues({});
    m_services.applyToConfig();
    QVERIFY(m_services.setScenario({}));
    // Requests left by earlier tests are dropped, so a test counts only its own posts.
    m_services.clearRequests();
}

void TestListingNotify::bodyAsSent_data()
{
    // Each row gives the dealer's association and complex numbers, the post to run, and the path
    // and exact body expected; non-ASCII values appear percent-encoded in the expected bytes.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<Post>("post");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("listing sync") << "14"
                                  << "268" << Post([] { ListingSync(QStringLiteral("D2026-17")); })
                                  << "/data.php" << QByteArray("gbn=Demo&comcode=biz&demono=D2026-17");
    // An empty listing number still posts: the demono field is present with an empty value, not
    // left out.
    QTest::newRow("listing sync without a listing number")
        << "14"
        << "268" << Post([] { ListingSync(QString()); }) << "/data.php"
        << QByteArray("gbn=Demo&comcode=biz&demono=");
    // The empty complex number shows that association 99 alone chooses the complex notice; its
    // body carries only the good number and the association number.
    QTest::newRow("complex listing sync")
        << "99"
        << "" << Post([] { ComplexListingSync(TestDealer::dealer(), QStringLiteral("5512")); })
        << "/car/demo.php" << QByteArray("wGoodNo=5512&wGovNo=99");
    // Association 99 outside complex 69 still names that complex.
    QTest::newRow("partner registration")
        << "99"
        << "268" << Post([] {
               // The sale date in the body comes from the clock pinned in bodyAsSent, and the
               // business number 123-45-67890 set there is sent as 1234567890, without dashes.
               PartnerSaleRegistration(TestDealer::dealer(), QStringLiteral("12가3456"),
                                       QStringLiteral("소나기 2.0"), QStringLiteral("고객"));
           })
        << "/api/Johab/setSaleCar/DG"
        << QByteArray("danjiNo=69&danjiName=%EB%8C%80%EA%B5%ACM%EC%9B%94%EB%93%9C&sangsaBizNo=1234567890"
                      "&sangsaName=%ED%95%9C%EB%B9%9B+%EB%AA%A8%ED%84%B0%EC%8A%A4&carNo=12%EA%B0%803456"
                      "&carName=%EC%86%8C%EB%82%98%EA%B8%B0+2.0&kind=%EA%B3%A0%EA%B0%9D&saleDate=20260305");
}

void TestListingNotify::bodyAsSent()
{
    QFETCH(QString, govNo);
    QFETCH(QString, danjiNo);
    QFETCH(Post, post);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // Written on the shared test dealer before the post; workNo and shopName reach only the
    // partner registration body, the other rows do not send them.
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    TestDealer::dealer().workNo = QStringLiteral("123-45-67890");
    TestDealer::dealer().shopName = QStringLiteral("한빛 모터스");
    // Pins today for the rest of this test, so the partner body's saleDate is fixed and the
    // expected bytes can be compared exactly.
    const ClockPin pin(QDate(2026, 3, 5));

    // The post completes before returning: the request log is read right after it with no waiting.
    post();

    const QList<QJsonObject> seen = m_services.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(seen.first().value(QLatin1String("path")).toString(), path);
    // The fields travel in the body only; an empty query shows none of them was put in the URL.
    QCOMPARE(seen.first().value(QLatin1String("query")).toString(), QString());
    QCOMPARE(bodyOf(seen.first()), body);
    const QStringList headers = headersOf(seen.first());
    // Both headers must be present: the form body is declared EUC-KR and form-urlencoded.
    QVERIFY(headers.contains(QStringLiteral("content-encoding=euc-kr")));
    QVERIFY(headers.contains(QStringLiteral("content-type=application/x-www-form-urlencoded")));
}

void TestListingNotify::failingPostDoesNotStopTheNext_data()
{
    // Two ways the complex receiver fails: an error status, and a 30000 ms delay that lies far
    // past the one-second timeout the test sets.
    QTest::addColumn<QJsonObject>("complexAnswer");
    QTest::newRow("answered 500") << QJsonObject{{QStringLiteral("status"), 500}};
    QTest::newRow("never answered") << QJsonObject{{QStringLiteral("delayMs"), 30000}};
}

void TestListingNotify::failingPostDoesNotStopTheNext()
{
    QFETCH(QJsonObject, complexAnswer);
    // A one-second timeout keeps the "never answered" row short; without it the 30-second delay
    // would hold the test.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    QVERIFY(m_services.setScenario({{QStringLiteral("complexlisting"), complexAnswer}}));
    TestDealer::dealer().govNo = QStringLiteral("99");

    // The failure is written to the program's log.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                        "^web: complex listing notice: https?://[^ ?]+/car/demo\\.php: .+")));
    // The complex notice fails first; the listing post right after it must still go out with its
    // own body, so a failure in one notice does not block the other.
    ComplexListingSync(TestDealer::dealer(), QStringLiteral("77"));
    ListingSync(QStringLiteral("D77"));

    const QList<QJsonObject> seen = m_services.requests();
    // Both requests were received, in call order, even though the first one failed or timed out.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).value(QLatin1String("path")).toString(), QStringLiteral("/car/demo.php"));
    QCOMPARE(seen.at(1).value(QLatin1String("path")).toString(), QStringLiteral("/data.php"));
    QCOMPARE(bodyOf(seen.at(1)), QByteArray("gbn=Demo&comcode=biz&demono=D77"));
}

void TestListingNotify::silentReceiverEndsWithinTheTimeout()
{
    // A 2-second timeout against a 20-second delay: the accepted range of 1500 to 6000 ms covers
    // the timeout plus scheduling slack, while waiting for the answer would take about 20 seconds.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("2"));
    QVERIFY(m_services.setScenario(
        {{QStringLiteral("listing"), QJsonObject{{QStringLiteral("delayMs"), 20000}}}}));
    QElapsedTimer timer;
    timer.start();
    ListingSync(QStringLiteral("D1"));
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed >= 1500 && elapsed < 6000, qPrintable(QString::number(elapsed)));
    // One request received shows the time was spent waiting on a single post and that it was not
    // sent again.
    QCOMPARE(m_services.requests().size(), 1);
}

void TestListingNotify::unsetRegistryHostSendsNothing()
{
    // An empty partner registry host stops the registration before any request is made, so the
    // request log stays empty.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("partner_registry"), QString());
    PartnerSaleRegistration(TestDealer::dealer(), QStringLiteral("12가3456"), QStringLiteral("소나기"),
                            QStringLiteral("상사"));
    QVERIFY(m_services.requests().isEmpty());
}

void TestListingNotify::plainHttpOnlyWhereWritten()
{
    // Nothing listens on port 1: a refused connection shows that the call was allowed to go out.
    const QString url = QStringLiteral("http://127.0.0.1:1/api/Johab/setSaleCar/DG?");
    // With the registry host written as https, a plain http URL to that host is refused before any
    // connection, reported as BadRequest.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("partner_registry"),
                        QStringLiteral("https://127.0.0.1:1"));
    QCOMPARE(Http::postForm(url, {}).failure, Http::Failure::BadRequest);
    // Once the registry host itself is written with http, the same URL is let through and fails
    // only at connect, since nothing listens on port 1.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("partner_registry"),
                        QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(Http::postForm(url, {}).failure, Http::Failure::Connect);
}

void TestListingNotify::whoSends_data()
{
    // Rows: association 14 in complex 268 sends only the complex notice; complex 69 sends only the
    // partner registration; association 99 sends both even in complex 5; association 14 in complex
    // 5 sends neither.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<bool>("complex");
    QTest::addColumn<bool>("partner");
    QTest::newRow("complex 268") << "14"
                                 << "268" << true << false;
    QTest::newRow("complex 69") << "12"
                                << "69" << false << true;
    QTest::newRow("association 99") << "99"
                                    << "5" << true << true;
    QTest::newRow("association 14 elsewhere") << "14"
                                              << "5" << false << false;
}

void TestListingNotify::whoSends()
{
    QFETCH(QString, govNo);
    QFETCH(QString, danjiNo);
    QFETCH(bool, complex);
    QFETCH(bool, partner);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    // First both checks read the logged-in dealer, which holds the row's numbers.
    QCOMPARE(ComplexListingSyncWanted(TestDealer::dealer(), TestDealer::dealer().danjiNo), complex);
    QCOMPARE(PartnerSaleRegistrationWanted(TestDealer::dealer()), partner);

    // The dealer handed in decides, whoever is logged in.
    Dealer handed;
    handed.govNo = govNo;
    handed.danjiNo = danjiNo;
    // The logged-in dealer is switched to association 14 in complex 5, a pair that sends nothing,
    // so reading it instead of the handed dealer would fail the rows that expect true.
    TestDealer::dealer().govNo = QStringLiteral("14");
    TestDealer::dealer().danjiNo = QStringLiteral("5");
    QCOMPARE(ComplexListingSyncWanted(handed, handed.danjiNo), complex);
    QCOMPARE(PartnerSaleRegistrationWanted(handed), partner);
    // The reverse: the handed dealer now holds the pair that sends nothing while the logged-in one
    // holds the row's numbers, and both answers must be false.
    handed.govNo = QStringLiteral("14");
    handed.danjiNo = QStringLiteral("5");
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    QVERIFY(!ComplexListingSyncWanted(handed, handed.danjiNo));
    QVERIFY(!PartnerSaleRegistrationWanted(handed));
}

QTEST_MAIN(TestListingNotify)
#include "tst_listingnotify.moc"
