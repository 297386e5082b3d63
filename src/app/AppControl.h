#pragma once

#include <QString>

// Ending the program from anywhere, as the original's terminate call: the event loop stops and no
// window's close handling runs.
void TerminateProgram();
bool ProgramTerminating();
// Back to running (tests).
void ResetProgramTermination();

// The program's version text.
QString ProgramVersion();
