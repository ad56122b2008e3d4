// The one rule by which a window's pixels meet the screen's under a scale: device pixel d (from
// the window's origin) shows window pixel floor(d / s). The surface paints by it, the pointer is
// read by it, so a read at the pointer gives what the screen shows there, at any scale.
#pragma once

#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <QtMath>

// The scale between a widget's pixels and the device's, exact: QWidget's own devicePixelRatioF()
// comes rounded to 1/65536, a pixel off within a few hundred at a scale such as 1.1.
inline qreal DeviceScale(const QWidget& widget) {
    const QWindow* handle = widget.window()->windowHandle();
    return handle ? handle->devicePixelRatio() : widget.devicePixelRatioF();
}

// A position a platform reports for an integer device pixel comes back from the division by the
// scale a hair below it now and then; that hair is not a pixel.
inline constexpr qreal kDeviceSlack = 1e-6;

// The window pixel device pixel `device` shows at `scale`.
inline int WindowPixelOf(int device, qreal scale) {
    return qFloor(device / scale + kDeviceSlack);
}

// The device pixel under a position given in (scaled) window pixels, unrounded.
inline int DevicePixelAt(qreal logical, qreal scale) {
    return qFloor(logical * scale + kDeviceSlack);
}

inline QPoint DevicePixelAt(const QPointF& logical, qreal scale) {
    return {DevicePixelAt(logical.x(), scale), DevicePixelAt(logical.y(), scale)};
}

// Where a control's edge at `logical` (in its top-level window's pixels) falls on the device:
// Qt scales the rectangles it paints and clips by with the widget's own, rounded scale
// (QWidget::devicePixelRatioF()), and rounds.
inline int DeviceEdge(const QWidget& widget, qreal logical) {
    return qRound(logical * widget.devicePixelRatioF());
}

// Where a widget's own device pixels start inside its top-level window's.
inline QPoint DeviceOffset(const QWidget& widget) {
    const QPoint offset = widget.mapTo(widget.window(), QPoint(0, 0));
    return {DeviceEdge(widget, offset.x()), DeviceEdge(widget, offset.y())};
}
