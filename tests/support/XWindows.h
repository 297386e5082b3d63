#pragma once

#include <QRect>
#include <QWidget>

#include <cstdint>

// What the X server says of a window, asked on a connection of its own (DISPLAY).
namespace XWindows {

// The first child of window that is mapped, with its place in window; none (id 0) when there is none.
struct Child
{
    uint32_t id = 0;
    QRect geometry;
};
Child mappedChild(WId window);

// The window's place in its parent window, as the server has it; an empty rectangle when unknown.
QRect geometry(WId window);

// The window that has the keyboard.
uint32_t inputFocus();

} // namespace XWindows
