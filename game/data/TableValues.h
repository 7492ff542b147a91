#pragma once
// Parsers for the texts of configuration tables and player data. Table values and stored values
// are text; each reader parses them where it uses them:
//   integer  — decimal 32-bit signed ("-12", "300"); no blanks, no "+", nothing after the digits
//   unsigned — decimal 64-bit unsigned ("0", "12000")
//   number   — decimal with a point as separator ("1", "0.25", "-3.5"); no exponent
// Each gives nothing when the text is not of its form.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

std::optional<int32_t> ParseTableInt(std::string_view text);
std::optional<int64_t> ParseTableInt64(std::string_view text);
std::optional<uint64_t> ParseTableUnsigned(std::string_view text);
std::optional<float> ParseTableNumber(std::string_view text);

// True when the text is a number in the form above (a whole number counts as one).
bool IsTableNumber(std::string_view text);

}  // namespace game
