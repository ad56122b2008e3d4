// Painting one device pixel at a time: the painter's coordinates made the device's own, from the
// device pixel Qt starts a widget at, so that what is drawn meets the pointer's reading of the
// same pixels (platform/DevicePixels.h) at any scale.
#pragma once

#include "platform/DevicePixels.h"

#include <QPainter>
#include <QTransform>

// From here on, (0, 0) is the owner's first device pixel and one unit is one device pixel.
inline void PaintInDevicePixels(QPainter& painter, const QWidget& owner) {
    const qreal scale = painter.deviceTransform().m11();
    const QTransform device0 = painter.deviceTransform();
    const QPoint origin = DeviceOffset(owner);
    const qreal dx = origin.x() - device0.dx();
    const qreal dy = origin.y() - device0.dy();
    painter.setWorldTransform(QTransform(1 / scale, 0, 0, 1 / scale, dx / scale, dy / scale), true);
}
