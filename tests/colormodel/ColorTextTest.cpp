/*
 * Runs ParseColorText through one parameterized test: a Case pairs a text with the ColorText it
 * must give. Three suites feed that test with accepted forms, numbers outside the word range and
 * near misses. Small builders make the expected values, so that a row states its result in one
 * expression.
 */
#include "colormodel/ColorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = ColorText::Kind;

ColorText WordOf(int word, bool hex) {
    ColorText c;
    c.kind = Kind::Word;
    c.word = word;
    c.hex = hex;
    return c;
}

ColorText ScreenOf(int red, int green, int blue) {
    ColorText c;
    c.kind = Kind::Screen;
    c.levels = {red, green, blue};
    return c;
}

// For the two kinds that carry no value here, OutOfRange and NotAColor; the other fields keep
// their defaults.
ColorText Of(Kind kind) {
    ColorText c;
    c.kind = kind;
    return c;
}

struct Case {
    std::string text;
    ColorText expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Case's namespace.
// Without it a failing parameter is printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << '"' << c.text << '"';
}

class ParseColorTextTest : public testing::TestWithParam<Case> {};

TEST_P(ParseColorTextTest, GivesTheColorOrRefuses) {
    EXPECT_EQ(ParseColorText(GetParam().text), GetParam().expected);
}

// A 24-bit byte becomes a level by dividing by 8: #C86432 is 200, 100, 50 and gives 25, 12, 6. In
// the short form a digit is doubled first, so the 8 of #F80 is 0x88 = 136 and gives 17.
INSTANTIATE_TEST_SUITE_P(
    AcceptedForms, ParseColorTextTest,
    testing::Values(
        // Words in the program's syntax: "$" sets hex, decimal clears it.
        Case{"$7FFF", WordOf(32767, true)}, Case{"32767", WordOf(32767, false)},
        Case{"   $001f", WordOf(31, true)}, Case{"0", WordOf(0, false)},
        // Line ends and tabs from a copied line are not part of the color.
        Case{"$7C00\n", WordOf(31744, true)}, Case{"\t992\r\n", WordOf(992, false)},
        // C literals are hex words.
        Case{"0x7FFF", WordOf(32767, true)}, Case{"0X001f", WordOf(31, true)},
        Case{"0x0", WordOf(0, true)},
        // 24-bit colors: each byte drops its remainder, as a screen pixel read back does.
        Case{"#F8F8F8", ScreenOf(31, 31, 31)}, Case{"#ffffff", ScreenOf(31, 31, 31)},
        Case{"#C86432", ScreenOf(25, 12, 6)}, Case{"#070809", ScreenOf(0, 1, 1)},
        Case{"#F80", ScreenOf(31, 17, 0)}, Case{"rgb(255, 248, 7)", ScreenOf(31, 31, 0)},
        Case{"RGB( 200 ,100,50 )", ScreenOf(25, 12, 6)}, Case{"rgb(0,0,0)", ScreenOf(0, 0, 0)}));

// The largest word is 32767, so $8000 is the first number past it. $FFFFFFFF would turn into -1 in
// a 32-bit int, and the last case has 19 hex digits, more than 64 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Ignored, ParseColorTextTest,
    // Numbers, but no word: ignored like a number out of range in the word entry.
    testing::Values(Case{"$8000", Of(Kind::OutOfRange)}, Case{"32768", Of(Kind::OutOfRange)},
                    Case{"0x8000", Of(Kind::OutOfRange)}, Case{"-1", Of(Kind::OutOfRange)},
                    Case{"$FFFFFFFF", Of(Kind::OutOfRange)},
                    Case{"0x123456789ABCDEF0123", Of(Kind::OutOfRange)}));

// One wrong character refuses the whole text, even after a valid color. "#" takes three or six
// digits, and rgb takes exactly three parts of at most three digits and at most 255.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, ParseColorTextTest,
    testing::Values(Case{"", Of(Kind::NotAColor)}, Case{"   ", Of(Kind::NotAColor)},
                    Case{"#12345", Of(Kind::NotAColor)}, Case{"#1234567", Of(Kind::NotAColor)},
                    Case{"#GGGGGG", Of(Kind::NotAColor)}, Case{"#", Of(Kind::NotAColor)},
                    Case{"rgb(256,0,0)", Of(Kind::NotAColor)},
                    Case{"rgb(1,2)", Of(Kind::NotAColor)},
                    Case{"rgb(1,2,3,4)", Of(Kind::NotAColor)},
                    Case{"rgb(0001,2,3)", Of(Kind::NotAColor)},
                    Case{"rgb(1,,3)", Of(Kind::NotAColor)}, Case{"rgb 1,2,3", Of(Kind::NotAColor)},
                    Case{"0x", Of(Kind::NotAColor)}, Case{"0x7FFG", Of(Kind::NotAColor)},
                    Case{"$7FFF x", Of(Kind::NotAColor)}, Case{"#FFFFFF;", Of(Kind::NotAColor)},
                    Case{"32767abc", Of(Kind::NotAColor)}, Case{"7 FFF", Of(Kind::NotAColor)},
                    Case{"red", Of(Kind::NotAColor)}));

} // namespace
