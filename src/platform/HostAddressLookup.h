#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How GetLocalIPAddress (SystemInfo.h) finds a host name's addresses, in their written form: the
// system's resolver, or the lookup a test puts in its place (one that blocks stands for a name server
// that does not answer). Set it while no lookup runs; an empty one puts the system's back. The lookup
// runs on the caller's thread.
using HostAddressLookup = std::function<QStringList(const QString &hostName)>;
void SetHostAddressLookup(HostAddressLookup lookup);
