#include "platform/AppConfig.h"
#include "platform/Codepage.h"
#include "platform/Http.h"
#include "support/ServiceHarness.h"

#include <QCursor>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

// What /_test/bytes sends: byte i is i % 251.
QByteArray pattern(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

QJsonObject echoOf(const Http::Result &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

QString echoHeader(const QJsonObject &echo, const QString &name)
{
    for (const QJsonValue &h : echo.value(QLatin1String("headers")).toArray()) {
        if (h.toArray().at(0).toString() == name)
            return h.toArray().at(1).toString();
    }
    return {};
}

bool echoHasHeader(const QJsonObject &echo, const QString &name)
{
    for (const QJsonValue &h : echo.value(QLatin1String("headers")).toArray()) {
        if (h.toArray().at(0).toString() == name)
            return true;
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct Progress
{
    QList<QPair<qint64, qint64>> calls;
    Http::Progress callback()
    {
        return [this](qint64 received, qint64 total) { calls.append({received, total}); };
    }
};

// The address elements of a juso.php reply: the root's children after the header.
QList<QDomElement> jusoAddresses(const QDomDocument &doc)
{
    QList<QDomElement> list;
    QDomElement e = doc.documentElement().firstChildElement();
    for (e = e.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        list.append(e);
    return list;
}

QString jusoHeader(const QDomDocument &doc, const QString &name)
{
    return doc.documentElement().firstChildElement().firstChildElement(name).text();
}

Http::Result jusoSearch(const QString &keyword, const QString &page)
{
    Http::Options options;
    options.contentEncoding = "euc-kr";
    return Http::postForm(
        Http::hostUrl(Http::Host::Api, QStringLiteral("juso.php?currentPage=%1&countPerPage=100&").arg(page)),
        {{QStringLiteral("keyword"), keyword}}, options);
}

} // namespace

class TstHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void formEncoding_data();
    void formEncoding();
    void formPostHeadersAndFieldOrder();
    void formEncodingOfCodePageBytes();
    void hostUrl_data();
    void hostUrl();

    void getIpCheck_data();
    void getIpCheck();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    void totalTimeoutEndsInFailure();
    void redirects_data();
    void redirects();
    void multipartUploadArrivesIntact();
    void uploadOfMissingFileSendsNothing();
    void downloadToFileWithProgress();
    void failedDownloadLeavesFileAsItWas_data();
    void failedDownloadLeavesFileAsItWas();
    void downloadToBufferWithProgress();
    void callDuringCallFailsAtOnce();
    void replyLimits_data();
    void replyLimits();
    void plainHttpOnlyForConfiguredHost_data();
    void plainHttpOnlyForConfiguredHost();
    void redirectToPlainHttpRefused_data();
    void redirectToPlainHttpRefused();
    void downloadHasItsOwnTimeout();
    void cancelEndsTheCall_data();
    void cancelEndsTheCall();

    void jusoPaging_data();
    void jusoPaging();
    void jusoAnswers_data();
    void jusoAnswers();
    void jusoRequestAsReceived();

private:
    ServiceHarness m_services;
};

void TstHttp::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TstHttp::init()
{
    QVERIFY(m_services.setScenario({}));
    m_services.applyToConfig();
    m_services.clearRequests();
    for (const char *key : {"connect_timeout", "timeout", "download_timeout", "download_stall_timeout",
                            "max_reply_bytes", "max_download_bytes"})
        AppConfig::setValue(QStringLiteral("http"), QLatin1String(key), {});
}

void TstHttp::formEncoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");

    // clang-format off
    QTest::newRow("letters and digits") << QStringLiteral("AZaz09") << QByteArray("AZaz09");
    QTest::newRow("*-._ kept") << QStringLiteral("*-._") << QByteArray("*-._");
    QTest::newRow("blank as +") << QStringLiteral("a b  c") << QByteArray("a+b++c");
    QTest::newRow("Korean as UTF-8") << QStringLiteral("서울 중구") << QByteArray("%EC%84%9C%EC%9A%B8+%EC%A4%91%EA%B5%AC");
    QTest::newRow("form syntax") << QStringLiteral("a&b=c+d%") << QByteArray("a%26b%3Dc%2Bd%25");
    QTest::newRow("other marks") << QStringLiteral("~/?#!'()") << QByteArray("%7E%2F%3F%23%21%27%28%29");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("a%0D%0Ab");
    QTest::newRow("empty") << QString() << QByteArray();
    // clang-format on
}

void TstHttp::formEncoding()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);

    QCOMPARE(Http::formEncode({{QStringLiteral("v"), value}}), "v=" + encoded);

    // As the server received it, and what its form parser makes of it.
    const Http::Result r =
        Http::postForm(m_services.url(QStringLiteral("/_test/echo")), {{QStringLiteral("v"), value}});
    QVERIFY2(r.ok, qPrintable(r.error));
    const QJsonObject echo = echoOf(r);
    QCOMPARE(QByteArray::fromBase64(echo.value(QLatin1String("body")).toString().toLatin1()), "v=" + encoded);
    const QJsonArray form = echo.value(QLatin1String("form")).toArray();
    QCOMPARE(form.size(), 1);
    QCOMPARE(form.at(0).toArray().at(1).toString(), value);
}

