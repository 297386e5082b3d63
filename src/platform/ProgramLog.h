#pragma once

#include <QString>

// The program's log for its operator: one line per event (time, then the text), in
// $XDG_STATE_HOME/Pelmora/pelmora.log, else ~/.local/state/Pelmora/pelmora.log. The folder is made
// with the rights 0700, the file 0600; a file grown past 1 MiB is kept as pelmora.log.1 and a new one
// begun. Nothing is written to a file until start() names it (the program does at start-up); every
// line also goes to the "pelmora.log" category. Never give it a password or a secret.
namespace ProgramLog {

QString defaultPath();
// Writes to path from now on; false when its folder cannot be made.
bool start(const QString &path = defaultPath());
// Writes to no file any more.
void stop();
// The file written to; empty before start().
QString path();
void write(const QString &text);

} // namespace ProgramLog
