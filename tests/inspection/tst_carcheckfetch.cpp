/*
 * Checks the check-record fetch in two layers. The pure layer calls CarCheckFetch::Run with a
 * scripted getter and checks the order in which services are asked, the TableGbn and ciwYN each
 * one sets, and the page chosen for a hit; it also checks PartnerKey, IsMiss and RegisterDocument.
 * The window layer drives TFrmCarcheckSend against a ServiceHarness whose scenario maps a number
 * and a service to a reply, and reads the fields, the memos, the save button, the embedded browser
 * and the desktop recorder. init clears the configuration and points it at the harness before
 * every test, and paths() turns the harness's recorded requests back into the short service names
 * used in the pure tests.
 */
#include "inspection/CarCheckFetch.h"
#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "platform/Codepage.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "widgets/MemoEdit.h"
#include "widgets/WebPane.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// The record fetch: partner key, miss test, the order of the services and the page of each source
// (pure, over a scripted getter), and the exchange window against the stand-in services.
class TestCarCheckFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void partnerKey_data();
    void partnerKey();
    void missTest_data();
    void missTest();
    void chain_data();
    void chain();
    void failedRequestEndsChain();
    void registerDocument();

    void windowHitShowsPage_data();
    void windowHitShowsPage();
    void windowDeepReplyRefusedOnSave();
    void windowMissForms_data();
    void windowMissForms();
    void windowFailureDisablesSave_data();
    void windowFailureDisablesSave();
    void windowUntrustedCertificate();
    void windowNonDigitsAskNothing_data();
    void windowNonDigitsAskNothing();
    void windowGuards();
    void windowRegisterRewrite();

private:
    // Wraps an exchange window filled the way the entry window hands it over; defined below.
    struct Window;
    // Lists the short service name of each request the harness recorded, in arrival order.
    QStringList paths() const;

    // Started once in initTestCase and shared by all tests; init resets its scenario and request
    // log.
    ServiceHarness m_services;
};

namespace {

// The partner offset added to the reordered check number in PartnerKey; the same value goes into
// settings() and the configuration.
const qint64 kOffset = 12345678;

// Fixed settings for the pure tests. The host names only need to match the paths and page URLs
// that serviceOf and chain_data expect.
CarCheckFetch::Settings settings()
{
    CarCheckFetch::Settings s;
    s.agency = QStringLiteral("https://agency");
    s.data = QStringLiteral("http://data:9021");
    s.dataViewer = QStringLiteral("https://data");
    s.partnerA = QStringLiteral("http://pa:7009");
    s.partnerAViewer = QStringLiteral("http://pav");
    s.partnerB = QStringLiteral("http://pb:7009");
    s.partnerBViewer = QStringLiteral("http://pbv");
    s.partnerC = QStringLiteral("https://pc");
    s.partnerCViewer = QStringLiteral("http://pcv");
    s.checkViewer = QStringLiteral("https://ck");
    s.api = QStringLiteral("https://api");
    s.apiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    s.partnerKey = QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff");
    s.partnerOffset = kOffset;
    return s;
}

// Short names of the services in the order of the chain.
QString serviceOf(const QString &url)
{
    // Maps a request URL to the short name of its service. The outxmldata service is told apart by
    // its p_cd query value, so "data" + "2" gives "data2". An unknown URL is returned unchanged,
    // so it shows up in full when a comparison fails.
    const QUrl u(url);
    const QString path = u.path();
    const QUrlQuery q(u);
    if (path.endsWith(QLatin1String("OUT9003")))
        return QStringLiteral("agency");
    if (path == QLatin1String("/api/outxmldata"))
        return QStringLiteral("data") + q.queryItemValue(QStringLiteral("p_cd"));
    if (path.startsWith(QLatin1String("/api/checkpaper/assoc/data/12/")))
        return QStringLiteral("assoc12");
    if (path.startsWith(QLatin1String("/api/checkpaper/assoc/data/4/")))
        return QStringLiteral("assoc4");
    if (path.startsWith(QLatin1String("/api/checkpaper/iw/data/")))
        return QStringLiteral("iw");
    if (path.startsWith(QLatin1String("/api/checkpaper/data/")))
        return QStringLiteral("partnerB");
    if (path.endsWith(QLatin1String("checkbook_group_xml.php")))
        return QStringLiteral("partnerC");
    if (path.endsWith(QLatin1String("sk_carcheck.php")))
        return QStringLiteral("sk");
    if (path.endsWith(QLatin1String("ck_carcheck.php")))
        return QStringLiteral("ck");
    return url;
}

const QString kRecord =
    QStringLiteral("<data><version>2018</version><checkdate>2026-12-01</checkdate></data>");
// The miss message the window shows when no service has the record, and also when the number is
// not digits only.
const QString kMissMessage =
    QStringLiteral("존재하지 않는성능지 번호입니다..!\r\r확인하시고 입력해 주세요..");

} // namespace

