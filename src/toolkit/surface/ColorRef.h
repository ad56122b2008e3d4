// The platform's 0x00BBGGRR color values, converted to and from Qt's 0xAARRGGBB.
#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

// Red sits in the low byte: 0x000080FF becomes 0xFFFF8000. The input's top byte is ignored, and
// qRgb makes the result opaque.
constexpr QRgb ToQRgb(std::uint32_t bbggrr) {
    return qRgb(static_cast<int>(bbggrr & 0xFF), static_cast<int>(bbggrr >> 8 & 0xFF),
                static_cast<int>(bbggrr >> 16 & 0xFF));
}

// Alpha is dropped, so the top byte is zero and no color equals PixelSurface::kNoPixel.
constexpr std::uint32_t FromQRgb(QRgb rgb) {
    return static_cast<std::uint32_t>(qBlue(rgb)) << 16 |
           static_cast<std::uint32_t>(qGreen(rgb)) << 8 | static_cast<std::uint32_t>(qRed(rgb));
}

inline QColor ToQColor(std::uint32_t bbggrr) {
    return QColor(ToQRgb(bbggrr));
}
