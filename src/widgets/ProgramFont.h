#pragma once

#include <QFont>

// The program's own font, the same on every desktop: the window designs are laid out in pixels for
// it. Sized in pixels so that the X server's resolution does not change the layout.
QFont ProgramFont();

// Makes ProgramFont the application's font. Call once, right after the application is created.
void ApplyProgramFont();
