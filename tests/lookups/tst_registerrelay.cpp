/*
 * Checks the relay functions one at a time and over HTTP. `requestFields` and `Http::formEncode`
 * build the form body, and `pagePath` picks the page for an association number. `readReply` turns
 * reply text into a Reply with an outcome, named fields and history rows; `regionName`,
 * `tollAnswer` and `decodeReply` are the smaller readers. `replyXml` builds replies in the relay's
 * nested layout, so each reading rule can be reached by changing a single argument. The last two
 * tests run `exchange` and `askToll` against a ServiceHarness server that AppConfig points the
 * client at, and `standInExchange` restores the HTTP timeout it lowers.
 */
#include "lookups/RegisterRelay.h"
#include "platform/AppConfig.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace RegisterRelay;

// The relay exchange: the request body and page, the reading of replies into outcomes and history,
// the region names and the toll answer.
class TestRegisterRelay : public QObject
{
    Q_OBJECT

private slots:
    void requestBody_data();
    void requestBody();
    void pagePerAssociation_data();
    void pagePerAssociation();
    void outcomes_data();
    void outcomes();
    void history_data();
    void history();
    void readingByName();
    void regionNames_data();
    void regionNames();
    void tollAnswer_data();
    void tollAnswer();
    void charsets_data();
    void charsets();
    void standInExchange();
    void untrustedRelay();
};

namespace {
// Each field fills one element of a history row: GUBUN_NM, REGIST_DE, MANAGE_NO and DTLS1 to
// DTLS3.
struct Row
{
    QString gubun, regist, manage, d1, d2, d3;
};

// A reply in the relay's layout; wrapper names are the stand-in's own and not relied on.
QString replyXml(const QString &linkCode, const QString &code, const QList<QPair<QString, QString>> &fields,
                 const QList<Row> &rows = {}, bool simple = false, bool record = true)
{
    // The result level carries the link code and the fixed link detail 연계사유, which `outcomes`
    // expects back as `linkDetail` for a Link reply.
    QString x = QStringLiteral("<?xml version=\"1.0\"?><r><b><d><res><CNTC_RESULT_CODE>") + linkCode +
                QStringLiteral("</CNTC_RESULT_CODE><CNTC_RESULT_DTLS>연계사유</CNTC_RESULT_DTLS>");
    // With record false the rec level is left out entirely, which `readReply` reads as a BadReply.
    if (record) {
        x += QStringLiteral("<rec><PROCESS_IMPRTY_RESN_CODE>") + code +
             QStringLiteral(
                 "</PROCESS_IMPRTY_RESN_CODE><PROCESS_IMPRTY_RESN_DTLS>비고</PROCESS_IMPRTY_RESN_DTLS>");
        for (const auto &[n, v] : fields)
            x += u'<' + n + u'>' + v + QStringLiteral("</") + n + u'>';
        x += QStringLiteral("</rec>");
    }
    x += QStringLiteral("</res><h>");
    // Simple replies get empty cnt and page elements ahead of the rows, so history reading must
    // not count on the rows being first.
    if (simple)
        x += QStringLiteral("<cnt/><page/>");
    for (const Row &r : rows)
        x += QStringLiteral("<row><GUBUN_NM>%1</GUBUN_NM><REGIST_DE>%2</REGIST_DE><MANAGE_NO>%3</MANAGE_NO>"
                            "<DTLS1>%4</DTLS1><DTLS2>%5</DTLS2><DTLS3>%6</DTLS3></row>")
                 .arg(r.gubun, r.regist, r.manage, r.d1, r.d2, r.d3);
    return x + QStringLiteral("</h></d></b></r>");
}

// Row i gets a fourteen-digit REGIST_DE and MANAGE_NO i + 1. For i = 3 that is "20230115090003"
// and "4", of which only "20230115" is kept as registDay.
QList<Row> rows(int n)
{
    QList<Row> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("저당"), QStringLiteral("2023011509%1").arg(i, 4, 10, QLatin1Char('0')),
                     QString::number(i + 1), QStringLiteral("채권자"), QStringLiteral("12"),
                     QStringLiteral("100")});
    return list;
}
} // namespace