void TstHttp::formPostHeadersAndFieldOrder()
{
    Http::Options options;
    options.contentEncoding = "euc-kr";
    const Http::Result r = Http::postForm(m_services.url(QStringLiteral("/_test/echo")),
                                          {{QStringLiteral("gbn"), QStringLiteral("Demo")},
                                           {QStringLiteral("a b"), QStringLiteral("1")},
                                           {QStringLiteral("demono"), QStringLiteral("77")}},
                                          options);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QJsonObject echo = echoOf(r);
    QCOMPARE(echo.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(QByteArray::fromBase64(echo.value(QLatin1String("body")).toString().toLatin1()),
             QByteArray("gbn=Demo&a+b=1&demono=77"));
    QCOMPARE(echoHeader(echo, QStringLiteral("content-type")),
             QStringLiteral("application/x-www-form-urlencoded"));
    QCOMPARE(echoHeader(echo, QStringLiteral("content-encoding")), QStringLiteral("euc-kr"));
    QVERIFY(!echoHasHeader(echo, QStringLiteral("expect")));

    const Http::Result plain = Http::postForm(m_services.url(QStringLiteral("/_test/echo")),
                                              {{QStringLiteral("x"), QStringLiteral("1")}});
    QVERIFY2(plain.ok, qPrintable(plain.error));
    QVERIFY(!echoHasHeader(echoOf(plain), QStringLiteral("content-encoding")));
}

void TstHttp::formEncodingOfCodePageBytes()
{
    // A page that wants code-page-949 bytes gets them percent-encoded the same way.
    QCOMPARE(Http::formEncodeBytes(Codepage::toCp949(QStringLiteral("서울 1-2"))),
             QByteArray("%BC%AD%BF%EF+1-2"));
}

void TstHttp::hostUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("path with slash") << "https://127.0.0.1:8443"
                                     << "/ipcheck.html"
                                     << "https://127.0.0.1:8443/ipcheck.html";
    QTest::newRow("base with slash") << "https://api.example/"
                                     << "juso.php?currentPage=1"
                                     << "https://api.example/juso.php?currentPage=1";
    QTest::newRow("both with slash") << "https://api.example/svc/"
                                     << "/x.html"
                                     << "https://api.example/svc/x.html";
    QTest::newRow("no path") << "https://api.example"
                             << ""
                             << "https://api.example";
    QTest::newRow("not configured") << ""
                                    << "/ipcheck.html"
                                    << "";
}

void TstHttp::hostUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("photo"), base);
    QCOMPARE(Http::hostUrl(Http::Host::Photo, path), expected);
}

void TstHttp::getIpCheck_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("configured address") << QJsonObject{{"ipcheck", QJsonObject{{"ip", "198.51.100.23"}}}}
                                        << true << 200 << QByteArray("198.51.100.23");
    QTest::newRow("demo: the caller's address") << QJsonObject{} << true << 200 << QByteArray("127.0.0.1");
    QTest::newRow("failure status") << QJsonObject{{"ipcheck", QJsonObject{{"status", 503}}}} << false << 503
                                    << QByteArray();
}