// The exchange window as the entry window hands it over.
struct TestCarCheckFetch::Window
{
    // The fields are set first and the window is shown after, so CarCheckGetClick sees them as the
    // entry window would leave them. The TableGbn default is empty.
    Window(const QString &number, const QString &tableGbn = QString())
    {
        set("CarCheckNo", number);
        set("OldCarNo", QStringLiteral("12가3456"));
        set("TableGbn", tableGbn);
        w.show();
    }
    void set(const char *name, const QString &text)
    {
        // findChild returns null when no line edit has that name, so a renamed field makes this
        // dereference fail.
        w.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    QString get(const char *name) const { return w.findChild<QLineEdit *>(QLatin1String(name))->text(); }
    QString memo(const char *name) const { return w.findChild<MemoEdit *>(QLatin1String(name))->text(); }
    bool saveEnabled() const { return w.findChild<QPushButton *>(QStringLiteral("BtnSave"))->isEnabled(); }
    // Returns the window's web pane as the recording pane, whose last loaded URL the tests read.
    RecordingWebPane *browser() const { return static_cast<RecordingWebPane *>(w.WB1()); }

    // Built before the constructor body runs, so the fields set there already exist.
    TFrmCarcheckSend w{TestDealer::dealer()};
};

QStringList TestCarCheckFetch::paths() const
{
    QStringList out;
    // The harness records each request as a JSON object with "path" and "query". The full URL is
    // rebuilt through the harness base so that serviceOf sees the same form as in the pure tests.
    for (const QJsonObject &r : m_services.requests()) {
        const QString query = r.value(QLatin1String("query")).toString();
        out << serviceOf(m_services.url(r.value(QLatin1String("path")).toString() +
                                        (query.isEmpty() ? QString() : QLatin1Char('?') + query)));
    }
    return out;
}

void TestCarCheckFetch::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestCarCheckFetch::init()
{
    // Clears every setting, then points the service URLs at the harness and adds the keys and
    // namespaces. The order matters because setValues({}) would wipe anything set before it.
    AppConfig::setValues({});
    m_services.applyToConfig();
    AppConfig::setValue(QStringLiteral("carcheck"), QStringLiteral("api_key"), settings().apiKey);
    AppConfig::setValue(QStringLiteral("carcheck"), QStringLiteral("partner_key"), settings().partnerKey);
    AppConfig::setValue(QStringLiteral("carcheck"), QStringLiteral("partner_offset"),
                        QString::number(kOffset));
    AppConfig::setValue(QStringLiteral("carcheck"), QStringLiteral("ns_contract"),
                        QStringLiteral("urn:contract"));
    AppConfig::setValue(QStringLiteral("carcheck"), QStringLiteral("ns_instance"),
                        QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    // An empty scenario means no service has any record, so each test starts from misses and an
    // empty request log.
    QVERIFY(m_services.setScenario({}));
    m_services.clearRequests();
}

// The key reorders the ten digits as 7,8,3,4,5,6,1,2,9,0 and adds the offset, zero-padded to ten
// digits. 1234567890 becomes 7834561290, and adding 12,345,678 gives 7846906968.
void TestCarCheckFetch::partnerKey_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("key");
    // 7834561290 + 12345678; 7345612 + 12345678; the first ten of twelve digits.
    QTest::newRow("10 digits") << "1234567890"
                               << "7846906968";
    QTest::newRow("7 digits") << "1234567"
                              << "0019691290";
    QTest::newRow("12 digits") << "123456789012"
                               << "7846906968";
    // 9999999999 + 12,345,678 = 10012345677, eleven digits and above 32 bits, so no padding and no
    // wrap.
    QTest::newRow("above 32 bits") << "9999999999"
                                   << "10012345677";
    // Any non-digit gives an empty key instead of a number.
    QTest::newRow("not digits") << "12345a7890"
                                << "";
}

void TestCarCheckFetch::partnerKey()
{
    QFETCH(QString, number);
    QFETCH(QString, key);
    QCOMPARE(CarCheckFetch::PartnerKey(number, kOffset), key);
}

void TestCarCheckFetch::missTest_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("miss");
    QTest::newRow("empty") << "" << true;
    // The trailing "200" after the list is part of the reply form these services use; an empty
    // list is still a miss.
    QTest::newRow("empty list") << "<List/>200" << true;
    QTest::newRow("Error -1") << "<Result><Error>-1</Error></Result>" << true;
    QTest::newRow("error -1") << "<data><error>-1</error></data>" << true;
    QTest::newRow("empty error") << "<data><error></error></data>" << true;
    // An error tag of 0 with data is a record, so only -1 or an empty error tag count as a miss.
    QTest::newRow("error 0 is a record") << "<data><error>0</error><vin>x</vin></data>" << false;
    QTest::newRow("record") << kRecord << false;
    // Without the tag the 7th and 8th characters are looked at.
    QTest::newRow("no tag, -1 at 7") << "abcdef-1xyz" << true;
    // Both "-1" and "</" in characters 7 and 8 count as a miss when the reply has no error tag.
    QTest::newRow("no tag, </error> at 7") << "abcdef</error>" << true;
    QTest::newRow("list with item") << "<List><item><vin>x</vin></item></List>200" << false;
}

