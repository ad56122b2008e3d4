#include "WaylandWindowSystem.h"

#include "DrawnFrame.h"
#include "ScreenPortal.h"
#include "platform/FixedState.h"

PortalPick::PortalPick() = default;

PortalPick::~PortalPick() = default;

ScreenPortal& PortalPick::Portal() {
    if (!portal_)
        portal_ = std::make_unique<ScreenPortal>(nullptr);
    return *portal_;
}

ScreenPick::Way PortalPick::Offered() {
    return Portal().Available() ? Way::Ask : Way::None;
}

void PortalPick::Ask(std::function<void(const QColor& color)> picked,
                     std::function<void(const QString& why)> failed) {
    Portal().Pick(std::move(picked), std::move(failed));
}

std::unique_ptr<QWidget> WaylandWindowSystem::Frame(QWidget& window) {
    return std::make_unique<DrawnFrame>(window);
}

void WaylandWindowSystem::KeepFixedFrame(QWidget& window) {
    // A request to maximize, go full screen or minimize is undone at once, so that the
    // compositor never sizes the window otherwise than it is and the window never goes out of
    // reach.
    KeepPlainState(window, true);
}