void TstHttp::getIpCheck()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(bool, ok);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    QVERIFY(m_services.setScenario(scenario));
    const Http::Result r = Http::get(Http::hostUrl(Http::Host::Api, u"/ipcheck.html"));
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.status, status);
    if (ok) {
        QCOMPARE(r.body, body);
        QCOMPARE(r.failure, Http::Failure::None);
        QVERIFY(r.error.isEmpty());
        QVERIFY(r.header("CONTENT-TYPE").startsWith("text/html"));
    } else {
        QCOMPARE(r.failure, Http::Failure::HttpStatus);
        QVERIFY(r.error.contains(QString::number(status)));
    }
    const QList<QJsonObject> seen = m_services.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).value(QLatin1String("method")).toString(), QStringLiteral("GET"));
    QCOMPARE(seen.at(0).value(QLatin1String("path")).toString(), QStringLiteral("/ipcheck.html"));
}

void TstHttp::untrustedCertificateIsRefused_data()
{
    QTest::addColumn<bool>("otherCa");

    QTest::newRow("server certificate of a CA not trusted") << true;
    QTest::newRow("only the system CAs trusted") << false;
}

void TstHttp::untrustedCertificateIsRefused()
{
    QFETCH(bool, otherCa);

    ServiceHarness other;
    QTemporaryDir otherCaDir;
    QString url = m_services.url(QStringLiteral("/ipcheck.html"));
    if (otherCa) {
        QVERIFY2(other.start({}, otherCaDir.path()), qPrintable(other.error()));
        url = other.url(QStringLiteral("/ipcheck.html"));
    } else {
        AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"), {});
    }

    const Http::Result r = Http::get(url);
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, Http::Failure::Tls);
    QCOMPARE(r.status, 0);
    QVERIFY(r.body.isEmpty());
    QVERIFY(!r.error.isEmpty());

    // The same server is accepted once its own CA is trusted.
    AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"),
                        otherCa ? other.caFile() : m_services.caFile());
    const Http::Result trusted = Http::get(url);
    QVERIFY2(trusted.ok, qPrintable(trusted.error));
}

void TstHttp::totalTimeoutEndsInFailure()
{
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    QVERIFY(m_services.setScenario({{"ipcheck", QJsonObject{{"delayMs", 4000}}}}));

    const Http::Result r = Http::get(Http::hostUrl(Http::Host::Api, u"/ipcheck.html"));
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, Http::Failure::Timeout);
    QVERIFY(!r.error.isEmpty());

    // Neither the client nor the server is left stuck by the abandoned call.
    QVERIFY(!Http::isBusy());
    QVERIFY(m_services.setScenario({}));
    const Http::Result next = Http::get(Http::hostUrl(Http::Host::Api, u"/ipcheck.html"));
    QVERIFY2(next.ok, qPrintable(next.error));
}

void TstHttp::redirects_data()
{
    QTest::addColumn<bool>("follow");

    QTest::newRow("followed") << true;
    QTest::newRow("not followed") << false;
}

void TstHttp::redirects()
{
    QFETCH(bool, follow);

    Http::Options options;
    options.followRedirects = follow;
    const Http::Result r = Http::get(m_services.url(QStringLiteral("/_test/redirect")), options);
    const QList<QJsonObject> seen = m_services.requests();
    if (follow) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QCOMPARE(echoOf(r).value(QLatin1String("query")).toString(), QStringLiteral("redirected=1"));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1).value(QLatin1String("path")).toString(), QStringLiteral("/_test/echo"));
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.failure, Http::Failure::HttpStatus);
        QCOMPARE(r.status, 302);
        QCOMPARE(r.header("location"), QByteArray("/_test/echo?redirected=1"));
        QCOMPARE(seen.size(), 1);
    }
}

