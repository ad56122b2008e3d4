#include "PixelSurface.h"

#include "ColorRef.h"

#include <QPainter>
#include <QWidget>

PixelSurface::PixelSurface(QWidget& owner, int width, int height)
    : owner_(owner), image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

void PixelSurface::SetPixel(int x, int y, std::uint32_t bbggrr) {
    if (image_.valid(x, y))
        image_.setPixel(x, y, ToQRgb(bbggrr));
}

std::uint32_t PixelSurface::Pixel(int x, int y) const {
    // QImage answers an arbitrary value out of range, so bounds are checked here.
    if (!image_.valid(x, y) || owner_.childAt(x, y) != nullptr)
        return kNoPixel;
    return FromQRgb(image_.pixel(x, y));
}

void PixelSurface::Draw(QPainter& painter, const QRect& area) const {
    painter.drawImage(area, image_, area);
}
