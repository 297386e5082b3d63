/*
 * Keeps the process list, which ListProcesses replaces with a fresh snapshot.
 */
#include "lib/ULib.h"

QList<TMyProcess> gProcessList;

void ListProcesses()
{
    gProcessList = SnapshotProcesses();
}