void TstHttp::multipartUploadArrivesIntact()
{
    QTemporaryDir dir;
    // Over 1 MB, where libcurl would otherwise wait for "100 Continue"; binary content with line breaks
    // and dashes that look like boundaries.
    QByteArray photo = pattern(1200000);
    photo.insert(1000, "\r\n--\r\n--boundary\r\n\r\n");
    const QString photoPath = dir.filePath(QStringLiteral("front.jpg"));
    QVERIFY(writeAll(photoPath, photo));
    const QByteArray memo = QStringLiteral("앞 유리 교체\r\n").toUtf8();
    const QByteArray rear = QByteArray("\xFF\xD8\xFF\xE0", 4) + pattern(5000) + QByteArray("\0\0", 2);

    const QList<Http::FormPart> parts = {
        {"gbn", "photo", {}, {}, {}},
        {"memo", memo, {}, {}, "text/plain; charset=utf-8"},
        {"file1", {}, photoPath, {}, "image/jpeg"},
        {"file2", rear, {}, QStringLiteral("뒤.jpg"), "image/jpeg"},
    };
    const Http::Result r = Http::postMultipart(m_services.url(QStringLiteral("/_test/echo")), parts);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QJsonObject echo = echoOf(r);
    QVERIFY(echoHeader(echo, QStringLiteral("content-type")).startsWith(u"multipart/form-data; boundary="));
    QVERIFY(!echoHasHeader(echo, QStringLiteral("expect")));

    const QJsonArray got = echo.value(QLatin1String("parts")).toArray();
    QCOMPARE(got.size(), 4);
    const auto data = [&](int i) {
        return QByteArray::fromBase64(
            got.at(i).toObject().value(QLatin1String("data")).toString().toLatin1());
    };
    const auto field = [&](int i, const char *name) {
        return got.at(i).toObject().value(QLatin1String(name)).toString();
    };
    QCOMPARE(field(0, "name"), QStringLiteral("gbn"));
    QCOMPARE(data(0), QByteArray("photo"));
    QVERIFY(!got.at(0).toObject().contains(QLatin1String("fileName")));
    QCOMPARE(field(1, "name"), QStringLiteral("memo"));
    QCOMPARE(field(1, "contentType"), QStringLiteral("text/plain; charset=utf-8"));
    QCOMPARE(data(1), memo);
    QCOMPARE(field(2, "name"), QStringLiteral("file1"));
    QCOMPARE(field(2, "fileName"), QStringLiteral("front.jpg"));
    QCOMPARE(field(2, "contentType"), QStringLiteral("image/jpeg"));
    QCOMPARE(data(2), photo);
    QCOMPARE(field(3, "name"), QStringLiteral("file2"));
    QCOMPARE(field(3, "fileName"), QStringLiteral("뒤.jpg"));
    QCOMPARE(data(3), rear);
}

void TstHttp::uploadOfMissingFileSendsNothing()
{
    QTemporaryDir dir;
    const Http::Result r = Http::postMultipart(
        m_services.url(QStringLiteral("/_test/echo")),
        {{"gbn", "photo", {}, {}, {}}, {"file1", {}, dir.filePath(QStringLiteral("gone.jpg")), {}, {}}});
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, Http::Failure::BadRequest);
    QVERIFY(r.error.contains(u"gone.jpg"));
    QVERIFY(m_services.requests().isEmpty());
}

void TstHttp::downloadToFileWithProgress()
{
    constexpr qint64 size = 3000000;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("NewProgram.zip"));
    Progress progress;
    Http::Options options;
    options.progress = progress.callback();

    const Http::Result r =
        Http::download(m_services.url(QStringLiteral("/_test/bytes?size=%1").arg(size)), target, options);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.isEmpty());
    QCOMPARE(readAll(target), pattern(size));

    QVERIFY(progress.calls.size() > 1);
    for (qsizetype i = 0; i < progress.calls.size(); ++i) {
        QCOMPARE(progress.calls.at(i).second, size);
        if (i > 0)
            QVERIFY(progress.calls.at(i).first > progress.calls.at(i - 1).first);
    }
    QCOMPARE(progress.calls.last().first, size);
}

void TstHttp::failedDownloadLeavesFileAsItWas_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<Http::Failure>("failure");

    const QJsonObject slow{{"_test", QJsonObject{{"delayMs", 4000}}}};
    QTest::newRow("not found") << "/_test/none.zip" << QJsonObject{} << "" << Http::Failure::HttpStatus;
    QTest::newRow("server error") << "/_test/bytes?size=10"
                                  << QJsonObject{{"_test", QJsonObject{{"status", 500}}}} << ""
                                  << Http::Failure::HttpStatus;
    QTest::newRow("time-out") << "/_test/bytes?size=10" << slow << "download_timeout"
                              << Http::Failure::Timeout;
    QTest::newRow("stalled") << "/_test/bytes?size=10" << slow << "download_stall_timeout"
                             << Http::Failure::Timeout;
    QTest::newRow("too large") << "/_test/bytes?size=3000000" << QJsonObject{} << "max_download_bytes"
                               << Http::Failure::TooLarge;
}