void TestRegisterRelay::requestBody_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("vin");
    QTest::addColumn<QString>("shopName");
    QTest::addColumn<QByteArray>("body");
    // The plate is trimmed before encoding, and the space inside the shop name becomes '+'. '*'
    // stays literal while '~' becomes %7E, in the shop name as well as in ENTNUM. The card number
    // and ENCKEY are always sent empty.
    QTest::newRow("plate, Hangul and blank")
        << " 123가4567 " << QString() << "한빛 모터스"
        << QByteArray("CHARGER_ID=100123&CHARGER_NM=%ED%95%9C%EB%B9%9B+%EB%AA%A8%ED"
                      "%84%B0%EC%8A%A4&CHARGER_IP_ADRES=203.0.113.7&VHRNO=123%EA%B0"
                      "%804567&VIN=&ENTNUM=12-3456*7~8&EMPLY_IDNTFC_CARD_NO=&ENCKEY=")
               .replace("12-3456*7~8", "12-3456*7%7E8");
    QTest::newRow("vin")
        << QString() << "KMH0001"
        << "A*B~C"
        << QByteArray("CHARGER_ID=100123&CHARGER_NM=A*B%7EC&CHARGER_IP_ADRES=203.0.113.7&VHRNO=&VIN="
                      "KMH0001&ENTNUM=12-3456*7%7E8&EMPLY_IDNTFC_CARD_NO=&ENCKEY=");
}

void TestRegisterRelay::requestBody()
{
    QFETCH(QString, plate);
    QFETCH(QString, vin);
    QFETCH(QString, shopName);
    QFETCH(QByteArray, body);
    // The fields are id, shop name, IP, plate, VIN and ENTNUM in that order; an empty plate or VIN
    // still sends its key.
    const Request r{QStringLiteral("100123"),     shopName, QStringLiteral("203.0.113.7"), plate, vin,
                    QStringLiteral("12-3456*7~8")};
    QCOMPARE(Http::formEncode(requestFields(r)), body);
}

// 90 and 30 use both test pages, 99 uses the test detailed page with the live simple page, and 80
// and 10 use both live pages.
void TestRegisterRelay::pagePerAssociation_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("detailed");
    QTest::addColumn<QString>("simple");
    QTest::newRow("90") << "90"
                        << "new_basic_w_test.php?"
                        << "simple_w_test.php?";
    QTest::newRow("30") << "30"
                        << "new_basic_w_test.php?"
                        << "simple_w_test.php?";
    QTest::newRow("99") << "99"
                        << "new_basic_w_test.php?"
                        << "simple_w.php?";
    QTest::newRow("80") << "80"
                        << "new_basic_w.php?"
                        << "simple_w.php?";
    QTest::newRow("10") << "10"
                        << "new_basic_w.php?"
                        << "simple_w.php?";
}

void TestRegisterRelay::pagePerAssociation()
{
    QFETCH(QString, gov);
    QFETCH(QString, detailed);
    QFETCH(QString, simple);
    QCOMPARE(pagePath(Kind::Detailed, gov), detailed);
    QCOMPARE(pagePath(Kind::Simple, gov), simple);
}

void TestRegisterRelay::outcomes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    const int d = int(Kind::Detailed);
    const int s = int(Kind::Simple);
    // MSG50000 is the only link code read as a successful link; any other code, such as MSG99999,
    // gives Link.
    const QString ok = QStringLiteral("MSG50000");
    QTest::newRow("found") << d << replyXml(ok, "00", {}) << int(Outcome::Found);
    QTest::newRow("no result") << d << replyXml(ok, "01", {}) << int(Outcome::NoResult);
    QTest::newRow("deregistered") << d << replyXml(ok, "02", {}) << int(Outcome::Deregistered);
    // Any record code other than 00, 01 and 02 is a RegisterFailure.
    QTest::newRow("other code") << d << replyXml(ok, "07", {}) << int(Outcome::RegisterFailure);
    QTest::newRow("link") << d << replyXml("MSG99999", "00", {}) << int(Outcome::Link);
    // "Error" anywhere counts as a transport failure in the detailed lookup only.
    QTest::newRow("Error detailed") << d << replyXml(ok, "00", {{"CNM", "Error"}}) << int(Outcome::Transport);
    QTest::newRow("Error simple") << s << replyXml(ok, "00", {{"CNM", "Error"}}) << int(Outcome::Found);
    // In a detailed lookup the Error check comes before XML reading, so even an HTML error page
    // counts as Transport.
    QTest::newRow("Error page detailed") << d << "<html>Error 500</html>" << int(Outcome::Transport);
    QTest::newRow("no XML") << d << "not xml" << int(Outcome::BadReply);
    // Simple lookups never look for Error, so this text fails as XML and becomes BadReply.
    QTest::newRow("no XML simple") << s << "<html>Error" << int(Outcome::BadReply);
    QTest::newRow("no record level") << d << replyXml(ok, "00", {}, {}, false, false)
                                     << int(Outcome::BadReply);
    QTest::newRow("no levels") << d << "<a><b/></a>" << int(Outcome::BadReply);
    // A reply carrying a DTD is refused rather than having its entity expanded.
    QTest::newRow("DTD") << d << "<!DOCTYPE r [<!ENTITY x \"y\">]><r>&x;</r>" << int(Outcome::BadReply);
}

