#pragma once

#include <QString>

// Qt's file dialog keeps its state (last folder, history, view) in Qt's own user settings,
// QtProject.conf, which it would write in the configuration folder with the umask's rights.
// KeepQtDialogState() puts that file in the program's state folder, for the user alone as the
// program's other files are. Call once after the application object exists, before any dialog.
// False when the folder or the file cannot be made.
bool KeepQtDialogState();

// The file the dialogs' state is kept in.
QString QtDialogStateFile();
