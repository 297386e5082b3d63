#pragma once

// Installs Qt's own Korean texts (qtbase_ko from the system's Qt translations, with the few it lacks,
// such as the file dialog's "Folder"), so that the standard dialogs (print, file, colour, the message
// boxes' buttons) speak Korean whatever the system's locale. Call once after the application object
// exists. False when the file is missing or unreadable; the dialogs then stay in English. The file
// dialog's "수정한 날짜" column is widened, as each file dialog shows, to the Korean dates it holds.
bool InstallQtTranslations();

// Qt takes its system locale (the dates and numbers of its own dialogs: the file dialog's "Date
// Modified") from the environment while the application object is made. Called just before it is
// made, PrepareKoreanLocale() names a Korean time locale there unless the desktop's is
// Korean already; RestoreDesktopLocale(), just after, puts the environment and the C library's locale
// back, so that the programs started later and the C library keep the desktop's.
void PrepareKoreanLocale();
void RestoreDesktopLocale();
