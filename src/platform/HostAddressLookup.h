#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// How GetLocalIPAddress (SystemInfo.h) finds a host name's addresses: the system's resolver, or the
// lookup a test puts in its place (one that blocks stands for a name server that does not answer). Set
// it while no lookup runs; an empty one puts the system's back. The lookup runs on the caller's thread.
using HostAddressLookup = std::function<QList<QHostAddress>(const QString &hostName)>;
void SetHostAddressLookup(HostAddressLookup lookup);
