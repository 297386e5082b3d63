#pragma once

// Registers the shell's windows with the main window (notices, fee statement, association forms).
void registerAppWindows();