void TestCarCheckFetch::missTest()
{
    QFETCH(QString, reply);
    QFETCH(bool, miss);
    QCOMPARE(CarCheckFetch::IsMiss(reply), miss);
}

void TestCarCheckFetch::chain_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("hitAt"); // empty: nobody has it
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("ciwYN");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pageUrl");

    // Numbers starting with 67 or 69 first ask the agency and data p_cd=4; numbers starting with
    // 26 begin at data p_cd=2.
    const QString n = QStringLiteral("2612150003");
    const QString a = QStringLiteral("6712150001");
    // The fixed order of the services after the first two for 67 and 69 numbers; each row expects
    // the prefix up to and including the hit.
    const QStringList all{"data2",  "data5",    "data1", "assoc12", "data3", "partnerB",
                          "assoc4", "partnerC", "iw",    "sk",      "ck"};
    // Cuts the list after the named service. An unknown name gives indexOf −1, and mid(0, 0) then
    // yields an empty list.
    const auto upTo = [](const QStringList &list, const QString &last) {
        return list.mid(0, list.indexOf(last) + 1);
    };
    const int embedded = int(CarCheckFetch::PageKind::Embedded);
    const int system = int(CarCheckFetch::PageKind::System);
    const int none = int(CarCheckFetch::PageKind::None);
    const QString dataPage = QStringLiteral("https://data/view/carinfo?check_no=");

    QStringList agencyAll{"agency", "data4"};
    agencyAll += all;
    QTest::newRow("67: agency") << a << "agency" << QStringList{"agency"} << "3"
                                << "N" << system
                                << "https://agency/office/rest/extservice/OUT4511?CHECK_NO=" + a;
    QTest::newRow("69: data p_cd=4") << "6912150002"
                                     << "data4" << QStringList{"agency", "data4"} << "3"
                                     << "Y" << embedded << dataPage + "6912150002";
    // A 67 number missed by the agency and p_cd=4 still gets ciwYN "Y" at p_cd=2, since the value
    // set by p_cd=4 is kept.
    QTest::newRow("67: p_cd=2 keeps Y") << a << "data2" << upTo(agencyAll, "data2") << "5"
                                        << "Y" << embedded << dataPage + a;
    // For a 26 number no earlier service sets ciwYN, so p_cd=2 leaves it empty.
    QTest::newRow("p_cd=2 keeps empty") << n << "data2" << upTo(all, "data2") << "5"
                                        << "" << embedded << dataPage + n;
    QTest::newRow("p_cd=5") << n << "data5" << upTo(all, "data5") << "6"
                            << "Y" << embedded << dataPage + n;
    QTest::newRow("p_cd=1") << n << "data1" << upTo(all, "data1") << "9"
                            << "N" << embedded << dataPage + n;
    QTest::newRow("partner A 12") << n << "assoc12" << upTo(all, "assoc12") << "9"
                                  << "N" << embedded << "http://pav/Service/JohabCheckPaper?checkNo=" + n;
    QTest::newRow("p_cd=3") << n << "data3" << upTo(all, "data3") << "2"
                            << "Y" << embedded << dataPage + n;
    // Partner B's page takes the number with dashes, 26-12-150003, and opens in the system
    // browser.
    QTest::newRow("partner B") << n << "partnerB" << upTo(all, "partnerB") << "2"
                               << "N" << system << "http://pbv/Service/CheckPaper?checkNo=26-12-150003";
    QTest::newRow("partner A 4") << n << "assoc4" << upTo(all, "assoc4") << "6"
                                 << "N" << embedded << "http://pav/Service/JohabCheckPaper?checkNo=" + n;
    QTest::newRow("partner C") << n << "partnerC" << upTo(all, "partnerC") << "6"
                               << "N" << embedded << "http://pcv/car/checkbook_group.php?checkSrno=" + n;
    QTest::newRow("partner A IW") << n << "iw" << upTo(all, "iw") << "10"
                                  << "C" << embedded << "http://pav/Service/IWJohabCheckPaper?checkNo=" + n;
    // A hit at sk has no page at all; windowRegisterRewrite shows its reply is rewritten as a
    // register document instead.
    QTest::newRow("maker sk") << n << "sk" << upTo(all, "sk") << "4"
                              << "N" << none << "";
    QTest::newRow("maker ck") << n << "ck" << all << "8"
                              << "N" << embedded << "https://ck/ipe/ipe_car.php?CHECK_NO=" + n;
    // After a miss everywhere, TableGbn and ciwYN are what the last service, ck, set: "8" and "N".
    QTest::newRow("nobody: 11 asked") << n << "" << all << "8"
                                      << "N" << embedded << "";
    QTest::newRow("nobody, 67: 13 asked") << a << "" << agencyAll << "8"
                                          << "N" << embedded << "";
}

