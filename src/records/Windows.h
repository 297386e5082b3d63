#pragma once

// Registers the car record windows with the main window.
void registerRecordsWindows();
