#pragma once
// How the interface writes numbers where room is short. A top bar's balance keeps its exact
// figure up to five digits and shows larger ones in a short form of three significant digits
// (123K, 1.23M, 2.14B), cut rather than rounded, so a bar never shows more than is there.
// Prices and amounts the player compares keep their exact figure.
#include <cstdint>
#include <string>
#include <string_view>

namespace game::NumberRules {

inline constexpr int64_t kLargestExact = 99'999;

// The short form of a whole number.
std::string Compact(int64_t value);
// The short form of a stored number ("1234567" -> "1.23M"); a text that is not a whole number
// (the population's "5/8", an empty text) is shown as it is.
std::string CompactText(std::string_view text);

}  // namespace game::NumberRules