void TstHttp::failedDownloadLeavesFileAsItWas()
{
    QFETCH(QString, path);
    QFETCH(QJsonObject, scenario);
    QFETCH(QString, setting);
    QFETCH(Http::Failure, failure);

    // Each setting at its smallest: 1 second, or a million bytes.
    if (!setting.isEmpty())
        AppConfig::setValue(QStringLiteral("http"), setting,
                            setting.startsWith(u"max_") ? QStringLiteral("1000000") : QStringLiteral("1"));
    QVERIFY(m_services.setScenario(scenario));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("NewProgram.zip"));
    QVERIFY(writeAll(target, "previous version"));

    const Http::Result r = Http::download(m_services.url(path), target);
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, failure);
    QCOMPARE(readAll(target), QByteArray("previous version"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("NewProgram.zip")});
}

void TstHttp::downloadToBufferWithProgress()
{
    constexpr qint64 size = 200000;
    Progress progress;
    Http::Options options;
    options.progress = progress.callback();

    const Http::Result r =
        Http::get(m_services.url(QStringLiteral("/_test/bytes?size=%1").arg(size)), options);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.body, pattern(size));
    QVERIFY(!progress.calls.isEmpty());
    QCOMPARE(progress.calls.last(), (QPair<qint64, qint64>(size, size)));
}

void TstHttp::callDuringCallFailsAtOnce()
{
    bool busyInside = false;
    std::optional<Qt::CursorShape> cursorInside;
    std::optional<Http::Result> nested;
    Http::Options options;
    options.progress = [&](qint64, qint64) {
        if (nested)
            return;
        busyInside = Http::isBusy();
        if (const QCursor *c = QGuiApplication::overrideCursor())
            cursorInside = c->shape();
        // What a second click would do if the caller let events through while the first call runs.
        nested = Http::get(Http::hostUrl(Http::Host::Api, u"/ipcheck.html"));
    };

    const Http::Result outer = Http::get(m_services.url(QStringLiteral("/_test/bytes?size=500000")), options);
    QVERIFY2(outer.ok, qPrintable(outer.error));
    QCOMPARE(outer.body.size(), 500000);

    QVERIFY(nested.has_value());
    QVERIFY(!nested->ok);
    QCOMPARE(nested->failure, Http::Failure::Busy);
    QCOMPARE(nested->status, 0);
    QVERIFY(!nested->error.isEmpty());
    QVERIFY(busyInside);
    QCOMPARE(cursorInside, std::optional<Qt::CursorShape>(Qt::WaitCursor));

    // The refused call never reached the server; after the call the cursor and the guard are released.
    for (const QJsonObject &req : m_services.requests())
        QVERIFY(req.value(QLatin1String("path")).toString() != u"/ipcheck.html");
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!Http::isBusy());
    const Http::Result after = Http::get(Http::hostUrl(Http::Host::Api, u"/ipcheck.html"));
    QVERIFY2(after.ok, qPrintable(after.error));
}

void TstHttp::replyLimits_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("maxReply");
    QTest::addColumn<bool>("ok");

    // length=0: no Content-Length, the body ends when the server closes the connection.
    QTest::newRow("within the limit") << "/_test/bytes?size=900000"
                                      << "1000000" << true;
    QTest::newRow("announced, over") << "/_test/bytes?size=1000001"
                                     << "1000000" << false;
    QTest::newRow("not announced, within") << "/_test/bytes?size=900000&length=0"
                                           << "1000000" << true;
    QTest::newRow("not announced, over") << "/_test/bytes?size=3000000&length=0"
                                         << "1000000" << false;
    QTest::newRow("default limit, within") << "/_test/bytes?size=8000000"
                                           << "" << true;
    QTest::newRow("default limit, over") << "/_test/bytes?size=9000000&length=0"
                                         << "" << false;
    QTest::newRow("setting not a number") << "/_test/bytes?size=9000000"
                                          << "many" << false;
}

