/*
 * Checks the layout of the palette field, where a cell's column and row give its color.
 * WalkedField records the levels that WalkPalette reports, and the other tests compare that record
 * with PaletteLevels, with a count of the colors, with the steps between neighbours and with a
 * table of bands. Along a row red runs up and down in segments of 32 columns; down the rows green
 * does the same in bands.
 */
#include "colormodel/PaletteField.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Field = std::array<std::array<Levels, kPaletteColumns>, kPaletteRows>;

// The running index proves the order, and with the visit count it proves that no cell is skipped
// or repeated. The array is indexed by row first, though the callback gets the column first.
Field WalkedField() {
    Field field{};
    int visits = 0;
    int expectedIndex = 0;
    WalkPalette([&](int column, int row, Levels levels) {
        // Row order: column fastest.
        EXPECT_EQ(row * kPaletteColumns + column, expectedIndex++);
        field[row][column] = levels;
        ++visits;
    });
    EXPECT_EQ(visits, kPaletteColumns * kPaletteRows);
    return field;
}

// False in the rows from 252 on, where blue is 32 or more.
bool Valid(const Levels& l) {
    return l.red >= 0 && l.red <= 31 && l.green >= 0 && l.green <= 31 && l.blue >= 0 &&
           l.blue <= 31;
}

// Column 32 starts the second segment, which runs red back down from 31 with blue one higher. Row
// 32 repeats green 31 with blue four higher; that band stops at green 1 in row 62, and row 63
// starts at green 0 with blue 8. The last case lies past the real colors: blue is 32 + 3 = 35.
TEST(PaletteLevels, EdgeCases) {
    EXPECT_EQ(PaletteLevels(0, 0), (Levels{0, 0, 0}));
    EXPECT_EQ(PaletteLevels(31, 0), (Levels{31, 0, 0}));
    EXPECT_EQ(PaletteLevels(32, 0), (Levels{31, 0, 1}));
    EXPECT_EQ(PaletteLevels(63, 0), (Levels{0, 0, 1}));
    EXPECT_EQ(PaletteLevels(64, 0), (Levels{0, 0, 2}));
    EXPECT_EQ(PaletteLevels(127, 0), (Levels{0, 0, 3}));
    EXPECT_EQ(PaletteLevels(0, 31), (Levels{0, 31, 0}));
    EXPECT_EQ(PaletteLevels(0, 32), (Levels{0, 31, 4}));
    EXPECT_EQ(PaletteLevels(0, 62), (Levels{0, 1, 4}));
    EXPECT_EQ(PaletteLevels(0, 63), (Levels{0, 0, 8}));
    EXPECT_EQ(PaletteLevels(127, 251), (Levels{0, 1, 31}));
    EXPECT_EQ(PaletteLevels(0, 252), (Levels{0, 0, 32}));
    EXPECT_EQ(PaletteLevels(127, 255), (Levels{0, 3, 35}));
}

TEST(PaletteLevels, AgreesWithTheWalkEverywhere) {
    const Field field = WalkedField();
    for (int row = 0; row < kPaletteRows; ++row)
        for (int column = 0; column < kPaletteColumns; ++column)
            ASSERT_EQ(PaletteLevels(column, row), field[row][column])
                << "column " << column << " row " << row;
}

TEST(Palette, VisibleRowsHoldEachOf32256ColorsOnce) {
    const Field field = WalkedField();
    std::vector<int> count(32768, 0);
    for (int row = 0; row < 252; ++row)
        for (const Levels& l : field[row]) {
            // Has to come before the count: levels above 31 could give an index outside the 32768
            // entries.
            ASSERT_TRUE(Valid(l)) << "row " << row;
            ++count[ColorWord(l.red, l.green, l.blue)];
        }
    for (int word = 0; word < 32768; ++word) {
        const Levels l = SplitWord(word);
        const int b = l.blue % 8;
        // The bands that run green downward end at 1, so green 0 is missing for their blues, 4 to
        // 7 in each group of eight. That is 32 reds * 16 blues = 512 colors, and 32768 - 512 =
        // 32256.
        const bool missing = l.green == 0 && b >= 4;
        EXPECT_EQ(count[word], missing ? 0 : 1)
            << "red " << l.red << " green " << l.green << " blue " << l.blue;
    }
}

TEST(Palette, RowNeighboursDifferByOneStep) {
    const Field field = WalkedField();
    for (int row = 0; row < kPaletteRows; ++row)
        for (int column = 1; column < kPaletteColumns; ++column) {
            const Levels& a = field[row][column - 1];
            const Levels& b = field[row][column];
            ASSERT_EQ(a.green, b.green);
            // Columns 31 and 32 both have red 31 while blue goes from 0 to 1.
            if (column % 32 == 0) {
                // A segment's end repeats red and steps blue only.
                ASSERT_EQ(a.red, b.red) << column;
                ASSERT_EQ(b.blue, a.blue + 1) << column;
            } else {
                ASSERT_EQ(std::abs(a.red - b.red), 1) << column;
                ASSERT_EQ(a.blue, b.blue) << column;
            }
        }
}

TEST(Palette, Bands) {
    struct Band {
        // Rows are inclusive. A band whose lastGreen is below its firstGreen runs downward.
        int firstRow, lastRow, blueBase, firstGreen, lastGreen;
    };
    const Band bands[] = {{0, 31, 0, 0, 31},     {32, 62, 4, 31, 1},    {63, 94, 8, 0, 31},
                          {95, 125, 12, 31, 1},  {126, 157, 16, 0, 31}, {158, 188, 20, 31, 1},
                          {189, 220, 24, 0, 31}, {221, 251, 28, 31, 1}, {252, 255, 32, 0, 3}};
    const Field field = WalkedField();
    for (const Band& band : bands) {
        const int step = band.lastGreen > band.firstGreen ? 1 : -1;
        for (int row = band.firstRow; row <= band.lastRow; ++row) {
            // Row 40 lies in the band from 32 to 62: 31 - (40 - 32) = 23.
            const int green = band.firstGreen + step * (row - band.firstRow);
            for (int column = 0; column < kPaletteColumns; ++column) {
                const Levels& l = field[row][column];
                const int segment = column / 32;
                ASSERT_EQ(l.green, green) << "row " << row;
                ASSERT_EQ(l.blue, band.blueBase + segment) << "row " << row;
                // Odd segments run backward: column 100 is in segment 3 at offset 4, so red is 31
                // - 4 = 27.
                ASSERT_EQ(l.red, segment % 2 == 0 ? column % 32 : 31 - column % 32);
            }
        }
        // Ties the table's two ends together: a wrong row or green in it would leave the last row
        // on another green.
        EXPECT_EQ(field[band.lastRow][0].green, band.lastGreen);
    }
}

} // namespace
