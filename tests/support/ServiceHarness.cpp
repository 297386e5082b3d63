#include "support/ServiceHarness.h"

#include "platform/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <csignal>
#include <sys/prctl.h>

namespace {

QString buildDir()
{
    // The build folder is taken as the parent of the test program's folder.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

QString servicesProgram()
{
    // The environment variable, when set, takes precedence over the build layout.
    const QString env = qEnvironmentVariable("PELMORA_SERVICES_BIN");
    if (!env.isEmpty())
        return env;
    return QDir(buildDir()).absoluteFilePath(QStringLiteral("services/pelmora-services"));
}

QString makeTestCaScript()
{
    QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    if (source.isEmpty())
        source = QDir(buildDir()).absoluteFilePath(QStringLiteral(".."));
    return QDir(source).absoluteFilePath(QStringLiteral("scripts/make-test-ca"));
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a running server
    // never reads a half-written scenario.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson());
    return file.commit();
}

} // namespace

ServiceHarness::ServiceHarness() = default;

ServiceHarness::~ServiceHarness()
{
    stop();
}

QString ServiceHarness::sharedCertDir()
{
    return QDir(buildDir()).absoluteFilePath(QStringLiteral("test-ca"));
}

bool ServiceHarness::makeTestCa(const QString &dir, QString *error)
{
    const QString script = makeTestCaScript();
    // Checked first, so a missing script gives a clear message instead of a failed process start.
    if (!QFileInfo(script).isExecutable()) {
        *error = QStringLiteral("%1 not found (set PELMORA_SOURCE_DIR)").arg(script);
        return false;
    }
    QProcess p;
    p.start(script, {dir});
    // Waits up to 60 s; a timeout, a crash and a non-zero exit all report the script's standard
    // error.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("make-test-ca failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool ServiceHarness::fail(const QString &message)
{
    m_error = message;
    // stop removes a partly started process and the temporary folder, so a failed start leaves
    // nothing running.
    stop();
    return false;
}

bool ServiceHarness::start(const QJsonObject &scenario, const QString &certDir)
{
    // A second start replaces the first run, including its request log.
    stop();
    m_error.clear();
    m_certDir = certDir.isEmpty() ? sharedCertDir() : certDir;
    QString error;
    if (!makeTestCa(m_certDir, &error))
        return fail(error);
    const QString program = servicesProgram();
    if (!QFileInfo(program).isExecutable())
        return fail(QStringLiteral("%1 not found: build the target pelmora-services").arg(program));

    // A fresh folder on each start, so requests from an earlier run never show up.
    m_workDir = std::make_unique<QTemporaryDir>();
    if (!m_workDir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    if (!setScenario(scenario))
        return fail(QStringLiteral("cannot write the scenario file"));

    m_process = std::make_unique<QProcess>();
    // Standard error goes to the test's own, leaving standard output for the port line read below.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its server with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With --port 0 the program chooses the port and prints it as its first line.
    m_process->start(program, {QStringLiteral("--cert"), m_certDir + QStringLiteral("/server.crt"),
                               QStringLiteral("--key"), m_certDir + QStringLiteral("/server.key"),
                               QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"),
                               m_workDir->filePath(QStringLiteral("scenario.json")), QStringLiteral("--log"),
                               m_workDir->filePath(QStringLiteral("requests.jsonl"))});
    if (!m_process->waitForStarted(10000))
        return fail(QStringLiteral("cannot start %1: %2").arg(program, m_process->errorString()));
    // Loops until a whole line is buffered, and gives up when the program exits or stays silent
    // for 10 s.
    while (!m_process->canReadLine()) {
        if (m_process->state() != QProcess::Running || !m_process->waitForReadyRead(10000))
            return fail(QStringLiteral("pelmora-services printed no port"));
    }
    bool ok = false;
    const uint port = m_process->readLine().trimmed().toUInt(&ok);
    // Zero, a value above 65535 or text that is not a number all count as no port.
    if (!ok || port == 0 || port > 65535)
        return fail(QStringLiteral("pelmora-services printed no port"));
    m_port = quint16(port);
    return true;
}

void ServiceHarness::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            // terminate sends SIGTERM; kill follows only when the program has not ended within 5
            // s.
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }
    // Deletes the scenario and the request log with the folder, so requests() after stop is empty.
    m_workDir.reset();
    m_port = 0;
}

bool ServiceHarness::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool ServiceHarness::setScenario(const QJsonObject &scenario)
{
    // False before start, when there is no work folder to write into.
    return m_workDir && writeJson(m_workDir->filePath(QStringLiteral("scenario.json")), scenario);
}

QString ServiceHarness::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QString ServiceHarness::url(const QString &path) const
{
    return baseUrl() + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

void ServiceHarness::applyToConfig() const
{
    for (const char *host : {"api", "photo", "download", "partner_registry", "upload"})
        AppConfig::setValue(QStringLiteral("hosts"), QString::fromLatin1(host), baseUrl());
    for (const char *service : {"agency_url", "data_url", "data_viewer_url", "partner_a_url",
                                "partner_a_viewer_url", "partner_b_url", "partner_b_viewer_url",
                                "partner_c_url", "partner_c_viewer_url", "check_viewer_url"})
        AppConfig::setValue(QStringLiteral("carcheck"), QString::fromLatin1(service), baseUrl());
    AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"), caFile());
}

QList<QJsonObject> ServiceHarness::requests() const
{
    QList<QJsonObject> list;
    if (!m_workDir)
        return list;
    QFile file(m_workDir->filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Blank lines are skipped; a line that is not a JSON object gives an empty object, so the
        // count of requests stays right.
        if (!line.isEmpty())
            list.append(QJsonDocument::fromJson(line).object());
    }
    return list;
}

void ServiceHarness::clearRequests()
{
    // While the file is absent, requests() returns an empty list.
    if (m_workDir)
        QFile::remove(m_workDir->filePath(QStringLiteral("requests.jsonl")));
}
