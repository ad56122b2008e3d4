#include "TextForms.h"

#include <charconv>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Decimal(int value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string Hex(std::uint32_t value, int minDigits) {
    char buffer[1 + 8];
    char* out = buffer + sizeof buffer;
    int digits = 0;
    do {
        *--out = kHexDigits[value & 0xF];
        value >>= 4;
        ++digits;
    } while (value != 0 || digits < minDigits);
    *--out = '$';
    return std::string(out, buffer + sizeof buffer);
}

} // namespace

void AppendHex(std::string& out, unsigned value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHexDigits[(value >> shift) & 0xF];
}

namespace {

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // 64 bits hold any 32-bit value times ten plus a digit, so the bound is checked before it
    // could ever overflow.
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483647)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::string LevelText(int level, bool hex) {
    return hex ? Hex(static_cast<std::uint32_t>(level), 1) : Decimal(level);
}

std::string WordText(int word, bool hex) {
    return hex ? Hex(static_cast<std::uint32_t>(word), 4) : Decimal(word);
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    if (text.front() == '$')
        return ParseHex(text.substr(1));
    return ParseDecimal(text);
}
