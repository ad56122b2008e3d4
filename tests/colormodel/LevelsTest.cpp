/*
 * Checks the conversions between three forms of a color: levels from 0 to 31, the 15-bit word and
 * the 24-bit screen pixel. Hand-computed values fix the bit layout, and exhaustive loops then show
 * that splitting a word undoes packing and that reading a pixel undoes displaying it.
 */
#include "colormodel/Levels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Red goes in the low byte and blue in the third: Bytes(0, 0, 8) is 0x080000. Nothing is masked,
// so an argument above 255 would spill into the next color.
std::uint32_t Bytes(int red, int green, int blue) {
    return static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(red);
}

// The word is red + 32 * green + 1024 * blue: (31, 0, 16) gives 31 + 16384 = 16415.
TEST(ColorWord, PacksBlueHighRedLow) {
    EXPECT_EQ(ColorWord(31, 31, 31), 32767);
    EXPECT_EQ(ColorWord(0, 0, 1), 1024);
    EXPECT_EQ(ColorWord(1, 0, 0), 1);
    EXPECT_EQ(ColorWord(0, 1, 0), 32);
    EXPECT_EQ(ColorWord(31, 0, 16), 16415);
}

TEST(SplitWord, EdgeCases) {
    EXPECT_EQ(SplitWord(32767), (Levels{31, 31, 31}));
    EXPECT_EQ(SplitWord(1024), (Levels{0, 0, 1}));
    EXPECT_EQ(SplitWord(33), (Levels{1, 1, 0}));
    EXPECT_EQ(SplitWord(0), (Levels{0, 0, 0}));
}

TEST(SplitWord, InvertsColorWordForEveryWord) {
    for (int word = 0; word <= 32767; ++word) {
        // The ranges are checked apart from the round trip, because wrong levels can add up to the
        // right word: red 32 weighs as much as green 1.
        const Levels l = SplitWord(word);
        ASSERT_GE(l.red, 0);
        ASSERT_LE(l.red, 31);
        ASSERT_GE(l.green, 0);
        ASSERT_LE(l.green, 31);
        ASSERT_GE(l.blue, 0);
        ASSERT_LE(l.blue, 31);
        ASSERT_EQ(ColorWord(l.red, l.green, l.blue), word) << word;
    }
}

// Full level 31 shows as 31 * 8 = 248, not 255.
TEST(DisplayColor, IsBbggrrWithLevelTimesEight) {
    EXPECT_EQ(DisplayColor(31, 31, 31), Bytes(248, 248, 248));
    EXPECT_EQ(DisplayColor(31, 0, 0), Bytes(248, 0, 0));
    EXPECT_EQ(DisplayColor(0, 20, 0), Bytes(0, 160, 0));
    EXPECT_EQ(DisplayColor(0, 0, 1), Bytes(0, 0, 8));
    EXPECT_EQ(DisplayColor(0, 0, 0), 0u);
}

struct PixelCase {
    std::uint32_t pixel;
    Levels levels;
};

class LevelsFromPixelCases : public testing::TestWithParam<PixelCase> {};

TEST_P(LevelsFromPixelCases, DropsRemainders) {
    EXPECT_EQ(LevelsFromPixel(GetParam().pixel), GetParam().levels);
}

// 0xFFFFFFFF and Bytes(255, 255, 255) differ in the top byte alone, yet give black and white.
// Taken as a signed number the first is -1, and -1 divided by 65536, 256 or 8 is 0.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LevelsFromPixelCases,
    testing::Values(PixelCase{Bytes(255, 255, 255), {31, 31, 31}},
                    PixelCase{Bytes(248, 248, 248), {31, 31, 31}},
                    PixelCase{Bytes(7, 7, 7), {0, 0, 0}},
                    // The surface's answer where no pixel can be read: every step truncates
                    // toward zero.
                    PixelCase{0xFFFFFFFFu, {0, 0, 0}},
                    // Truncation, not rounding: blue byte 16 with green byte 200 stays blue 2,
                    // and green byte 207 is level 25, not 26.
                    PixelCase{Bytes(0, 200, 16), {0, 25, 2}},
                    PixelCase{Bytes(0, 207, 0), {0, 25, 0}},
                    PixelCase{Bytes(248, 0, 8), {31, 0, 1}}));

TEST(LevelsFromPixel, InvertsDisplayColorForEveryTriple) {
    std::set<std::uint32_t> seen;
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                const std::uint32_t pixel = DisplayColor(r, g, b);
                ASSERT_EQ(pixel >> 24, 0u);
                ASSERT_EQ(LevelsFromPixel(pixel), (Levels{r, g, b}));
                seen.insert(pixel);
            }
    // 32 * 32 * 32 = 32768 distinct pixels, so no two triples share one.
    EXPECT_EQ(seen.size(), 32768u);
}

} // namespace
