#pragma once

#include <QString>

// Ending the program from anywhere, as the original's terminate call: the event loop stops and no
// window's close handling runs.
void TerminateProgram();
bool ProgramTerminating();
// Back to running (tests).
void ResetProgramTermination();
// Whether TerminateProgram stops the event loop (tests keep it running: a stopped loop would end every
// later modal window at once).
void SetTerminationStopsLoop(bool stops);

// The program's version text.
QString ProgramVersion();
