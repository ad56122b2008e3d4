// A window of one size in the one state it can show: not maximized, not full screen. Some
// window managers and compositors grant such a request to a window that cannot be resized.
#pragma once

class QWidget;

// Undoes a maximized or full-screen state of `window` at once and, where `reshowMinimized`, a
// minimized one too (where nothing else could bring the window back).
void KeepPlainState(QWidget& window, bool reshowMinimized);
