// The palette field: 128 columns by 256 rows, a walk through the color space in which
// neighbouring pixels differ by one level step almost everywhere.
#pragma once

#include "Levels.h"

inline constexpr int kPaletteColumns = 128;
inline constexpr int kPaletteRows = 256;

// The levels at one pixel, straight from its position.
constexpr Levels PaletteLevels(int column, int row) {
    // Four 32-column segments; red rises in the even ones and falls in the odd ones, and each
    // segment is one blue step above the last.
    const int segment = column / 32;
    const int inSegment = column % 32;
    // Green bands alternate 32 rows rising (0 to 31) and 31 rows falling (31 to 1), so the
    // pattern repeats every 63 rows with the blue base 8 higher.
    const int pair = row / 63;
    const int inPair = row % 63;
    const bool rising = inPair < 32;
    const int blueBase = 8 * pair + (rising ? 0 : 4);
    return {segment % 2 == 0 ? inSegment : 31 - inSegment, rising ? inPair : 63 - inPair,
            blueBase + segment};
}

// Runs the walk over the whole field in row order, calling visit(column, row, levels) for each
// pixel. Rows 252-255 carry blue levels 32-35, past the level range.
template <class Visit> constexpr void WalkPalette(Visit&& visit) {
    int green = 0;
    int greenStep = 1;
    int blueBase = 0;
    for (int row = 0; row < kPaletteRows; ++row) {
        int red = 0;
        int redStep = 1;
        int blue = blueBase;
        for (int column = 0; column < kPaletteColumns; ++column) {
            visit(column, row, Levels{red, green, blue});
            red += redStep;
            if (red == 32) {
                red = 31;
                redStep = -1;
                ++blue;
            } else if (red == -1) {
                red = 0;
                redStep = 1;
                ++blue;
            }
        }
        green += greenStep;
        if (green == 32) {
            green = 31;
            greenStep = -1;
            blueBase += 4;
        } else if (green == 0) {
            greenStep = 1;
            blueBase += 4;
        }
    }
}
