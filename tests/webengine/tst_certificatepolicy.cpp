/*
 * Tests AcceptEngineCertificateError, which decides whether a certificate error reported by the
 * embedded browser is accepted. initTestCase makes two test CAs, one in the shared certificate
 * directory and one in a temporary directory, and points the tls/ca_file setting at the shared
 * one. chain() turns a name in the data into certificates from those directories. The data rows
 * combine an error type, a chain and a host. trustIsReadOnce checks that naming the other CA and
 * calling ConfigureEngineTrust changes neither later decisions nor the size of the default CA
 * list.
 */
#include "platform/AppConfig.h"
#include "support/ServiceHarness.h"
#include "webengine/CertificatePolicy.h"

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using Type = QWebEngineCertificateError::Type;
// The enum has to be a registered metatype so that QTest::addColumn and QFETCH can carry it in a
// QVariant.
Q_DECLARE_METATYPE(QWebEngineCertificateError::Type)

// Which certificate errors of the embedded browser are accepted, with real certificates of two test CAs.
class TestCertificatePolicy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decision_data();
    void decision();
    void trustIsReadOnce();

private:
    QList<QSslCertificate> chain(const QString &which) const;

    // Holds the second CA, whose server certificate the configured trust must refuse; the
    // directory is removed when the test object is destroyed.
    QTemporaryDir m_otherDir;
    QString m_sharedDir;
};

void TestCertificatePolicy::initTestCase()
{
    QString error;
    m_sharedDir = ServiceHarness::sharedCertDir();
    QVERIFY2(ServiceHarness::makeTestCa(m_sharedDir, &error), qPrintable(error));
    QVERIFY2(ServiceHarness::makeTestCa(m_otherDir.path(), &error), qPrintable(error));
    // initTestCase runs before the first data row, so ca_file names the shared CA before any
    // decision is made.
    AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"),
                        m_sharedDir + QStringLiteral("/ca.crt"));
}

QList<QSslCertificate> TestCertificatePolicy::chain(const QString &which) const
{
    // QSslCertificate::fromPath returns an empty list for a missing file, and decision() catches
    // that by comparing emptiness.
    const auto load = [](const QString &path) { return QSslCertificate::fromPath(path); };
    if (which == u"leaf")
        return load(m_sharedDir + QStringLiteral("/server.crt"));
    if (which == u"leaf+ca")
        return load(m_sharedDir + QStringLiteral("/server.crt")) +
               load(m_sharedDir + QStringLiteral("/ca.crt"));
    if (which == u"ca")
        return load(m_sharedDir + QStringLiteral("/ca.crt"));
    if (which == u"other")
        return load(m_otherDir.filePath(QStringLiteral("server.crt")));
    // An unknown name, the empty one included, gives no certificates; the "no chain" row relies on
    // this.
    return {};
}

void TestCertificatePolicy::decision_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");

    // clang-format off
    QTest::newRow("unknown authority, configured CA") << Type::CertificateAuthorityInvalid << "leaf" << "127.0.0.1" << true;
    QTest::newRow("unknown authority, by host name") << Type::CertificateAuthorityInvalid << "leaf" << "localhost" << true;
    QTest::newRow("unknown authority, leaf and CA") << Type::CertificateAuthorityInvalid << "leaf+ca" << "127.0.0.1" << true;
    QTest::newRow("unknown authority, CA not trusted") << Type::CertificateAuthorityInvalid << "other" << "127.0.0.1" << false;
    QTest::newRow("unknown authority, other name") << Type::CertificateAuthorityInvalid << "leaf" << "www.example.com" << false;
    // Presenting the trusted CA certificate itself as the chain is expected to be refused.
    QTest::newRow("unknown authority, CA as leaf") << Type::CertificateAuthorityInvalid << "ca" << "127.0.0.1" << false;
    QTest::newRow("unknown authority, no chain") << Type::CertificateAuthorityInvalid << "" << "127.0.0.1" << false;
    // An empty host is refused even with a leaf that verifies.
    QTest::newRow("unknown authority, no host") << Type::CertificateAuthorityInvalid << "leaf" << "" << false;
    // Any other class is refused even with a chain that verifies.
    QTest::newRow("weak key") << Type::CertificateWeakKey << "leaf" << "127.0.0.1" << false;
    QTest::newRow("weak signature") << Type::CertificateWeakSignatureAlgorithm << "leaf" << "127.0.0.1" << false;
    QTest::newRow("expired") << Type::CertificateDateInvalid << "leaf" << "127.0.0.1" << false;
    QTest::newRow("name mismatch") << Type::CertificateCommonNameInvalid << "leaf" << "127.0.0.1" << false;
    QTest::newRow("revoked") << Type::CertificateRevoked << "leaf" << "127.0.0.1" << false;
    QTest::newRow("invalid") << Type::CertificateInvalid << "leaf" << "127.0.0.1" << false;
    QTest::newRow("validity too long") << Type::CertificateValidityTooLong << "leaf" << "127.0.0.1" << false;
    QTest::newRow("transparency required") << Type::CertificateTransparencyRequired << "leaf" << "127.0.0.1" << false;
    // clang-format on
}

void TestCertificatePolicy::decision()
{
    QFETCH(Type, type);
    QFETCH(QString, chain);
    QFETCH(QString, host);
    QFETCH(bool, accepted);

    const QList<QSslCertificate> certificates = this->chain(chain);
    // Guards the data: an empty chain name must load no certificates and any other name must load
    // some, so a missing file cannot pass as an expected refusal.
    QCOMPARE(certificates.isEmpty(), chain.isEmpty());
    QCOMPARE(AcceptEngineCertificateError(type, certificates, host), accepted);
}

void TestCertificatePolicy::trustIsReadOnce()
{
    QVERIFY(AcceptEngineCertificateError(Type::CertificateAuthorityInvalid, chain("leaf"), "127.0.0.1"));
    // The size of the default CA list after the first accepted decision is the baseline compared
    // at the end.
    const qsizetype cas = QSslConfiguration::defaultConfiguration().caCertificates().size();

    // A changed setting is not picked up per error: the trust was set once.
    AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"),
                        m_otherDir.filePath(QStringLiteral("ca.crt")));
    // After the reconfigure, the shared CA still decides: its leaf passes, the other CA's leaf
    // fails, and the default CA list keeps its size.
    ConfigureEngineTrust();
    QVERIFY(!AcceptEngineCertificateError(Type::CertificateAuthorityInvalid, chain("other"), "127.0.0.1"));
    QVERIFY(AcceptEngineCertificateError(Type::CertificateAuthorityInvalid, chain("leaf"), "127.0.0.1"));
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().size(), cas);
}

QTEST_GUILESS_MAIN(TestCertificatePolicy)
#include "tst_certificatepolicy.moc"
