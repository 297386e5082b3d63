/*
 * Answers questions about X windows for the tests through xcb: the first viewable child of a
 * window with its geometry, a window's geometry, and the window with the input focus. Each public
 * call opens its own Connection to the display named by DISPLAY, asks synchronously and
 * disconnects when the Connection goes out of scope, so calls share no state and need no order. A
 * failed connection or a missing reply gives the empty value: a Child with id 0, an empty QRect,
 * or focus 0.
 */
#include "support/XWindows.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace XWindows {
namespace {

// A connection of its own, closed when it goes.
struct Connection
{
    Connection() : c(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(c); }
    // xcb_connect returns a connection object even when it fails, so a failure shows only as this
    // error state.
    bool ok() const { return !xcb_connection_has_error(c); }
    xcb_connection_t *c;
};

QRect geometryOn(xcb_connection_t *c, xcb_window_t window)
{
    QRect rect;
    if (xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        rect = QRect(g->x, g->y, g->width, g->height);
        free(g);
    }
    return rect;
}

} // namespace

Child mappedChild(WId window)
{
    Child found;
    const Connection x;
    if (!x.ok())
        return found;
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(x.c, xcb_query_tree(x.c, xcb_window_t(window)), nullptr);
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    // The loop ends at the first viewable child because found.id then turns nonzero; children come
    // in the server's stacking order, bottom first.
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found.id; ++i) {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, children[i]), nullptr);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            found = {children[i], geometryOn(x.c, children[i])};
        free(a);
    }
    free(tree);
    return found;
}

QRect geometry(WId window)
{
    const Connection x;
    return x.ok() ? geometryOn(x.c, xcb_window_t(window)) : QRect();
}

uint32_t inputFocus()
{
    uint32_t focus = 0;
    const Connection x;
    if (!x.ok())
        return focus;
    if (xcb_get_input_focus_reply_t *r = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr)) {
        focus = r->focus;
        free(r);
    }
    return focus;
}

} // namespace XWindows
