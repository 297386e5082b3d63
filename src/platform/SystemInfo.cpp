/*
 * Answers the program's questions about this computer from POSIX and Linux sources: network
 * interfaces and the resolver for connectivity and the host's address, Qt's printer list and
 * libcups for printing, and /proc with signals for processes. Connectivity, the default printer
 * and the host-address lookup each have a process-wide override held in a function-local static.
 * When one is set, IsInternetConnected() and GetDefaultPrinterDevice() return it without looking,
 * and GetLocalIPAddress() uses the set lookup instead of getaddrinfo. TerminateProcessById() sends
 * signals and polls /proc/PID/stat to tell when the process has ended.
 */
#include "platform/SystemInfo.h"
#include "platform/HostAddressLookup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QSysInfo>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <limits>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr int MaxProcessNameLength = 260;
constexpr int MaxPrinterDeviceLength = 255;
// These bound TerminateProcessById's waits: at most 1500 ms after SIGTERM and 500 ms after
// SIGKILL, checked every 10 ms.
constexpr int TermGraceMs = 1500;
constexpr int KillWaitMs = 500;
constexpr int PollMs = 10;

// Function-local statics are built on first use, so the overrides need no start-up order across
// files; an empty optional means no override.
std::optional<bool> &internetOverride()
{
    static std::optional<bool> value;
    return value;
}

HostAddressLookup &hostAddressLookup()
{
    static HostAddressLookup lookup;
    return lookup;
}

std::optional<QString> &printerOverride()
{
    static std::optional<QString> value;
    return value;
}

QString procPath(quint32 pid, const char *entry)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

QString readComm(quint32 pid)
{
    // comm holds the kernel's short name with a trailing newline. It is used when exe cannot be
    // read, as for kernel threads or another user's process.
    QFile file(procPath(pid, "comm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray name = file.readAll();
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromLocal8Bit(name);
}

// Gone, or a zombie waiting for its parent: either way it no longer runs.
bool processEnded(quint32 pid)
{
    QFile file(procPath(pid, "stat"));
    // A stat file that cannot be opened means the /proc entry is gone.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = file.readAll();
    // The name in parentheses may itself hold ") ", so the state follows the last one.
    const qsizetype close = stat.lastIndexOf(") ");
    // Without ") " or with nothing after it, only an empty read counts as ended. For "42 (a) b) S
    // ..." the last ") " gives the state S.
    if (close < 0 || close + 2 >= stat.size())
        return stat.isEmpty();
    const char state = stat.at(close + 2);
    // Z is a zombie and X a dead task; both count as ended.
    return state == 'Z' || state == 'X';
}

// The resolver's addresses for a name, in its order, each once.
QStringList systemAddressesOf(const QString &hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With AI_ADDRCONFIG, IPv6 results come only when the host has IPv6 configured, and likewise
    // for IPv4. SOCK_STREAM keeps one entry per address rather than one per socket type.
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo *found = nullptr;
    if (getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &found) != 0)
        return {};
    QStringList addresses;
    for (const addrinfo *a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void *raw = nullptr;
        if (a->ai_family == AF_INET)
            raw = &reinterpret_cast<const sockaddr_in *>(a->ai_addr)->sin_addr;
        else if (a->ai_family == AF_INET6)
            raw = &reinterpret_cast<const sockaddr_in6 *>(a->ai_addr)->sin6_addr;
        if (raw && inet_ntop(a->ai_family, raw, text, sizeof text)) {
            const QString address = QString::fromLatin1(text);
            // getaddrinfo can still repeat an address, so only its first appearance is kept.
            if (!addresses.contains(address))
                addresses << address;
        }
    }
    freeaddrinfo(found);
    return addresses;
}

bool waitForEnd(quint32 pid, int ms)
{
    // The check comes before the deadline test, so a process already gone returns true at once,
    // even when ms is 0.
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (processEnded(pid))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollMs);
    }
}
} // namespace

