/*
 * Turns table text into numbers strictly: the whole text must be used up, and a value that does
 * not fit the type gives nothing instead of being clamped. The whole-number parsers share
 * ParseWhole, while ParseTableNumber first checks the shape with IsTableNumber.
 */
#include "game/data/TableValues.h"

#include <charconv>

namespace game {
namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T out{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12a" parses as 12 but stops before the end, so it is refused here.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<int32_t> ParseTableInt(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<int64_t> ParseTableInt64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

std::optional<uint64_t> ParseTableUnsigned(std::string_view text) {
    // from_chars rejects a minus sign for unsigned types, so "-1" does not wrap around.
    return ParseWhole<uint64_t>(text);
}

bool IsTableNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    // Needs one digit on either side of the point: "5." and ".5" pass, "-" and "." do not.
    return digits > 0 && i == text.size();
}

std::optional<float> ParseTableNumber(std::string_view text) {
    // from_chars would also accept "inf" and "nan"; the shape check keeps them out.
    if (!IsTableNumber(text)) return std::nullopt;
    float out = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace game
