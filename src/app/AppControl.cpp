/*
 * Keeps a program-wide terminating flag and a switch for whether terminating also exits the Qt
 * event loop. Tests turn that exit off and reset the flag between runs.
 */
#include "app/AppControl.h"

#include <QCoreApplication>

namespace {
bool g_terminating = false;
bool g_stopsLoop = true;
} // namespace

void TerminateProgram()
{
    g_terminating = true;
    if (g_stopsLoop)
        QCoreApplication::exit(0);
}

bool ProgramTerminating()
{
    return g_terminating;
}
void ResetProgramTermination()
{
    g_terminating = false;
}

void SetTerminationStopsLoop(bool stops)
{
    g_stopsLoop = stops;
}

QString ProgramVersion()
{
    return QStringLiteral(PELMORA_PRG_VER);
}
