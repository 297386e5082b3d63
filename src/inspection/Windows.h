#pragma once

// Registers the inspection record windows with the main window.
void registerInspectionWindows();
