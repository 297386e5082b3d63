#pragma once

// Registers the dealer, staff and customer windows with the main window.
void registerMasterWindows();