void TestCarCheckFetch::chain()
{
    QFETCH(QString, number);
    QFETCH(QString, hitAt);
    QFETCH(QStringList, asked);
    QFETCH(QString, tableGbn);
    QFETCH(QString, ciwYN);
    QFETCH(int, page);
    QFETCH(QString, pageUrl);

    QStringList seen;
    QStringList urls;
    const auto get = [&](const QString &url) {
        seen << serviceOf(url);
        urls << url;
        Http::Result r;
        r.ok = true;
        r.status = 200;
        // Only the service named in the row answers with a record; every other one answers the
        // error -1 miss, so the chain moves on.
        const bool hit = serviceOf(url) == hitAt;
        // Services 1 and 2 answer in CP949: a Korean reply must arrive intact.
        const QString body = hit ? QStringLiteral("<data><version>2018</version><snote>한글</snote></data>")
                                 : QStringLiteral("<data><error>-1</error></data>");
        // The agency and p_cd=4 replies are encoded as CP949 and the rest as UTF-8, so the Korean
        // text checked below only survives if Run decodes each source in its own encoding.
        r.body = url.contains(QLatin1String("OUT9003")) || url.contains(QLatin1String("p_cd=4"))
                     ? Codepage::toCp949(body)
                     : body.toUtf8();
        return r;
    };
    // The second argument is the TableGbn the window would hold before the fetch.
    const CarCheckFetch::Outcome out = CarCheckFetch::Run(number, QStringLiteral("1"), settings(), get);
    QCOMPARE(seen, asked);
    QCOMPARE(out.failed, false);
    QCOMPARE(out.hit, !hitAt.isEmpty());
    QCOMPARE(out.tableGbn, tableGbn);
    QCOMPARE(out.ciwYN, ciwYN);
    if (out.hit) {
        QVERIFY(out.reply.contains(QStringLiteral("한글")));
        QCOMPARE(int(out.page), page);
        QCOMPARE(out.pageUrl.toString(), pageUrl);
    }
    // Keys and numbers in every request, partner A by its record key.
    for (const QString &url : urls) {
        if (url.contains(QLatin1String("/outxmldata")))
            QVERIFY(url.contains(QStringLiteral("api_key=") + settings().apiKey));
        if (url.contains(QLatin1String("/assoc/")) || url.contains(QLatin1String("/iw/")))
            QVERIFY(url.endsWith(CarCheckFetch::PartnerKey(number, kOffset)));
        if (url.contains(QLatin1String("checkbook_group_xml")))
            QVERIFY(url.contains(QStringLiteral("partnerKey=") + settings().partnerKey));
    }
}

