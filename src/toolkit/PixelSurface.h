// The form's drawing surface: single pixels written and read in client coordinates, in the
// platform's 0x00BBGGRR values. A point outside the client area, or covered by a visible child
// control, cannot be read and answers kNoPixel (all 32 bits set).
#pragma once

#include <QImage>

#include <cstdint>

class QPainter;
class QRect;
class QWidget;

class PixelSurface {
public:
    static constexpr std::uint32_t kNoPixel = 0xFFFFFFFFu;

    PixelSurface(QWidget& owner, int width, int height);

    void SetPixel(int x, int y, std::uint32_t bbggrr);
    std::uint32_t Pixel(int x, int y) const;

    // Puts the surface on the owner's screen; called from the owner's paint event.
    void Draw(QPainter& painter, const QRect& area) const;

private:
    QWidget& owner_;
    QImage image_;
};
