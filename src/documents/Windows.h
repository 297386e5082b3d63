#pragma once

// Registers the document printing windows with the main window.
void registerDocumentsWindows();
