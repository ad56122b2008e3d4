// The form's drawing surface: single pixels written and read in client coordinates, in the
// platform's 0x00BBGGRR values. A point outside the client area, or covered by a visible child
// control, cannot be read and answers kNoPixel (all 32 bits set).
#pragma once

#include "ColorRef.h"

#include <QImage>

#include <cstdint>

class QPainter;
class QRect;
class QRegion;
class QWidget;

// A block of pixels prepared once in the surface's own format, so that putting it on the surface
// is a plain copy of memory.
class PixelBlock {
public:
    PixelBlock(int width, int height);

    // Inline and on raw memory: a block is filled pixel by pixel while the window first paints.
    void SetPixel(int x, int y, std::uint32_t bbggrr) {
        // Kept without the alpha byte; Put sets it while copying.
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[y * width_ + x] = ToQRgb(bbggrr) & 0xFFFFFFu;
    }

private:
    friend class PixelSurface;
    int width_;
    int height_;
    QImage image_;
    // The block's own pixels, taken once: QImage checks for sharing on every non-const access.
    QRgb* pixels_;
};

class PixelSurface {
public:
    static constexpr std::uint32_t kNoPixel = 0xFFFFFFFFu;

    PixelSurface(QWidget& owner, int width, int height);

    void SetPixel(int x, int y, std::uint32_t bbggrr);
    std::uint32_t Pixel(int x, int y) const;
    // Copies the block with its top-left corner at (x, y); it must lie inside the surface.
    void Put(int x, int y, const PixelBlock& block);

    // Puts the surface on the owner's screen; called from the owner's paint event with the
    // region it is to paint.
    void Draw(QPainter& painter, const QRegion& area) const;

private:
    // The surface as the screen shows it at `scale`, one image pixel to one device pixel.
    const QImage& DeviceImage(qreal scale) const;

    QWidget& owner_;
    QImage image_;
    mutable QImage device_;
    mutable qreal deviceScale_ = 0;
};
