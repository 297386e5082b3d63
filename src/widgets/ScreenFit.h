#pragma once

#include <QRect>

class QScrollArea;
class QWidget;

// Keeps every window the program opens on its own (dialogs, the intake window, previews) reachable on a
// small screen. A window larger than the free area of its screen is capped to that area: one whose
// layout can shrink that far simply shrinks; any other keeps its designed size inside a scroll area
// that fills the window. Either way the window is moved wholly onto the screen. A window that fits is
// left as it is. The main window takes the screen itself and is left alone.
void FitToScreen(QWidget *window);

// Fits each window as it is shown, from then on (once, right after the application is created).
void InstallScreenFit();

// The widget that holds a fitted window's designed contents inside its scroll area, or null when the
// window fits its screen as designed.
QWidget *ScreenFitContent(const QWidget *window);

// The free area of the screen the window shows on (the primary screen's when it has none yet).
QRect ScreenRoom(const QWidget *window);

// Moves the window so that its frame lies inside room as far as it can: a window larger than room
// keeps its top left corner at room's.
void MoveInside(QWidget *window, const QRect &room);

// Takes the shown window's place from X where the program's idea of it differs: a window manager
// may have told it a place the window is not at, and what the program places by the window (a
// pop-up under its box) would stand there. Nothing off X.
void SyncPlaceWithX(QWidget *window);

// Shows the main window maximised on the free area of its screen, which it takes itself first:
// without a window manager nobody maximises it.
void ShowMaximizedOnScreen(QWidget *window);

// Puts a bar of a window (a row of controls in the window's layout) into a scroll area that takes
// its place in that layout: as tall as the bar (and its scroll bar when that shows), and narrower
// than the bar where the window is, the bar then scrolling sideways. The window is never wider than
// its screen for its bars. Returns the scroll area.
QScrollArea *ScrollSideways(QWidget *bar);
