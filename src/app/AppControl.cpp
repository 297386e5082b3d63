#include "app/AppControl.h"

#include <QCoreApplication>

namespace {
bool g_terminating = false;
}

void TerminateProgram()
{
    g_terminating = true;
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

QString ProgramVersion()
{
    return QStringLiteral(PELMORA_PRG_VER);
}
