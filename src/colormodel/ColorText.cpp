/*
 * Reads one color from text that may hold anything. ParseColorText trims the text, picks one
 * reader by the first characters and lets its answer stand, with no second try in another form.
 * The readers end in Screen for byte colors or in Word for numbers, and text that fits no form
 * gives a default ColorText, whose kind is NotAColor. No state is kept between calls.
 */
#include "ColorText.h"

#include "TextForms.h"

#include <optional>

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Dividing by 8 drops the low three bits, so bytes 0-255 give levels 0-31: 255 becomes 31 and 7
// becomes 0.
ColorText Screen(int red, int green, int blue) {
    ColorText color;
    color.kind = ColorText::Kind::Screen;
    color.levels = {red / 8, green / 8, blue / 8};
    return color;
}

// Takes 64 bits so that a reader can hand over a number far past a word; out of range, `word` and
// `hex` keep their defaults.
ColorText Word(std::int64_t value, bool hex) {
    ColorText color;
    if (value < 0 || value > 32767) {
        color.kind = ColorText::Kind::OutOfRange;
        return color;
    }
    color.kind = ColorText::Kind::Word;
    color.word = static_cast<int>(value);
    color.hex = hex;
    return color;
}

// #RGB or #RRGGBB; the rest after the '#'.
ColorText HashColor(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 6)
        return {};
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        if (digits.size() == 3) {
            const int d = HexDigit(digits[i]);
            if (d < 0)
                return {};
            // 17 repeats the digit in both halves of the byte: F gives 255, 8 gives 136 (0x88).
            bytes[i] = d * 17;
        } else {
            const int high = HexDigit(digits[2 * i]);
            const int low = HexDigit(digits[2 * i + 1]);
            if (high < 0 || low < 0)
                return {};
            bytes[i] = high * 16 + low;
        }
    }
    return Screen(bytes[0], bytes[1], bytes[2]);
}

// 0x and hex digits; the rest after the "0x".
ColorText CLiteral(std::string_view digits) {
    if (digits.empty())
        return {};
    std::int64_t value = 0;
    // Digits are still checked once the value has passed 0xFFFF, so a long literal is OutOfRange
    // while one with a stray letter is NotAColor.
    for (const char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return {};
        // Past the words' range the value only needs to stay past it.
        value = value > 0xFFFF ? value : value * 16 + d;
    }
    return Word(value, true);
}

// rgb(r, g, b): three decimal bytes, spaces allowed around each; the text from "rgb" on.
ColorText RgbFunction(std::string_view text) {
    // The shortest text let through is "rgb()", five characters, which the indexes here and the
    // size - 5 below rely on.
    if (text.size() < 5 || Lower(text[0]) != 'r' || Lower(text[1]) != 'g' ||
        Lower(text[2]) != 'b' || text[3] != '(' || text.back() != ')')
        return {};
    std::string_view inside = text.substr(4, text.size() - 5);
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t at = 0;
        while (at < inside.size() && IsSpace(inside[at]))
            ++at;
        int value = 0;
        std::size_t digits = 0;
        // A fourth digit is taken only so that the check below can refuse it; stopping there also
        // keeps a long run of digits from overflowing.
        while (at < inside.size() && inside[at] >= '0' && inside[at] <= '9' && digits < 4) {
            value = value * 10 + (inside[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return {};
        while (at < inside.size() && IsSpace(inside[at]))
            ++at;
        const char end = i < 2 ? ',' : '\0';
        if (end != '\0') {
            if (at >= inside.size() || inside[at] != end)
                return {};
            ++at;
        } else if (at != inside.size()) {
            return {};
        }
        bytes[i] = value;
        inside.remove_prefix(at);
    }
    return Screen(bytes[0], bytes[1], bytes[2]);
}

} // namespace

ColorText ParseColorText(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return {};
    if (text.front() == '#')
        return HashColor(text.substr(1));
    if (text.size() >= 2 && text[0] == '0' && Lower(text[1]) == 'x')
        return CLiteral(text.substr(2));
    if (Lower(text.front()) == 'r')
        return RgbFunction(text);
    if (const std::optional<std::int32_t> number = ParseNumber(text))
        return Word(*number, text.front() == '$');
    return {};
}