void TstHttp::replyLimits()
{
    QFETCH(QString, path);
    QFETCH(QString, maxReply);
    QFETCH(bool, ok);

    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("max_reply_bytes"), maxReply);
    const qsizetype size = QUrlQuery(QUrl(m_services.url(path))).queryItemValue("size").toLongLong();
    const Http::Result r = Http::get(m_services.url(path));
    QCOMPARE(r.ok, ok);
    if (ok) {
        QCOMPARE(r.body, pattern(size));
    } else {
        QCOMPARE(r.failure, Http::Failure::TooLarge);
        QVERIFY(r.body.isEmpty());
        QVERIFY2(r.error.contains(u"max_reply_bytes"), qPrintable(r.error));
    }
    QVERIFY(!Http::isBusy());

    // A download to a file is held to its own limit, not to this one.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("max_reply_bytes"), QStringLiteral("1000"));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("file.bin"));
    const Http::Result file = Http::download(m_services.url(path), target);
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(readAll(target), pattern(size));
}

void TstHttp::plainHttpOnlyForConfiguredHost_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sent");

    // PORT is the plain listener's port.
    QTest::newRow("configured http host") << "http://127.0.0.1:PORT"
                                          << "http://127.0.0.1:PORT/x" << true;
    QTest::newRow("configured, other case") << "HTTP://127.0.0.1:PORT/svc"
                                            << "http://127.0.0.1:PORT/x" << true;
    QTest::newRow("not configured") << "https://127.0.0.1:PORT"
                                    << "http://127.0.0.1:PORT/x" << false;
    QTest::newRow("other port") << "http://127.0.0.1:1"
                                << "http://127.0.0.1:PORT/x" << false;
    QTest::newRow("other host") << "http://localhost:PORT"
                                << "http://127.0.0.1:PORT/x" << false;
    QTest::newRow("host in the user part") << "http://127.0.0.1:PORT"
                                           << "http://127.0.0.1:PORT@127.0.0.2:PORT/x" << false;
    QTest::newRow("ftp") << "http://127.0.0.1:PORT"
                         << "ftp://127.0.0.1:PORT/x" << false;
    QTest::newRow("file") << "http://127.0.0.1:PORT"
                          << "file:///etc/hostname" << false;
    QTest::newRow("no scheme") << "http://127.0.0.1:PORT"
                               << "127.0.0.1:PORT/x" << false;
}

void TstHttp::plainHttpOnlyForConfiguredHost()
{
    QFETCH(QString, api);
    QFETCH(QString, url);
    QFETCH(bool, sent);

    // A plain listener: the kernel takes the connection and the request even while this thread is blocked
    // in the call, which then times out for want of an answer.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    const QString port = QString::number(listener.serverPort());
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("api"),
                        api.replace(QStringLiteral("PORT"), port));
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));

    const Http::Result r = Http::get(url.replace(QStringLiteral("PORT"), port));
    QVERIFY(!r.ok);
    if (sent) {
        QCOMPARE(r.failure, Http::Failure::Timeout);
        QVERIFY(listener.waitForNewConnection(1000));
        QTcpSocket *socket = listener.nextPendingConnection();
        QVERIFY(socket->waitForReadyRead(1000) || socket->bytesAvailable() > 0);
        QVERIFY(socket->readAll().startsWith("GET /x HTTP/1.1"));
    } else {
        QCOMPARE(r.failure, Http::Failure::BadRequest);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!listener.waitForNewConnection(200));
    }
}

void TstHttp::redirectToPlainHttpRefused_data()
{
    QTest::addColumn<bool>("targetConfigured");

    QTest::newRow("to a host not configured") << false;
    QTest::newRow("to the configured http host") << true;
}

void TstHttp::redirectToPlainHttpRefused()
{
    QFETCH(bool, targetConfigured);

    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    const QString target = QStringLiteral("http://127.0.0.1:%1/_test/echo").arg(listener.serverPort());
    if (targetConfigured)
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("photo"),
                            QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()));
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("2"));
    Http::Options options;
    options.followRedirects = true;

    const Http::Result r = Http::get(
        m_services.url(QStringLiteral("/_test/redirect?to=") + QUrl::toPercentEncoding(target)), options);
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, Http::Failure::BadRequest);
    QCOMPARE(r.status, 302);
    QCOMPARE(m_services.requests().size(), 1);
    QVERIFY(!listener.waitForNewConnection(200));
}

