#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Runs the local stand-in services (pelmora-services) for one test: HTTPS on 127.0.0.1, a free port,
// a scenario of answers that the test may change between calls, and a log of the requests received.
//
//     ServiceHarness services;
//     QVERIFY2(services.start({{"ipcheck", QJsonObject{{"ip", "198.51.100.7"}}}}),
//     qPrintable(services.error())); services.applyToConfig();   // [hosts] api/photo/download and [tls]
//     ca_file point at it
//     ... code under test calls Http::hostUrl(Http::Host::Api, "/ipcheck.html") ...
//     QCOMPARE(services.requests().last().value("path").toString(), "/ipcheck.html");
//
// The program is found at $PELMORA_SERVICES_BIN, else ../services/pelmora-services beside the test
// program; the certificates come from scripts/make-test-ca (under $PELMORA_SOURCE_DIR), by default in
// ../test-ca of the build folder.
class ServiceHarness
{
public:
    ServiceHarness();
    ~ServiceHarness();
    ServiceHarness(const ServiceHarness &) = delete;
    ServiceHarness &operator=(const ServiceHarness &) = delete;

    // Starts the program with the scenario (empty: demo answers). certDir names another folder of
    // make-test-ca (a CA of its own); empty uses the build's shared test CA.
    bool start(const QJsonObject &scenario = {}, const QString &certDir = {});
    void stop();
    bool isRunning() const;
    // Takes effect with the next request.
    bool setScenario(const QJsonObject &scenario);

    quint16 port() const { return m_port; }
    // "https://127.0.0.1:PORT"
    QString baseUrl() const;
    QString url(const QString &path) const;
    QString caFile() const { return m_certDir + QStringLiteral("/ca.crt"); }
    QString error() const { return m_error; }

    // Points pelmora.conf [hosts] api, photo, download, partner_registry and the [carcheck] services at
    // this server and [tls] ca_file at its CA.
    void applyToConfig() const;

    // Requests received since the start or the last clearRequests(), oldest first: objects with
    // "method", "path", "query" (as sent), "headers" ([name, value] pairs) and "body" (Base64).
    QList<QJsonObject> requests() const;
    void clearRequests();

    // Runs scripts/make-test-ca for dir; false with the reason when it fails.
    static bool makeTestCa(const QString &dir, QString *error);
    // The build's shared test CA folder.
    static QString sharedCertDir();

private:
    bool fail(const QString &message);

    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<QProcess> m_process;
    QString m_certDir;
    quint16 m_port = 0;
    QString m_error;
};
