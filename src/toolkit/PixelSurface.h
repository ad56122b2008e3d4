// The form's drawing surface: single pixels written and read in client coordinates, in the
// platform's 0x00BBGGRR values. A point outside the client area, or covered by a visible child
// control, cannot be read and answers kNoPixel (all 32 bits set).
#pragma once

#include <QImage>

#include <cstdint>

class QPainter;
class QRect;
class QWidget;

// A block of pixels prepared once in the surface's own format, so that putting it on the surface
// is a plain copy of memory.
class PixelBlock {
public:
    PixelBlock(int width, int height);
    void SetPixel(int x, int y, std::uint32_t bbggrr);

private:
    friend class PixelSurface;
    QImage image_;
};

class PixelSurface {
public:
    static constexpr std::uint32_t kNoPixel = 0xFFFFFFFFu;

    PixelSurface(QWidget& owner, int width, int height);

    void SetPixel(int x, int y, std::uint32_t bbggrr);
    std::uint32_t Pixel(int x, int y) const;
    // Copies the block with its top-left corner at (x, y); it must lie inside the surface.
    void Put(int x, int y, const PixelBlock& block);

    // Puts the surface on the owner's screen; called from the owner's paint event.
    void Draw(QPainter& painter, const QRect& area) const;

private:
    QWidget& owner_;
    QImage image_;
};