void TstHttp::downloadHasItsOwnTimeout()
{
    // A reply that takes longer than [http] timeout still downloads to a file.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("download_timeout"), QStringLiteral("20"));
    QVERIFY(m_services.setScenario({{"_test", QJsonObject{{"delayMs", 2000}}}}));
    const QString url = m_services.url(QStringLiteral("/_test/bytes?size=1000"));

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("slow.bin"));
    const Http::Result file = Http::download(url, target);
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(readAll(target), pattern(1000));

    const Http::Result buffer = Http::get(url);
    QVERIFY(!buffer.ok);
    QCOMPARE(buffer.failure, Http::Failure::Timeout);
}

void TstHttp::cancelEndsTheCall_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("download, waiting for the reply") << true << 10000;
    QTest::newRow("download, data arriving") << true << 0;
    QTest::newRow("reply in memory, waiting") << false << 10000;
}

void TstHttp::cancelEndsTheCall()
{
    QFETCH(bool, toFile);
    QFETCH(int, delayMs);

    QVERIFY(m_services.setScenario({{"_test", QJsonObject{{"delayMs", delayMs}}}}));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("NewProgram.zip"));
    QVERIFY(writeAll(target, "previous version"));
    QElapsedTimer clock;
    int asked = 0;
    Http::Options options;
    // Stops while the reply is awaited, once the call has run for a moment; while data arrives, after a
    // few chunks (a loaded machine or a fast one can take all of it in any fixed time).
    options.cancelled = [&] {
        ++asked;
        return delayMs > 0 ? clock.elapsed() > 300 : asked > 5;
    };
    clock.start();
    const QString url = m_services.url(QStringLiteral("/_test/bytes?size=60000000"));
    const Http::Result r = toFile ? Http::download(url, target, options) : Http::get(url, options);
    QVERIFY(!r.ok);
    QCOMPARE(r.failure, Http::Failure::Cancelled);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(asked > 1);
    QVERIFY(r.body.isEmpty());
    QCOMPARE(readAll(target), QByteArray("previous version"));
    QVERIFY(!Http::isBusy());
}

void TstHttp::jusoPaging_data()
{
    QTest::addColumn<int>("totalCount");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstMgtSn");

    QTest::newRow("250, first request without a page") << 250 << "" << 100 << "111403000000";
    QTest::newRow("250, page 3 of 3") << 250 << "3" << 50 << "111403000200";
    QTest::newRow("100, one full page") << 100 << "1" << 100 << "111403000000";
    QTest::newRow("1234, page 11") << 1234 << "11" << 100 << "111403001000";
    QTest::newRow("1234, page 13 of 13") << 1234 << "13" << 34 << "111403001200";
    QTest::newRow("1234, past the last page") << 1234 << "14" << 0 << "";
    QTest::newRow("no match") << 0 << "" << 0 << "";
}

void TstHttp::jusoPaging()
{
    QFETCH(int, totalCount);
    QFETCH(QString, page);
    QFETCH(int, rows);
    QFETCH(QString, firstMgtSn);

    QVERIFY(m_services.setScenario({{"juso", QJsonObject{{"totalCount", totalCount}}}}));
    const QString keyword = QStringLiteral("세종대로 110");
    const Http::Result r = jusoSearch(keyword, page);
    QVERIFY2(r.ok, qPrintable(r.error));

    QDomDocument doc;
    QVERIFY(doc.setContent(r.body));
    QCOMPARE(jusoHeader(doc, QStringLiteral("errorCode")), QStringLiteral("0"));
    QCOMPARE(jusoHeader(doc, QStringLiteral("totalCount")), QString::number(totalCount));
    const QList<QDomElement> addresses = jusoAddresses(doc);
    QCOMPARE(addresses.size(), rows);
    const QStringList read = {"zipNo",    "siNm",     "sggNm",   "emdNm",         "liNm",
                              "lnbrMnnm", "lnbrSlno", "rnMgtSn", "roadAddrPart1", "roadAddrPart2"};
    for (const QDomElement &a : addresses) {
        for (const QString &name : read)
            QVERIFY2(!a.firstChildElement(name).isNull(), qPrintable(name));
        QVERIFY(a.firstChildElement(QStringLiteral("roadAddrPart1")).text().contains(keyword));
        QVERIFY(!a.firstChildElement(QStringLiteral("zipNo")).text().isEmpty());
    }
    if (rows > 0)
        QCOMPARE(addresses.first().firstChildElement(QStringLiteral("rnMgtSn")).text(), firstMgtSn);
}

