// Qt tells an X window manager that every window may be resized (its Motif hints always offer
// resizing with a title bar), so some frames show resize handles, a maximize and a minimize
// button, and squeeze the caption to make room. These hints offer moving and closing only.
#pragma once

#include <xcb/xcb.h>

void SetMoveAndCloseHints(xcb_connection_t* connection, xcb_window_t window);