void TestRegisterRelay::outcomes()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, outcome);
    const Reply r = readReply(Kind(kind), text);
    QCOMPARE(int(r.outcome), outcome);
    if (r.outcome == Outcome::RegisterFailure) {
        // The code is read on the result level, where it normally is not.
        QCOMPARE(r.registerFailureRemark(), QStringLiteral(" 비고"));
    }
    if (r.outcome == Outcome::Link)
        QCOMPARE(r.linkDetail, QStringLiteral("연계사유"));
}

// The counted rows are MRTG_CO plus SEIZR_CO, capped at 100, and never more than the rows present.
// A custody row right after them is read only when the count is above zero and the cap was not
// reached. A count that is not a number reads as zero.
void TestRegisterRelay::history_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("mortgages");
    QTest::addColumn<QString>("seizures");
    QTest::addColumn<int>("sent");     // rows of the counts
    QTest::addColumn<bool>("custody"); // a custody row follows them
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("custodyRead");
    const int d = int(Kind::Detailed);
    const int s = int(Kind::Simple);
    QTest::newRow("counts match") << d << "1"
                                  << "1" << 2 << false << 2 << false;
    QTest::newRow("fewer rows than counts") << d << "3"
                                            << "2" << 4 << false << 4 << false;
    QTest::newRow("simple positions") << s << "3"
                                      << "2" << 4 << false << 4 << false;
    // 80 + 40 = 120 is capped to 100, so the custody row sent as row 101 is not read.
    QTest::newRow("cap 100, no custody") << d << "80"
                                         << "40" << 100 << true << 100 << false;
    QTest::newRow("custody row") << d << "1"
                                 << "1" << 2 << true << 3 << true;
    QTest::newRow("custody in simple") << s << "1"
                                       << "0" << 1 << true << 2 << true;
    // With both counts at zero nothing is read, not even the custody row that follows.
    QTest::newRow("no counts, custody sent") << d << "0"
                                             << "0" << 0 << true << 0 << false;
    // "x" and "" both read as zero, so the one row sent is ignored.
    QTest::newRow("counts no number") << d << "x"
                                      << "" << 1 << false << 0 << false;
}

void TestRegisterRelay::history()
{
    QFETCH(int, kind);
    QFETCH(QString, mortgages);
    QFETCH(QString, seizures);
    QFETCH(int, sent);
    QFETCH(bool, custody);
    QFETCH(int, read);
    QFETCH(bool, custodyRead);
    QList<Row> list = rows(sent);
    // The custody row carries spaces inside its number and details, which reading must strip.
    if (custody)
        list.append({QStringLiteral("영치"), QStringLiteral("20240101"), QStringLiteral(" 7 7 "),
                     QStringLiteral("중 구 청"), QStringLiteral("a b"), QStringLiteral("번호판 영치")});
    const Reply r = readReply(Kind(kind), replyXml(QStringLiteral("MSG50000"), QStringLiteral("00"),
                                                   {{"MRTG_CO", mortgages}, {"SEIZR_CO", seizures}}, list,
                                                   kind == int(Kind::Simple)));
    QCOMPARE(r.outcome, Outcome::Found);
    QCOMPARE(int(r.history.size()), read);
    if (read > 0) {
        // registDay keeps the first eight characters of REGIST_DE, so "20230115090000" gives
        // "20230115".
        QCOMPARE(r.history.first().registDay, list.first().regist.left(8));
        QCOMPARE(r.history.first().manageNo, list.first().manage);
    }
    if (custodyRead) {
        const HistoryRow &c = r.history.last();
        QCOMPARE(c.gubun, QStringLiteral("영치"));
        // Reading removes every space, not only the outer ones: " 7 7 " becomes "77" and "a b"
        // becomes "ab".
        QCOMPARE(c.manageNo, QStringLiteral("77"));
        QCOMPARE(c.dtls1, QStringLiteral("중구청"));
        QCOMPARE(c.dtls2, QStringLiteral("ab"));
        QCOMPARE(c.dtls3, QStringLiteral("번호판영치"));
    } else if (read > 0) {
        QVERIFY(r.history.last().gubun != QStringLiteral("영치"));
    }
}

