#include "PixelSurface.h"

#include "DevicePaint.h"

#include "platform/DevicePixels.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

PixelBlock::PixelBlock(int width, int height)
    : width_(width), height_(height), image_(width, height, QImage::Format_RGB32),
      pixels_(reinterpret_cast<QRgb*>(image_.bits())) {
    image_.fill(Qt::black);
}

PixelSurface::PixelSurface(QWidget& owner, int width, int height)
    : owner_(owner), image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

void PixelSurface::SetPixel(int x, int y, std::uint32_t bbggrr) {
    if (image_.valid(x, y)) {
        image_.setPixel(x, y, ToQRgb(bbggrr));
        deviceScale_ = 0;
    }
}

std::uint32_t PixelSurface::Pixel(int x, int y) const {
    // QImage answers an arbitrary value out of range, so bounds are checked here.
    if (!image_.valid(x, y) || owner_.childAt(x, y) != nullptr)
        return kNoPixel;
    return FromQRgb(image_.pixel(x, y));
}

void PixelSurface::Put(int x, int y, const PixelBlock& block) {
    const QImage& source = block.image_;
    Q_ASSERT(image_.rect().contains(QRect(QPoint(x, y), source.size())));
    // A loop the compiler turns into vector stores, not a call to memcpy: on some machines
    // memcpy of blocks this size falls back to a string instruction several times slower.
    const int width = source.width();
    const uchar* from = source.constBits();
    uchar* to = image_.bits() + y * image_.bytesPerLine() + x * qsizetype(sizeof(QRgb));
    for (int row = 0; row < source.height(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(from);
        auto* out = reinterpret_cast<QRgb*>(to);
        for (int i = 0; i < width; ++i)
            out[i] = in[i] | 0xFF000000u;
        from += source.bytesPerLine();
        to += image_.bytesPerLine();
    }
    deviceScale_ = 0;
}

const QImage& PixelSurface::DeviceImage(qreal scale) const {
    if (deviceScale_ == scale)
        return device_;
    const int width = qCeil(image_.width() * scale - kDeviceSlack);
    const int height = qCeil(image_.height() * scale - kDeviceSlack);
    device_ = QImage(width, height, QImage::Format_RGB32);
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int d = 0; d < width; ++d)
        columns[static_cast<std::size_t>(d)] =
            std::min(WindowPixelOf(d, scale), image_.width() - 1);
    for (int d = 0; d < height; ++d) {
        const auto* in = reinterpret_cast<const QRgb*>(
            image_.constScanLine(std::min(WindowPixelOf(d, scale), image_.height() - 1)));
        auto* out = reinterpret_cast<QRgb*>(device_.scanLine(d));
        for (int i = 0; i < width; ++i)
            out[i] = in[columns[static_cast<std::size_t>(i)]];
    }
    deviceScale_ = scale;
    return device_;
}

void PixelSurface::Draw(QPainter& painter, const QRegion& area) const {
    // The scale the painter draws at, exact.
    const qreal scale = painter.deviceTransform().m11();
    if (scale != 1) {
        // Qt's own scaling of an image picks its source pixels by where each drawn rectangle
        // starts, which differs from paint to paint at most scales. The surface is drawn instead
        // as it is scaled once by the rule the pointer is read by, a device pixel to a pixel;
        // Qt's clip keeps the drawing to the area.
        const QImage& device = DeviceImage(scale);
        const QRectF logical = area.boundingRect();
        const QRect target(
            QPoint(DevicePixelAt(logical.left(), scale), DevicePixelAt(logical.top(), scale)),
            QPoint(qCeil(logical.right() * scale + scale) - 1,
                   qCeil(logical.bottom() * scale + scale) - 1));
        painter.save();
        // One image pixel to one device pixel, from the device pixel Qt starts the owner at.
        PaintInDevicePixels(painter, owner_);
        painter.drawImage(target.topLeft(), device, target.intersected(device.rect()));
        painter.restore();
        return;
    }
    // One rectangle at a time, each its own clip: the region beside the controls that paint
    // themselves is no rectangle, and a drawing clipped to such a region goes span by span and
    // starts a pool of threads; one clipped to a rectangle is a plain copy.
    if (area.rectCount() == 1) {
        painter.drawImage(area.boundingRect(), image_, area.boundingRect());
        return;
    }
    for (const QRect& rect : area) {
        painter.setClipRect(rect);
        painter.drawImage(rect, image_, rect);
    }
}
