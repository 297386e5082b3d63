#pragma once

// Installs Qt's own Korean texts (qtbase_ko from the system's Qt translations), so that the standard
// dialogs (print, file, colour, the message boxes' buttons) speak Korean whatever the system's
// locale. Call once after the application object exists. False when the file is missing or unreadable;
// the dialogs then stay in English.
bool InstallQtTranslations();
