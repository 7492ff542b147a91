/*
 * Builds the short form by integer division. CompactText parses a text and passes a whole number
 * on to Compact, which writes a negative one as its positive counterpart behind a minus.
 */
#include "game/core/NumberRules.h"

#include <charconv>
#include <cstdint>
#include <iterator>

namespace game::NumberRules {

std::string Compact(int64_t value) {
    if (value < 0) {
        // The smallest value has no positive counterpart; it is far beyond any balance.
        if (value == INT64_MIN) return "-9.22E";
        return "-" + Compact(-value);
    }
    if (value <= kLargestExact) return std::to_string(value);
    static constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "P", "E"};
    int64_t unit = 1'000;
    size_t suffix = 0;
    // Dividing the value, instead of multiplying the unit once more to compare, cannot overflow
    // near the int64_t limit.
    while (value / unit >= 1'000 && suffix + 1 < std::size(kSuffixes)) {
        unit *= 1'000;
        ++suffix;
    }
    const int64_t whole = value / unit;  // 1..999
    std::string out = std::to_string(whole);
    // Three significant digits: 1.23M, 12.3M, 123M.
    const int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
    if (decimals > 0) {
        // For 1 050 000 the remainder 50 000 over 10 000 gives 5, padded to "05" for 1.05M;
        // unpadded it would read 1.5M.
        int64_t fraction = (value % unit) / (unit / (decimals == 2 ? 100 : 10));
        std::string digits = std::to_string(fraction);
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty()) out += "." + digits;
    }
    return out + kSuffixes[suffix];
}

std::string CompactText(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // Parsing "5/8" stops at the slash, short of the end.
    if (text.empty() || ec != std::errc() || p != end) return std::string(text);
    return Compact(value);
}

}  // namespace game::NumberRules
