#include "PixelSurface.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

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
    if (image_.valid(x, y))
        image_.setPixel(x, y, ToQRgb(bbggrr));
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
}

void PixelSurface::Draw(QPainter& painter, const QRegion& area) const {
    // Under a scale Qt repeats each surface pixel over the screen pixels whose position, divided
    // by the scale, falls inside it: the same rule that turns a pointer position into a client
    // pixel, so a read at the pointer gives what the screen shows there.
    //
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
