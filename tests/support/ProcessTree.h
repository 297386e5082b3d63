#pragma once

#include <QByteArray>

// Whether a process below pid (a child, or further down up to depth levels) runs the program name
// (compared as the kernel keeps it: its first 15 characters).
bool RunsBelow(qint64 pid, const QByteArray &name, int depth = 3);
