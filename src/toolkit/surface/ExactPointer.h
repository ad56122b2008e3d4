// The device pixel under the pointer, as exactly as the platform gave it. Qt 6 hands a widget
// whole-number positions in its own (scaled) pixels: under a scale of 2 the device pixels 20 and
// 21 both arrive as 10 or 11, so the screen pixel under the pointer is lost. The native window's
// events still carry the position the platform sent; on X11 a window's local positions are
// reckoned from its rounded place, so there the global position, exact, is taken from the
// window's exact origin in device pixels, which the platform tells.
#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QMouseEvent;
class QWidget;

class ExactPointer : public QObject {
public:
    // Watches the events of the native window `window` shows in, once there is one.
    explicit ExactPointer(QWidget& window);

    // Which of the window's pixels holds the device pixel under the pointer's hot spot for this
    // event, which the window itself received, by the rule of platform/DevicePixels.h; (-1, -1)
    // where that device pixel shows a child control.
    QPoint WindowPixel(const QMouseEvent& event) const;
    // The device pixel under the pointer's hot spot for this event, from the device pixel the
    // window starts at (DeviceOffset), however a child may cover it.
    QPoint DevicePixel(const QMouseEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint NativeDevicePixel(const QMouseEvent& mouse);
    void TakeFromChild(const QMouseEvent& mouse);

    QWidget& window_;
    QObject* watched_ = nullptr;
    // The native window's last pointer event: its device pixel, from `window`'s origin.
    QPoint last_;
    quint64 lastTime_ = 0;
    bool known_ = false;
    // The top-level window's origin on the screen in device pixels, while it stays there.
    std::optional<QPoint> origin_;
    bool originAsked_ = false;
};
