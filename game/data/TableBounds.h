#pragma once
// Sane bounds of the numbers in the configuration tables. A table number outside its bounds
// (a creature with 0 hit points, a rate of fire of 0, a level asking for a hundred million
// creatures) is a table error at load, naming table, line and column, rather than a division by
// zero or a wave that never ends later.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ValueBounds {
    double least = 0;
    bool leastExcluded = false;  // "more than 0" rather than "at least 0"
    std::optional<double> most;
};

// The most creatures one wave may bring onto the field, by the level table or generated.
inline constexpr int maxWaveCreatures = 1000;

// The bounds of a table's column (or of a settings row, by the row's name); nothing when the
// column has none beyond its form.
std::optional<ValueBounds> BoundsOf(std::string_view table, std::string_view column);

// Why the number `text` is outside `bounds` ("must be at least 1"), or nothing when it is inside.
// `text` must already be of a number form.
std::optional<std::string> CheckBounds(std::string_view text, const ValueBounds& bounds);

}  // namespace game
