#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// System services in place of the Windows ones: connectivity, host address, default printer, processes.

// True when a non-loopback network interface is up and running with an address.
// The override, then $PELMORA_FORCE_ONLINE (0 or 1), take precedence over that check.
bool IsInternetConnected();
void SetInternetConnectedOverride(std::optional<bool> connected);

// The last IPv4 address the computer's own host name resolves to (blocking); empty on failure.
QString GetLocalIPAddress();
// An IPv4 (four dotted numbers) or IPv6 address in its usual written form (IPv6 in lower case,
// shortened); empty when text is not one such address (a name, a port or scope added, spaces).
QString CanonicalIpAddress(const QString &text);
// Whether text is an IPv4 address in its dotted form.
bool IsIpv4Address(const QString &text);

// The default printer as "name,driver,port"; empty when there is none.
QString GetDefaultPrinterDevice();
void SetDefaultPrinterDeviceOverride(std::optional<QString> device);
// The printer name of a "name,driver,port" entry, as the report windows use it.
QString ReportPrinterName(const QString &device);
// Whether the print service (CUPS, at the server its client settings name: $CUPS_SERVER, client.conf,
// else the local one) takes a connection. Without it the printers set up are out of reach, and the
// system lists none. True when the CUPS library is not there to ask.
bool PrintServiceAnswers();

// One running process.
struct TMyProcess
{
    QString processName;
    // The pid when we may signal the process, else -1.
    qint64 processHandle = -1;
    quint32 processId = 0;
};

// Every process in /proc; the idle process (pid 0) is never listed.
QList<TMyProcess> SnapshotProcesses();
// The target of /proc/PID/exe; empty when it cannot be read.
QString ProcessExecutablePath(quint32 pid);
// SIGTERM, then SIGKILL when the process is still there after a grace period; at most 2 s in all.
// False when the process could not be signalled or did not end.
bool TerminateProcessById(quint32 pid);