void TestCarCheckFetch::failedRequestEndsChain()
{
    QStringList seen;
    const auto get = [&](const QString &url) {
        seen << serviceOf(url);
        Http::Result r;
        // data2 and data5 answer an empty list, a miss, and data1 answers 404. This shows that a
        // failed request stops the chain before data3 is asked.
        if (serviceOf(url) == QLatin1String("data1")) {
            r.failure = Http::Failure::HttpStatus;
            r.status = 404;
            return r;
        }
        r.ok = true;
        r.body = "<List/>200";
        return r;
    };
    const CarCheckFetch::Outcome out =
        CarCheckFetch::Run(QStringLiteral("2612150003"), QStringLiteral("1"), settings(), get);
    QCOMPARE(seen, (QStringList{"data2", "data5", "data1"}));
    QVERIFY(out.failed);
    QVERIFY(!out.hit);
    QVERIFY(out.reply.isEmpty());
    // What the services before it set stays.
    QCOMPARE(out.tableGbn, QStringLiteral("6"));
    QCOMPARE(out.ciwYN, QStringLiteral("Y"));
}

void TestCarCheckFetch::registerDocument()
{
    // The item children are moved under a Register root that carries the two namespaces, and the
    // list wrapper and the trailing "200" are dropped.
    const QString doc = CarCheckFetch::RegisterDocument(
        QStringLiteral("<List><item><vin>KMH</vin><ITEM>x</ITEM></item></List>200"), QStringLiteral("urn:c"),
        QStringLiteral("urn:i"));
    QCOMPARE(doc, QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                      "<Register xmlns=\"urn:c\" xmlns:i=\"urn:i\"><vin>KMH</vin><ITEM>x</ITEM></Register>"));
}

void TestCarCheckFetch::windowHitShowsPage_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("ciwYN");
    // Exactly one of the two paths is filled: pagePath when the page opens in the window's
    // browser, systemPath when it goes to the desktop browser.
    QTest::addColumn<QString>("pagePath"); // in the browser; empty: the system browser's
    QTest::addColumn<QString>("systemPath");
    QTest::newRow("data p_cd=2") << "2612150003"
                                 << "data2"
                                 << "5"
                                 << ""
                                 << "/view/carinfo"
                                 << "";
    QTest::newRow("agency 67") << "6712150001"
                               << "agency"
                               << "3"
                               << "N"
                               << ""
                               << "/office/rest/extservice/OUT4511";
    QTest::newRow("data p_cd=4 (CP949)") << "6912150002"
                                         << "data4"
                                         << "3"
                                         << "Y"
                                         << "/view/carinfo"
                                         << "";
    QTest::newRow("partner A 12") << "2612150006"
                                  << "assoc12"
                                  << "9"
                                  << "N"
                                  << "/Service/JohabCheckPaper"
                                  << "";
    QTest::newRow("partner B") << "2612150008"
                               << "partnerB"
                               << "2"
                               << "N"
                               << ""
                               << "/Service/CheckPaper";
    QTest::newRow("partner C") << "2612150010"
                               << "partnerC"
                               << "6"
                               << "N"
                               << "/car/checkbook_group.php"
                               << "";
    QTest::newRow("maker ck") << "2612150013"
                              << "ck"
                              << "8"
                              << "N"
                              << "/ipe/ipe_car.php"
                              << "";
}

