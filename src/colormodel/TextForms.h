// Text forms of levels and words, and the one number syntax the program accepts from users.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal, or "$" and upper-case hex with the fewest digits ($0-$F, $10-$1F).
std::string LevelText(int level, bool hex);

// Decimal, or "$" and exactly four upper-case hex digits ($0000-$7FFF).
std::string WordText(int word, bool hex);

// Leading spaces (only ' '), then [+-]digits or $hexdigits, then nothing. Decimal values must lie
// in -2147483647..2147483647; up to eight significant hex digits, 80000000 and above coming back
// negative with the same bits. nullopt is the conversion error: the text is not a number.
std::optional<std::int32_t> ParseNumber(std::string_view text);

// Spaces, tabs and line ends: what is trimmed around a text and separates its parts.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text without the blanks around it.
constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Exactly `digits` upper-case hex digits of `value`, appended.
void AppendHex(std::string& out, unsigned value, int digits);

// The value of a hex digit of either case, or -1 for any other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
