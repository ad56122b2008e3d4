// The pointer's position as exactly as the platform gave it. Qt 6 hands a widget whole-number
// positions in its own (scaled) pixels: under a scale of 2 the device pixels 20 and 21 both arrive
// as 10 or 11, so the screen pixel under the pointer is lost. The window's own events still carry
// the position the platform sent, and that is kept here for the widget's handlers.
#pragma once

#include <QObject>
#include <QPointF>

class QMouseEvent;
class QWidget;

class ExactPointer : public QObject {
public:
    // Watches the events of the native window `window` shows in, once there is one.
    explicit ExactPointer(QWidget& window);

    // Which of the window's pixels holds the device pixel under the pointer's hot spot for this
    // event, which the window itself received. Device pixel d of a window at scale s shows the
    // window pixel floor(d / s): that is how the window's pixels are put on the screen.
    QPoint WindowPixel(const QMouseEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QObject* watched_ = nullptr;
    // The native window's last pointer event, in `window`'s pixels, unrounded.
    QPointF last_;
    quint64 lastTime_ = 0;
    bool known_ = false;
};
