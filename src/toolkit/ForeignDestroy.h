// Windows that another client destroys. Any X client may destroy any window; Qt then sees only
// an unmap, keeps the window's widget as if it were still there, and reports every later request
// on it as an X error. Here the destruction is noticed, the window's owner is told, and those
// errors are not reported.
#pragma once

#include <functional>

class QWidget;

// Runs `gone` once, from the event loop, when another client destroys the native window of the
// top-level `window`. Watching ends when the returned object is destroyed, or with the widget.
class ForeignDestroyWatch {
public:
    ForeignDestroyWatch(QWidget& window, std::function<void()> gone);
    ~ForeignDestroyWatch();
    ForeignDestroyWatch(const ForeignDestroyWatch&) = delete;
    ForeignDestroyWatch& operator=(const ForeignDestroyWatch&) = delete;
};
