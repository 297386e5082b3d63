#pragma once

#include "lib/ActionGuard.h"

#include <QString>

class SqlError;

// The message RunAction shows for a database error under options, for a window that catches the error
// itself.
QString SqlFailureText(const SqlError &error, const ActionOptions &options);