bool IsInternetConnected()
{
    if (internetOverride())
        return *internetOverride();
    // The variable set to 1 or 0 forces the answer; any other value falls through to the interface
    // check.
    const QString forced = qEnvironmentVariable("PELMORA_FORCE_ONLINE");
    if (forced == QLatin1String("1"))
        return true;
    if (forced == QLatin1String("0"))
        return false;

    // An interface that is up and running, not the loopback, with an IPv4 or IPv6 address.
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    // The loop stops at the first interface that qualifies. An entry with no address counts as
    // AF_UNSPEC and never qualifies.
    for (const ifaddrs *i = list; i && !connected; i = i->ifa_next) {
        const sa_family_t family = i->ifa_addr ? i->ifa_addr->sa_family : AF_UNSPEC;
        connected = (family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_UP) &&
                    (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
}

void SetInternetConnectedOverride(std::optional<bool> connected)
{
    internetOverride() = connected;
}

QString GetLocalIPAddress()
{
    const QString hostName = QSysInfo::machineHostName();
    if (hostName.isEmpty())
        return {};
    // A copy: the lookup lives on through its call.
    const HostAddressLookup lookup = hostAddressLookup();
    // A set lookup replaces the resolver entirely; an empty list gives an empty result.
    const QStringList addresses = lookup ? lookup(hostName) : systemAddressesOf(hostName);
    QString last;
    for (const QString &address : addresses) {
        if (IsIpv4Address(address))
            last = address;
    }
    return last;
}

void SetHostAddressLookup(HostAddressLookup lookup)
{
    hostAddressLookup() = std::move(lookup);
}

QString CanonicalIpAddress(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    unsigned char raw[sizeof(in6_addr)];
    char out[INET6_ADDRSTRLEN] = {};
    // IPv4 is tried first, and raw is sized for IPv6 so either parse fits. "2001:DB8:0:0:0:0:0:1"
    // comes back as "2001:db8::1".
    for (const int family : {AF_INET, AF_INET6}) {
        if (inet_pton(family, bytes.constData(), raw) == 1 && inet_ntop(family, raw, out, sizeof out))
            return QString::fromLatin1(out);
    }
    return {};
}

bool IsIpv4Address(const QString &text)
{
    in_addr raw;
    return inet_pton(AF_INET, text.toLatin1().constData(), &raw) == 1;
}

QString GetDefaultPrinterDevice()
{
    if (printerOverride())
        return *printerOverride();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // A printer with an empty name counts as no printer.
    if (printer.isNull() || printer.printerName().isEmpty())
        return {};
    // Qt does not expose the CUPS device URI, so the port stays empty.
    const QString device =
        printer.printerName() + QLatin1Char(',') + printer.makeAndModel() + QLatin1Char(',');
    // A printer named Office with model M gives "Office,M,", cut to 255 characters.
    return device.left(MaxPrinterDeviceLength);
}

void SetDefaultPrinterDeviceOverride(std::optional<QString> device)
{
    printerOverride() = std::move(device);
}

QString ReportPrinterName(const QString &device)
{
    // Gives the text before the first comma; a device with no comma comes back whole.
    return device.section(QLatin1Char(','), 0, 0);
}

namespace {
// The few calls of libcups, which Qt's printing loads anyway; opened by name so that the program needs
// no CUPS headers.
struct CupsCalls
{
    using CupsSetServer = void (*)(const char *server);
    using CupsServer = const char *(*)();
    using IppPort = int (*)();
    using HttpConnect2 = void *(*)(const char *host, int port, void *addrlist, int family, int encryption,
                                   int blocking, int msec, int *cancel);
    using HttpClose = void (*)(void *http);

    CupsCalls()
    {
        // RTLD_LOCAL keeps the library's symbols out of the global namespace. The handle is never
        // closed, so the resolved pointers stay valid for the program's life.
        void *const library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        setServer = reinterpret_cast<CupsSetServer>(dlsym(library, "cupsSetServer"));
        server = reinterpret_cast<CupsServer>(dlsym(library, "cupsServer"));
        port = reinterpret_cast<IppPort>(dlsym(library, "ippPort"));
        connect = reinterpret_cast<HttpConnect2>(dlsym(library, "httpConnect2"));
        close = reinterpret_cast<HttpClose>(dlsym(library, "httpClose"));
    }
    // All five calls must resolve; with any one missing, PrintServiceAnswers() returns true
    // without asking.
    bool usable() const { return setServer && server && port && connect && close; }

    CupsSetServer setServer = nullptr;
    CupsServer server = nullptr;
    IppPort port = nullptr;
    HttpConnect2 connect = nullptr;
    HttpClose close = nullptr;
};

constexpr int PrintServiceConnectMs = 2000;
// libcups' enum values are carried as plain ints because no CUPS headers are included.
constexpr int AnyAddressFamily = 0;  // AF_UNSPEC
constexpr int EncryptionIfAsked = 0; // HTTP_ENCRYPTION_IF_REQUESTED
} // namespace

bool PrintServiceAnswers()
{
    // The library is loaded once, on the first call.
    static const CupsCalls cups;
    if (!cups.usable())
        return true;
    // The library keeps the server it looked up first: look again, the settings may have changed.
    cups.setServer(nullptr);
    // A blocking connect (the 1) to the current server and IPP port, giving up after 2000 ms. Only
    // whether a connection opens matters, so it is closed at once.
    void *const http = cups.connect(cups.server(), cups.port(), nullptr, AnyAddressFamily, EncryptionIfAsked,
                                    1, PrintServiceConnectMs, nullptr);
    if (!http)
        return false;
    cups.close(http);
    return true;
}

QList<TMyProcess> SnapshotProcesses()
{
    QList<TMyProcess> processes;
    // Only numeric names under /proc are processes; names such as "self" fail toUInt and are
    // skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const quint32 pid = entry.toUInt(&isPid);
        if (!isPid || pid == 0)
            continue;
        // The executable's file name is preferred because the kernel cuts comm short.
        QString name = QFileInfo(ProcessExecutablePath(pid)).fileName();
        if (name.isEmpty())
            name = readComm(pid);
        if (name.isEmpty())
            continue; // ended while we looked
        TMyProcess process;
        process.processName = name.left(MaxProcessNameLength);
        process.processId = pid;
        // Signal 0 only tests whether a signal may be sent. On success the pid becomes the handle;
        // otherwise, as for another user's process, the handle is -1.
        process.processHandle = ::kill(pid_t(pid), 0) == 0 ? qint64(pid) : -1;
        processes.append(process);
    }
    return processes;
}

QString ProcessExecutablePath(quint32 pid)
{
    if (pid == 0)
        return {};
    const QByteArray link = QFile::encodeName(procPath(pid, "exe"));
    char target[PATH_MAX];
    // readlink does not end the text with a zero byte, and a length equal to the buffer may be cut
    // off, so that length counts as failure.
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || length >= ssize_t(sizeof target))
        return {};
    return QFile::decodeName(QByteArray(target, length));
}

bool TerminateProcessById(quint32 pid)
{
    // 0 and values that turn negative as pid_t would address process groups, not one process.
    if (pid == 0 || pid > quint32(std::numeric_limits<pid_t>::max()))
        return false;
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    if (waitForEnd(pid, TermGraceMs))
        return true;
    // ESRCH here means the process ended between the wait and SIGKILL, which counts as success.
    if (::kill(pid_t(pid), SIGKILL) != 0)
        return errno == ESRCH;
    // A process that still has not ended after the SIGKILL wait gives false.
    return waitForEnd(pid, KillWaitMs);
}
