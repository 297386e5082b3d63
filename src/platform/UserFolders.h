#pragma once

#include <QString>

// The user's folders after the XDG rules: a base-directory variable counts only when it names an
// absolute folder (a relative one is taken as unset), else the folder under the home the rules name.
namespace UserFolders {

// $XDG_CONFIG_HOME, else ~/.config.
QString configHome();
// $XDG_STATE_HOME, else ~/.local/state.
QString stateHome();
// The program's state folder (its log, what it remembers between runs): Pelmora in stateHome().
QString programState();
// The program's data folder (attachments, exports): the application's name in $XDG_DATA_HOME, else in
// ~/.local/share. Under Qt's test mode (QStandardPaths::setTestModeEnabled) Qt's folder for tests.
QString programData();
// The local copies of the inspection records' photos: BMP in programData().
QString photos();
// The user's download folder: XDG_DOWNLOAD_DIR of user-dirs.dirs in configHome() ("$HOME/..." or an
// absolute folder), else ~/Downloads. Under Qt's test mode Qt's download folder.
QString downloads();
// The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs when that folder exists, else the home.
QString pictures();

} // namespace UserFolders
