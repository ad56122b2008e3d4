#include "colormodel/TextForms.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelText, EdgeCases) {
    EXPECT_EQ(LevelText(15, true), "$F");
    EXPECT_EQ(LevelText(16, true), "$10");
    EXPECT_EQ(LevelText(0, true), "$0");
    EXPECT_EQ(LevelText(31, true), "$1F");
    EXPECT_EQ(LevelText(9, false), "9");
    EXPECT_EQ(LevelText(0, false), "0");
    EXPECT_EQ(LevelText(31, false), "31");
}

TEST(WordText, EdgeCases) {
    EXPECT_EQ(WordText(0, true), "$0000");
    EXPECT_EQ(WordText(32767, true), "$7FFF");
    EXPECT_EQ(WordText(16415, true), "$401F");
    EXPECT_EQ(WordText(1025, false), "1025");
    EXPECT_EQ(WordText(0, false), "0");
}

struct ParseCase {
    const char* text;
    std::optional<std::int32_t> value;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << '"' << c.text << '"';
}

class ParseNumberCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberCases, MatchesTheSyntax) {
    EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value);
}

constexpr std::nullopt_t kError = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseNumberCases,
    testing::Values(ParseCase{" 12", 12}, ParseCase{"   7", 7}, ParseCase{"12 ", kError},
                    ParseCase{"$1f", 31}, ParseCase{"$1F", 31}, ParseCase{"-5", -5},
                    ParseCase{"+7", 7}, ParseCase{"-$5", kError}, ParseCase{"+$5", kError},
                    ParseCase{"$", kError}, ParseCase{"", kError}, ParseCase{"   ", kError},
                    ParseCase{"0x1F", kError}, ParseCase{"07", 7}, ParseCase{"0", 0},
                    ParseCase{"-0", 0}, ParseCase{"-", kError}, ParseCase{"+", kError},
                    ParseCase{"\t5", kError}, ParseCase{"5\t", kError}, ParseCase{"1F", kError},
                    ParseCase{"ab", kError}, ParseCase{"$ 1", kError}, ParseCase{"$1 ", kError},
                    ParseCase{"- 5", kError}, ParseCase{"$g", kError}, ParseCase{"1,000", kError},
                    ParseCase{"1.5", kError},
                    // Characters outside ASCII, here as UTF-8: a full-width digit and an e-acute.
                    ParseCase{"\xEF\xBC\x95", kError}, ParseCase{"5\xC3\xA9", kError}));

INSTANTIATE_TEST_SUITE_P(
    Bounds, ParseNumberCases,
    testing::Values(ParseCase{"2147483647", 2147483647}, ParseCase{"-2147483647", -2147483647},
                    ParseCase{"-2147483648", kError}, ParseCase{"2147483648", kError},
                    ParseCase{"99999999999999999999", kError},
                    ParseCase{"0000000000000000000042", 42}, ParseCase{"$7FFFFFFF", 2147483647},
                    ParseCase{"$80000000", static_cast<std::int32_t>(0x80000000u)},
                    ParseCase{"$FFFFFFFF", -1}, ParseCase{"$100000000", kError},
                    ParseCase{"$000000001", 1}, ParseCase{"$00000000FFFFFFFF", -1},
                    ParseCase{"$0", 0}));

TEST(ParseNumber, StopsAtAnEmbeddedNul) {
    using namespace std::string_view_literals;
    EXPECT_EQ(ParseNumber("5\0"sv), std::nullopt);
    EXPECT_EQ(ParseNumber("\0"sv
                          "5"sv),
              std::nullopt);
}

TEST(TextForms, EveryLevelAndWordParsesBackInEitherMode) {
    for (const bool hex : {false, true}) {
        for (int level = 0; level <= 31; ++level) {
            const std::string text = LevelText(level, hex);
            ASSERT_EQ(ParseNumber(text), level) << text;
            // The channel fields take two characters, or one in decimal and three in hex.
            const auto length = static_cast<int>(text.size());
            ASSERT_TRUE(length == 2 || length == (hex ? 3 : 1)) << text;
        }
        for (int word = 0; word <= 32767; ++word) {
            const std::string text = WordText(word, hex);
            ASSERT_EQ(ParseNumber(text), word) << text;
            ASSERT_LE(text.size(), 5u) << text;
        }
    }
}

} // namespace
