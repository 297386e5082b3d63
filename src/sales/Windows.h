#pragma once

// Registers the sales-management windows with the main window.
void registerSalesWindows();