// `field` returns the element's text. An element that is present but empty reads as "0", and so
// does the absent CTPRVN_CODE, while the absent COLOR_NM reads as empty. `detail` is the record's
// PROCESS_IMPRTY_RESN_DTLS without the leading space `registerFailureRemark` adds.
void TestRegisterRelay::readingByName()
{
    const Reply r = readReply(Kind::Detailed, replyXml(QStringLiteral("MSG50000"), QStringLiteral("00"),
                                                       {{"CNM", "쏘나타"}, {"TKCAR_PSCAP_CO", ""}}));
    QCOMPARE(r.field(QStringLiteral("CNM")), QStringLiteral("쏘나타"));
    QCOMPARE(r.field(QStringLiteral("TKCAR_PSCAP_CO")), QStringLiteral("0"));
    QCOMPARE(r.field(QStringLiteral("CTPRVN_CODE")), QStringLiteral("0"));
    QCOMPARE(r.field(QStringLiteral("COLOR_NM")), QString());
    QCOMPARE(r.detail, QStringLiteral("비고"));
}

// Codes without a name, zero and text that is not a number all give an empty name.
void TestRegisterRelay::regionNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("41") << "41"
                        << "경기";
    QTest::newRow("11") << "11"
                        << "서울";
    QTest::newRow("50") << "50"
                        << "제주";
    QTest::newRow("36") << "36"
                        << "세종";
    QTest::newRow("99") << "99"
                        << "";
    QTest::newRow("absent reads 0") << "0"
                                    << "";
    QTest::newRow("no number") << "4A"
                               << "";
}

void TestRegisterRelay::regionNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(regionName(code), name);
}

// The answer is the character after the colon's opening quote, or the second character when there
// is no colon. Only an uppercase Y or N is returned; anything else, a lowercase y or a missing
// character, gives an empty answer.
void TestRegisterRelay::tollAnswer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::newRow("Y") << "{\"r\":\"Y\"}"
                       << "Y";
    QTest::newRow("N") << "{\"r\":\"N\"}"
                       << "N";
    QTest::newRow("lower y") << "{\"r\":\"y\"}"
                             << "";
    QTest::newRow("no colon: second character") << "xY"
                                                << "Y";
    QTest::newRow("no colon, one character") << "Y"
                                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRegisterRelay::tollAnswer()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QCOMPARE(RegisterRelay::tollAnswer(text), answer);
}

// The header charset is used first, then the encoding in the XML declaration, and UTF-8 when
// neither names one.
void TestRegisterRelay::charsets_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    const QByteArray euc("\xC7\xD1\xBA\xFB", 4); // 한빛 in EUC-KR
    QTest::newRow("declared by the header") << euc << QByteArray("text/xml; charset=EUC-KR");
    QTest::newRow("declared by the XML")
        << QByteArray("<?xml version=\"1.0\" encoding=\"euc-kr\"?>") + euc << QByteArray("text/xml");
    QTest::newRow("UTF-8 by default") << QString::fromUtf8("한빛").toUtf8() << QByteArray("text/xml");
}

void TestRegisterRelay::charsets()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QVERIFY(decodeReply(body, contentType).endsWith(QStringLiteral("한빛")));
}

