#pragma once

// Registers the register lookup windows with the main window.
void registerLookupsWindows();
