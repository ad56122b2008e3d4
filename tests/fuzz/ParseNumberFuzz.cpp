// Differential fuzz target: ParseNumber against a reference that recognises the grammar with a
// regular expression and converts with the standard library in 64 bits.
#include "colormodel/TextForms.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

std::optional<std::int32_t> Reference(const std::string& text) {
    static const std::regex grammar(R"(^ *(?:([+-]?)([0-9]+)|\$([0-9A-Fa-f]+))$)");
    std::smatch m;
    if (!std::regex_match(text, m, grammar))
        return std::nullopt;
    if (m[2].matched) {
        std::string digits = m[2].str();
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() > 10)
            return std::nullopt;
        long long value = std::stoll(digits);
        if (m[1].str() == "-")
            value = -value;
        if (value < -2147483647LL || value > 2147483647LL)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    std::string digits = m[3].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 8)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoull(digits, nullptr, 16)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // ECMAScript regexes treat an embedded NUL as an ordinary character, which the grammar
    // rejects, so the reference needs no special case for it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto actual = ParseNumber(text);
    const auto expected = Reference(text);
    if (actual != expected) {
        std::fprintf(stderr, "ParseNumber differs from the reference on \"%s\": %s vs %s\n",
                     text.c_str(), actual ? std::to_string(*actual).c_str() : "error",
                     expected ? std::to_string(*expected).c_str() : "error");
        std::abort();
    }
    return 0;
}