void TestRegisterRelay::standInExchange()
{
    ServiceHarness services;
    const QJsonObject car{
        {"charset", "euc-kr"},
        {"fields", QJsonObject{{"CNM", "그랜저"}, {"MRTG_CO", "1"}, {"SEIZR_CO", "0"}}},
        {"history", QJsonArray{QJsonObject{{"GUBUN_NM", "저당"}, {"REGIST_DE", "20230101"}}}}};
    // The harness serves one car under the plate used below, with one mortgage and one history
    // row, sending its reply in euc-kr.
    QVERIFY2(services.start({{"relay", QJsonObject{{"cars", QJsonObject{{"77다7777", car}}}}}}),
             qPrintable(services.error()));
    services.applyToConfig();
    // The relay host is pointed at the harness after `applyToConfig`, so `exchange` reaches this
    // server.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"), services.baseUrl());
    const Request request{QStringLiteral("1001"),
                          QStringLiteral("한빛모터스"),
                          QStringLiteral("127.0.0.1"),
                          QStringLiteral("77다7777"),
                          QString(),
                          QStringLiteral("P-1")};
    // Association 80 selects the live detailed page, so the recorded path is /new_basic_w.php.
    const Reply r = exchange(Kind::Detailed, QStringLiteral("80"), request);
    QCOMPARE(r.outcome, Outcome::Found);
    QCOMPARE(r.field(QStringLiteral("CNM")), QStringLiteral("그랜저"));
    QCOMPARE(r.history.size(), 1);
    const QJsonObject sent = services.requests().last();
    QCOMPARE(sent.value("path").toString(), QStringLiteral("/new_basic_w.php"));
    bool encodingHeader = false;
    // The loop keeps the result of the last Content-Encoding header found, and the test passes
    // only if that header names euc-kr.
    for (const QJsonValue &h : sent.value("headers").toArray()) {
        if (h.toArray().at(0).toString().compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            encodingHeader = h.toArray().at(1).toString() == QLatin1String("euc-kr");
    }
    QVERIFY(encodingHeader);
    // The harness records the request body in base64, so it is decoded before being compared with
    // the encoded form fields.
    QCOMPARE(QByteArray::fromBase64(sent.value("body").toString().toLatin1()),
             Http::formEncode(requestFields(request)));

    // Every page failure, a time-out included, is a transport failure.
    services.setScenario(
        {{"relay", QJsonObject{{"cars", QJsonObject{{"77다7777", QJsonObject{{"status", 500}}}}}}}});
    QCOMPARE(exchange(Kind::Simple, QStringLiteral("80"), request).outcome, Outcome::Transport);
    // A one-second timeout against a 3000 ms delay makes the page time out. The timeout is set
    // back to 30 afterwards so the toll calls below are not cut short.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    services.setScenario(
        {{"relay", QJsonObject{{"cars", QJsonObject{{"77다7777", QJsonObject{{"delayMs", 3000}}}}}}}});
    QCOMPARE(exchange(Kind::Detailed, QStringLiteral("80"), request).outcome, Outcome::Transport);
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("30"));

    // The toll page: the demo plate has unpaid tolls.
    QCOMPARE(askToll(QStringLiteral("12가3456")), QStringLiteral("Y"));
    // A failing toll page gives an empty answer rather than Y or N.
    services.setScenario({{"hipass", QJsonObject{{"status", 500}}}});
    QCOMPARE(askToll(QStringLiteral("12가3456")), QString());
}

// A second server is started with a CA made in a temporary directory. The client is given the
// shared test CA file, which did not sign that server's certificate.
void TestRegisterRelay::untrustedRelay()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(ServiceHarness::makeTestCa(dir.path(), &error), qPrintable(error));
    ServiceHarness other;
    QVERIFY2(other.start({}, dir.path()), qPrintable(other.error()));
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"), other.baseUrl());
    // The client trusts the shared test CA only, not the one that signed this server.
    AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"),
                        ServiceHarness::sharedCertDir() + QStringLiteral("/ca.crt"));
    const Request request{QStringLiteral("1001"),     QString(), QString(),
                          QStringLiteral("12가3456"), QString(), QString()};
    const Reply r = exchange(Kind::Detailed, QStringLiteral("80"), request);
    QCOMPARE(r.outcome, Outcome::Transport);
    // The connection is refused during the handshake, so the call ends as Transport and the server
    // logs no request at all.
    QVERIFY(other.requests().isEmpty());
}

QTEST_MAIN(TestRegisterRelay)
#include "tst_registerrelay.moc"
