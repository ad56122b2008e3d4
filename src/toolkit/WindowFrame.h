// The frame of a window of fixed size: a title, a move, a close box, nothing else.
#pragma once

class QWidget;

// Qt tells an X window manager that the window may be resized (its Motif hints always offer
// resizing with a title bar), so some frames show resize handles, a maximize and a minimize
// button, and squeeze the caption to make room. On X11 the hints are set to move and close only,
// and a maximized or full-screen state some managers grant anyway is undone at once. Under
// Wayland a request to maximize, go full screen or minimize is undone at once, so that the
// compositor never sizes the window otherwise than it is and the window never goes out of reach
// (see DrawnFrame.h for the frame itself).
void KeepFixedFrame(QWidget& window);
