// Differential fuzz target: ParseColorText against a reference that recognises each form with a
// regular expression and converts with the standard library; words go through ParseNumber, which
// has a differential fuzzer of its own.
#include "colormodel/ColorForms.h"
#include "colormodel/TextForms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

ColorText Word(long long value, bool hex) {
    ColorText c;
    c.kind = value < 0 || value > 32767 ? ColorText::Kind::OutOfRange : ColorText::Kind::Word;
    if (c.kind == ColorText::Kind::Word) {
        c.word = static_cast<int>(value);
        c.hex = hex;
    }
    return c;
}

ColorText Screen(unsigned long red, unsigned long green, unsigned long blue) {
    ColorText c;
    c.kind = ColorText::Kind::Screen;
    c.levels = {static_cast<int>(red / 8), static_cast<int>(green / 8), static_cast<int>(blue / 8)};
    return c;
}

ColorText Reference(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    static const std::regex six("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$");
    static const std::regex three("^#([0-9A-Fa-f])([0-9A-Fa-f])([0-9A-Fa-f])$");
    static const std::regex literal("^0[xX]0*([0-9A-Fa-f]*)$");
    static const std::regex rgb(R"(^[rR][gG][bB]\([ \t\r\n]*([0-9]+)[ \t\r\n]*,)"
                                R"([ \t\r\n]*([0-9]+)[ \t\r\n]*,[ \t\r\n]*([0-9]+)[ \t\r\n]*\)$)");
    std::smatch m;
    const auto hex = [&](int i) { return std::stoul(m[i].str(), nullptr, 16); };
    if (std::regex_match(text, m, six))
        return Screen(hex(1), hex(2), hex(3));
    if (std::regex_match(text, m, three))
        return Screen(hex(1) * 17, hex(2) * 17, hex(3) * 17);
    // As the word entry reads "$": up to eight significant digits are a 32-bit number, more
    // are none.
    if (text.size() > 2 && std::regex_match(text, m, literal)) {
        if (m[1].length() > 8)
            return {};
        return Word(m[1].length() == 0 ? 0 : static_cast<long long>(hex(1)), true);
    }
    if (std::regex_match(text, m, rgb)) {
        // A decimal past 32 bits is no number; one past a byte is out of range.
        long long bytes[3];
        for (int i = 0; i < 3; ++i) {
            std::string digits = m[i + 1].str();
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            if (digits.size() > 10 || std::stoll(digits) > 2147483647LL)
                return {};
            bytes[i] = std::stoll(digits);
        }
        if (bytes[0] > 255 || bytes[1] > 255 || bytes[2] > 255)
            return Word(1LL << 40, false);
        return Screen(static_cast<unsigned long>(bytes[0]), static_cast<unsigned long>(bytes[1]),
                      static_cast<unsigned long>(bytes[2]));
    }
    if (const auto number = ParseNumber(text))
        return Word(*number, text[0] == '$');
    return {};
}

const char* KindName(ColorText::Kind kind) {
    switch (kind) {
    case ColorText::Kind::Word:
        return "word";
    case ColorText::Kind::Screen:
        return "screen";
    case ColorText::Kind::OutOfRange:
        return "out of range";
    case ColorText::Kind::NotAColor:
        break;
    }
    return "not a color";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ColorText actual = ParseColorText(text);
    const ColorText expected = Reference(text);
    if (!(actual == expected)) {
        std::fprintf(stderr, "ParseColorText differs from the reference on \"%s\": %s vs %s\n",
                     text.c_str(), KindName(actual.kind), KindName(expected.kind));
        std::abort();
    }
    return 0;
}