void TstHttp::jusoAnswers_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("xml");
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("withZip");

    // rows -1: as many as the demo's totalCount allows on page 1.
    QTest::newRow("demo") << QJsonObject{} << QStringLiteral("명동") << true << "0" << -1 << true;
    QTest::newRow("demo, empty keyword") << QJsonObject{} << QString() << true << "E0005" << 0 << true;
    QTest::newRow("error code") << QJsonObject{{"juso", QJsonObject{{"errorCode", "-999"},
                                                                    {"errorMessage", "시스템에러"}}}}
                                << QStringLiteral("명동") << true << "-999" << 0 << true;
    QTest::newRow("short page") << QJsonObject{{"juso", QJsonObject{{"totalCount", 250}, {"pageRows", 7}}}}
                                << QStringLiteral("명동") << true << "0" << 7 << true;
    QTest::newRow("missing element") << QJsonObject{{"juso", QJsonObject{{"totalCount", 3},
                                                                         {"omit", QJsonArray{"zipNo"}}}}}
                                     << QStringLiteral("명동") << true << "0" << 3 << false;
    QTest::newRow("not XML") << QJsonObject{{"juso", QJsonObject{{"reply", "text"}}}}
                             << QStringLiteral("명동") << false << "" << 0 << false;
}

void TstHttp::jusoAnswers()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(QString, keyword);
    QFETCH(bool, xml);
    QFETCH(QString, errorCode);
    QFETCH(int, rows);
    QFETCH(bool, withZip);

    QVERIFY(m_services.setScenario(scenario));
    const Http::Result r = jusoSearch(keyword, QString());
    QVERIFY2(r.ok, qPrintable(r.error));
    QDomDocument doc;
    QCOMPARE(doc.setContent(r.body), xml);
    if (!xml)
        return;
    QCOMPARE(jusoHeader(doc, QStringLiteral("errorCode")), errorCode);
    const QList<QDomElement> addresses = jusoAddresses(doc);
    if (rows < 0) {
        const int total = jusoHeader(doc, QStringLiteral("totalCount")).toInt();
        QVERIFY(total > 0);
        QCOMPARE(addresses.size(), qMin(total, 100));
    } else {
        QCOMPARE(addresses.size(), rows);
    }
    for (const QDomElement &a : addresses)
        QCOMPARE(!a.firstChildElement(QStringLiteral("zipNo")).isNull(), withZip);
}

void TstHttp::jusoRequestAsReceived()
{
    const Http::Result r = jusoSearch(QStringLiteral("세종대로 110"), QStringLiteral("2"));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QList<QJsonObject> seen = m_services.requests();
    QCOMPARE(seen.size(), 1);
    const QJsonObject req = seen.first();
    QCOMPARE(req.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(req.value(QLatin1String("path")).toString(), QStringLiteral("/juso.php"));
    QCOMPARE(req.value(QLatin1String("query")).toString(), QStringLiteral("currentPage=2&countPerPage=100&"));
    QCOMPARE(QByteArray::fromBase64(req.value(QLatin1String("body")).toString().toLatin1()),
             QByteArray("keyword=%EC%84%B8%EC%A2%85%EB%8C%80%EB%A1%9C+110"));
    QStringList headers;
    for (const QJsonValue &h : req.value(QLatin1String("headers")).toArray())
        headers << h.toArray().at(0).toString().toLower() + u'=' + h.toArray().at(1).toString();
    QVERIFY(headers.contains(QStringLiteral("content-encoding=euc-kr")));
    QVERIFY(headers.contains(QStringLiteral("content-type=application/x-www-form-urlencoded")));
}

QTEST_MAIN(TstHttp)
#include "tst_http.moc"
