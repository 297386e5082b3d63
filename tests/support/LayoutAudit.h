#pragma once

#include <QStringList>

class QWidget;

// Checks what a user sees of a window: every shown label, button, check box, radio item, group
// title and edit shows its whole text inside its own rectangle and inside its parent, and no two
// shown text-bearing siblings overlap. Grid cells are left to the grid's own checks. Returns one line
// per fault, naming the window and the control ("FrmSale/LRegiCommi: ...").
QStringList AuditLayout(QWidget *window);

// The same for each page of every tab widget of window in turn (the pages a user can switch to).
QStringList AuditLayoutAllPages(QWidget *window);
