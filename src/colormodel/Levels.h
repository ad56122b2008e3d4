// The current color as three 5-bit levels, and the packed and on-screen forms of it.
#pragma once

#include <cstdint>

struct Levels {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend constexpr bool operator==(const Levels&, const Levels&) = default;
};

// blue·1024 + green·32 + red: red in bits 0-4, green in 5-9, blue in 10-14.
constexpr int ColorWord(int red, int green, int blue) {
    return blue * 1024 + green * 32 + red;
}

// The platform's 0x00BBGGRR screen color. Each byte is level·8, so full level is 248, not 255.
constexpr std::uint32_t DisplayColor(int red, int green, int blue) {
    return static_cast<std::uint32_t>((blue * 8) * 65536 + (green * 8) * 256 + red * 8);
}

constexpr Levels SplitWord(int word) {
    const int blue = word / 1024;
    const int rest = word - blue * 1024;
    const int green = rest / 32;
    return {rest - green * 32, green, blue};
}

// Every division truncates toward zero on the signed value, so the "no pixel" answer with all
// 32 bits set (-1) comes out as black rather than as garbage levels.
constexpr Levels LevelsFromPixel(std::uint32_t pixel) {
    const auto p = static_cast<std::int32_t>(pixel);
    const std::int32_t b = p / 65536;
    const std::int32_t a = p - b * 65536;
    const std::int32_t g = a / 256;
    return {(a - g * 256) / 8, g / 8, b / 8};
}
