// Windows that another client destroys. Any X client may destroy any window; Qt then sees only
// an unmap, keeps the window's widget as if it were still there, and reports every later request
// on it as an X error. Here the destruction is noticed, the window's owner is told, and those
// errors are not reported.
#pragma once

#include "platform/WindowSystem.h"

#include <functional>

class QWidget;

class ForeignDestroyWatch : public WindowSystem::Watch {
public:
    ForeignDestroyWatch(QWidget& window, std::function<void()> gone);
    ~ForeignDestroyWatch() override;
    ForeignDestroyWatch(const ForeignDestroyWatch&) = delete;
    ForeignDestroyWatch& operator=(const ForeignDestroyWatch&) = delete;
};
