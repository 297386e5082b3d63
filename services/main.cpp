/*
 * Starts an HTTPS server on 127.0.0.1. It reads the PEM certificate and key named on the command
 * line, registers every service area's routes on one ServiceServer, and binds a TLS listener to
 * that server. The bound port is printed alone as stdout's first line, so a caller that asked for
 * port 0 can learn which port was picked. Every startup error goes to stderr with exit code 1.
 */
#include "ServiceServer.h"
#include "Services.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

#include <cstdio>

// pelmora-services: local stand-ins of the maker's web services, HTTPS on 127.0.0.1.
// Prints the bound port as the first line of stdout, then serves until it is terminated.
namespace {

// Returns false when the file cannot be opened, and leaves data untouched in that case.
bool readFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return true;
}

// Returns 1, so main can return fail()'s result directly as its exit code.
int fail(const QString &message)
{
    std::fprintf(stderr, "pelmora-services: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-services"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-ins of the maker's web services."));
    parser.addHelpOption();
    const QCommandLineOption certOption(QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)."),
                                        QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Private key (PEM)."),
                                       QStringLiteral("file"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port; 0 or none: a free one."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                            QStringLiteral("Scenario of answers (JSON); none: demo answers."),
                                            QStringLiteral("file"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Append one JSON line per request to this file."),
                                       QStringLiteral("file"));
    parser.addOptions({certOption, keyOption, portOption, scenarioOption, logOption});
    // process() handles --help itself and ends the program on unknown options.
    parser.process(app);

    if (!parser.isSet(certOption) || !parser.isSet(keyOption))
        return fail(QStringLiteral("--cert and --key are required"));
    QByteArray certPem;
    QByteArray keyPem;
    if (!readFile(parser.value(certOption), &certPem))
        return fail(QStringLiteral("cannot read ") + parser.value(certOption));
    if (!readFile(parser.value(keyOption), &keyPem))
        return fail(QStringLiteral("cannot read ") + parser.value(keyOption));
    const QSslCertificate certificate(certPem, QSsl::Pem);
    // The key is tried as RSA first and then as EC, because QSslKey must be told the algorithm. A
    // key of any other kind stays null and is rejected below.
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return fail(QStringLiteral("the certificate or the key is not valid PEM"));
    bool portOk = false;
    // The default "0" lets the listener choose a free port. Text such as "abc" or "70000" is
    // rejected before anything is bound.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("bad port ") + parser.value(portOption));

    // An option that is not given yields an empty path, which the server takes as demo answers and
    // no request log.
    ServiceServer server(parser.value(scenarioOption), parser.value(logOption));
    // All routes are in place before the listener exists, so no request can reach the server
    // before its route.
    addIpCheckRoutes(server);
    addJusoRoutes(server);
    addTestRoutes(server);
    addUpdateRoutes(server);
    addDocRoutes(server);
    addStartPageRoutes(server);
    addPartnerPageRoutes(server);
    addInspectionRoutes(server);
    addShopPhotoRoutes(server);
    addRelayRoutes(server);
    addCarSpecRoutes(server);
    addListingRoutes(server);
    addCarDataRoutes(server);
    addCashbillRoutes(server);
    addCarCheckRelayRoutes(server);
    addCarCheckFetchRoutes(server);
    addLedgerRoutes(server);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    // The server never asks clients for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // The listener is a child of the server and is freed with it.
    auto *listener = new QSslServer(&server);
    listener->setSslConfiguration(tls);
    if (!listener->listen(QHostAddress::LocalHost, quint16(port)))
        return fail(
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(listener->errorString()));
    server.bind(listener);

    // The flush is needed because stdout to a pipe is buffered; without it, a reader waiting for
    // the port line could block until exit.
    std::printf("%u\n", unsigned(listener->serverPort()));
    std::fflush(stdout);
    return app.exec();
}
