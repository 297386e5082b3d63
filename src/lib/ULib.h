#pragma once

// Shared routines of every window.
#include "platform/Cipher.h"
#include "platform/Digest.h"
#include "platform/SystemInfo.h"

#include <QList>

// Running processes, filled by ListProcesses.
extern QList<TMyProcess> gProcessList;
// Empties gProcessList and fills it from a fresh snapshot of the running processes.
void ListProcesses();
