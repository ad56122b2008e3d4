// The Wayland system: a frame the program draws itself, a window kept in its one state, and the
// desktop portal's color pick, where no client may read another's pixels.
#pragma once

#include "platform/WindowSystem.h"

class ScreenPortal;

class PortalPick : public ScreenPick {
public:
    PortalPick();
    ~PortalPick() override;

    Way Offered() override;
    QString Missing() const override { return QStringLiteral("needs a desktop portal"); }
    void Ask(std::function<void(const QColor& color)> picked,
             std::function<void(const QString& why)> failed) override;

private:
    // Made the first time a pick could be used, not while the window opens.
    ScreenPortal& Portal();
    std::unique_ptr<ScreenPortal> portal_;
};

class WaylandWindowSystem : public WindowSystem {
public:
    std::unique_ptr<QWidget> Frame(QWidget& window) override;
    void KeepFixedFrame(QWidget& window) override;
    ScreenPick& Pick() override { return pick_; }

private:
    PortalPick pick_;
};