void TestCarCheckFetch::windowHitShowsPage()
{
    QFETCH(QString, number);
    QFETCH(QString, service);
    QFETCH(QString, tableGbn);
    QFETCH(QString, ciwYN);
    QFETCH(QString, pagePath);
    QFETCH(QString, systemPath);
    // The scenario gives the number a record at only one service; every other service answers its
    // own miss.
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch",
          QJsonObject{{"records", QJsonObject{{number, QJsonObject{{service, "record"}}}}}}}}));
    Desktop::Recorder desktop;
    // The number is padded with blanks to show that it is trimmed before it is sent; the %20 check
    // below covers this too.
    Window win(QStringLiteral("  ") + number + QStringLiteral(" "), QStringLiteral("1"));
    MessageScript script;
    win.w.CarCheckGetClick();
    // A hit shows no message box at all.
    QVERIFY(script.seen().isEmpty());
    QCOMPARE(win.get("TableGbn"), tableGbn);
    QCOMPARE(win.get("ciwYN"), ciwYN);
    QVERIFY(win.saveEnabled());
    QVERIFY(win.memo("Memo1").contains(QStringLiteral("특이사항 없음")));
    QCOMPARE(win.memo("sMemo"), win.memo("Memo1"));
    // An embedded page hides the sMemo field; a system-browser page keeps it visible and hides the
    // web pane.
    if (!pagePath.isEmpty()) {
        QCOMPARE(win.browser()->url().path(), pagePath);
        QVERIFY(win.browser()->url().query().contains(number));
        QVERIFY(desktop.urls().isEmpty());
        QVERIFY(!win.w.findChild<MemoEdit *>(QStringLiteral("sMemo"))->isVisible());
    } else {
        QCOMPARE(desktop.urls().size(), 1);
        QCOMPARE(desktop.urls().at(0).path(), systemPath);
        QVERIFY(!win.browser()->isVisible());
        QVERIFY(win.w.findChild<MemoEdit *>(QStringLiteral("sMemo"))->isVisible());
    }
    // The trimmed number was asked for (partner A by its key).
    const QJsonObject last = m_services.requests().last();
    const QString asked = last.value("path").toString() + QLatin1Char('?') + last.value("query").toString();
    // Partner A is asked by PartnerKey rather than the number, so either form counts as the number
    // being sent.
    QVERIFY2(asked.contains(number) || asked.contains(CarCheckFetch::PartnerKey(number, kOffset)),
             qPrintable(asked));
    QVERIFY(!asked.contains(QLatin1String("%20")));
    // The last request must be the hit service, so the chain stops at the first hit.
    QCOMPARE(paths().last(), service);
}

void TestCarCheckFetch::windowDeepReplyRefusedOnSave()
{
    // 60,000 nested elements (about 420 KB): the record is shown, its import refused, nothing crashes.
    const QString number = QStringLiteral("2612150003");
    // 60,000 opening and 60,000 closing tags of 3 and 4 characters add 420,000 characters, nested
    // 60,000 deep.
    const QString deep = QStringLiteral("<data><version>2018</version><snote>") +
                         QStringLiteral("<x>").repeated(60000) + QStringLiteral("</x>").repeated(60000) +
                         QStringLiteral("</snote></data>");
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch",
          QJsonObject{
              {"records", QJsonObject{{number, QJsonObject{{"data2", QJsonObject{{"body", deep}}}}}}}}}}));
    Desktop::Recorder desktop;
    Window win(number, QStringLiteral("1"));
    MessageScript script;
    win.w.CarCheckGetClick();
    QCOMPARE(paths().last(), QStringLiteral("data2"));
    QVERIFY(win.saveEnabled());
    // The memo holds the whole reply unchanged, so the depth is only refused when the data is read
    // on save.
    QCOMPARE(win.memo("Memo1").size(), deep.size());
    script.expect(QStringLiteral("연계 Data를 읽을 수 없습니다.."));
    win.w.BtnSaveClick();
    QVERIFY(script.allShown());
}

void TestCarCheckFetch::windowMissForms_data()
{
    // Each service's own form of "no record" (the stand-in's), then nobody has it: eleven asked.
    QTest::addColumn<QJsonObject>("answers");
    QTest::addColumn<int>("asked");
    // An empty answers object means every service answers the miss it gives by default.
    QTest::newRow("every service's own miss") << QJsonObject{} << 11;
    QTest::newRow("empty list at p_cd=2")
        << QJsonObject{{"data2", QJsonObject{{"body", "<List/>200"}}}} << 11;
    QTest::newRow("empty body at p_cd=5") << QJsonObject{{"data5", QJsonObject{{"body", ""}}}} << 11;
    QTest::newRow("Error -1 at partner B")
        << QJsonObject{{"partnerB", QJsonObject{{"body", "<x><Error>-1</Error></x>"}}}} << 11;
    QTest::newRow("empty error at ck")
        << QJsonObject{{"ck", QJsonObject{{"body", "<x><error></error></x>"}}}} << 11;
}

void TestCarCheckFetch::windowMissForms()
{
    QFETCH(QJsonObject, answers);
    QFETCH(int, asked);
    const QString number = QStringLiteral("2612159999");
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch", QJsonObject{{"records", QJsonObject{{number, answers}}}}}}));
    Window win(number);
    MessageScript script;
    script.expect(kMissMessage);
    win.w.CarCheckGetClick();
    // Each of the eleven services for a 26 number must be asked once, whatever form its miss
    // takes.
    QCOMPARE(m_services.requests().size(), asked);
    QVERIFY(!win.saveEnabled());
    // After a miss everywhere, the fields hold the values of the last service, ck.
    QCOMPARE(win.get("TableGbn"), QStringLiteral("8"));
    QCOMPARE(win.get("ciwYN"), QStringLiteral("N"));
}

void TestCarCheckFetch::windowFailureDisablesSave_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::newRow("404") << QJsonObject{{"status", 404}};
    QTest::newRow("500") << QJsonObject{{"status", 500}};
    // A redirect is treated as a failure like an error status.
    QTest::newRow("redirect") << QJsonObject{{"redirect", "https://127.0.0.1:1/elsewhere"}};
}

void TestCarCheckFetch::windowFailureDisablesSave()
{
    QFETCH(QJsonObject, answer);
    const QString number = QStringLiteral("2612150003");
    Window win(number);
    {
        // A hit first, which enables the save.
        QVERIFY(m_services.setScenario(
            {{"carcheckfetch",
              QJsonObject{{"records", QJsonObject{{number, QJsonObject{{"data2", "record"}}}}}}}}));
        // The hit at data2 fills the memos and enables save, so the second fetch must undo all
        // three.
        win.w.CarCheckGetClick();
        QVERIFY(win.saveEnabled());
    }
    // The new scenario has no record at data2, which now misses, and data5 answers with the
    // failure from the row.
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch",
          QJsonObject{{"records", QJsonObject{{number, QJsonObject{{"data5", answer}}}}}}}}));
    m_services.clearRequests();
    MessageScript script;
    script.expect(QStringLiteral("연계데이터 오류 성능번호를 확인해 주세요.."));
    win.w.CarCheckGetClick();
    // The chain ended at the failing service; the kept reply is gone, so is the save.
    QCOMPARE(paths(), (QStringList{"data2", "data5"}));
    QVERIFY(!win.saveEnabled());
    QVERIFY(win.memo("Memo1").isEmpty());
    QVERIFY(win.memo("sMemo").isEmpty());
    // "5" is the value data2 set in the second fetch before data5 failed; a failure keeps what
    // earlier services set.
    QCOMPARE(win.get("TableGbn"), QStringLiteral("5"));
}

void TestCarCheckFetch::windowUntrustedCertificate()
{
    QTemporaryDir otherCa;
    QString error;
    // A second CA, separate from the main harness, signs the certificate of this server.
    QVERIFY2(ServiceHarness::makeTestCa(otherCa.path(), &error), qPrintable(error));
    ServiceHarness untrusted;
    QVERIFY2(untrusted.start({}, otherCa.path()), qPrintable(untrusted.error()));
    // Only these four bases move to that server; a 26 number never asks the agency, so every
    // request of the chain goes there.
    for (const char *key : {"data_url", "partner_a_url", "partner_b_url", "partner_c_url"})
        AppConfig::setValue(QStringLiteral("carcheck"), QLatin1String(key), untrusted.baseUrl());
    Window win(QStringLiteral("2612150003"));
    MessageScript script;
    script.expect(QStringLiteral("연계데이터 오류 성능번호를 확인해 주세요.."));
    win.w.CarCheckGetClick();
    // The connection is refused during the handshake, so the server never records a request, and
    // the window reports the connection error.
    QVERIFY(untrusted.requests().isEmpty());
    QVERIFY(!win.saveEnabled());
}

void TestCarCheckFetch::windowNonDigitsAskNothing_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("ampersand") << "2612150003&p_cd=1";
    QTest::newRow("letter") << "26121500O3";
    QTest::newRow("inner blank") << "2612 150003";
    // Full-width digits are also refused; only ASCII digits count.
    QTest::newRow("full-width digits") << "２６１２１５０００３";
}

void TestCarCheckFetch::windowNonDigitsAskNothing()
{
    QFETCH(QString, number);
    Window win(number);
    MessageScript script;
    script.expect(kMissMessage);
    win.w.CarCheckGetClick();
    // The number is refused before any request is built, so nothing reaches the harness.
    QVERIFY(m_services.requests().isEmpty());
    QVERIFY(!win.saveEnabled());
}

void TestCarCheckFetch::windowGuards()
{
    {
        Window win(QStringLiteral("2612150003"));
        // Clearing the car number alone triggers the message, even with a check number present.
        win.set("OldCarNo", QString());
        MessageScript script;
        script.expect(QStringLiteral("차량번호나 성능번호를 입력해 주세요.."));
        win.w.CarCheckGetClick();
    }
    {
        // Braces are used so that a single QString() argument is not read as a function
        // declaration.
        Window win{QString()};
        MessageScript script;
        script.expect(QStringLiteral("차량번호나 성능번호를 입력해 주세요.."));
        win.w.CarCheckGetClick();
    }
    {
        // A station record is never fetched, silently.
        Window win(QStringLiteral("2612150003"), QStringLiteral("0"));
        MessageScript script;
        win.w.CarCheckGetClick();
        QCOMPARE(win.get("TableGbn"), QStringLiteral("0"));
    }
    // None of the three guarded cases sent a request.
    QVERIFY(m_services.requests().isEmpty());
}

void TestCarCheckFetch::windowRegisterRewrite()
{
    const QString number = QStringLiteral("2612150012");
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch", QJsonObject{{"records", QJsonObject{{number, QJsonObject{{"sk", "record"}}}}}}}}));
    Window win(number);
    MessageScript script;
    win.w.CarCheckGetClick();
    // "4" is the value sk sets, the same as its row in chain_data.
    QCOMPARE(win.get("TableGbn"), QStringLiteral("4"));
    QVERIFY(win.saveEnabled());
    QVERIFY(!win.browser()->isVisible());
    // The raw sk reply is kept in sMemo, and Memo1 gets the register document built with the
    // ns_contract namespace set in init.
    QVERIFY(win.memo("sMemo").startsWith(QStringLiteral("<List><item>")));
    QVERIFY(win.memo("Memo1").startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Register xmlns=\"urn:contract\"")));
    QVERIFY(win.memo("Memo1").endsWith(QStringLiteral("</Register>")));
}

QTEST_MAIN(TestCarCheckFetch)
#include "tst_carcheckfetch.moc"
