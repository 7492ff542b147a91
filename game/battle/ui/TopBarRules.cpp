/*
 * Computes the speed cycle, its caption and the victory gold from plain arguments, with no state
 * kept between calls. The index from NextGameSpeedIndex feeds GameSpeedAt, whose result SpeedText
 * can print.
 */
#include "game/battle/ui/TopBarRules.h"

#include <cstdio>
#include <limits>

#include "game/data/TableValues.h"

namespace game {

// With three speeds the index goes 0, 1, 2, 0. Widening to 64 bits keeps the increment from
// overflowing at the largest int32_t.
int32_t NextGameSpeedIndex(int32_t index, size_t count) {
    int64_t next = static_cast<int64_t>(index) + 1;
    if (next < 0 || static_cast<size_t>(next) >= count) return 0;
    return static_cast<int32_t>(next);
}

float GameSpeedAt(const std::vector<float>& speeds, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= speeds.size()) return 1.0f;
    return speeds[static_cast<size_t>(index)];
}

std::string SpeedText(float speed) {
    char buffer[32];
    // %g drops trailing zeros, so 2.0f prints as "x2" and 1.5f as "x1.5".
    std::snprintf(buffer, sizeof buffer, "x%g", static_cast<double>(speed));
    return buffer;
}

std::optional<int32_t> VictoryGold(std::string_view storedNextLevel,
                                   std::string_view goldGainMultiplier, std::string& error) {
    auto next = ParseTableInt(storedNextLevel);
    if (!next) {
        error = "NextLevel \"" + std::string(storedNextLevel) + "\" is not a whole number";
        return std::nullopt;
    }
    auto multiplier = ParseTableInt(goldGainMultiplier);
    if (!multiplier) {
        error = "ProceduralLevelData goldGainMultiplier \"" + std::string(goldGainMultiplier) +
                "\" is not a whole number";
        return std::nullopt;
    }
    // Stored 6 with multiplier 50 gives (6 - 1) * 50 = 250; stored 1 gives 0.
    int64_t gold = (static_cast<int64_t>(*next) - 1) * *multiplier;
    if (gold > std::numeric_limits<int32_t>::max() || gold < std::numeric_limits<int32_t>::min()) {
        error = "the victory's gold " + std::to_string(gold) + " is out of range";
        return std::nullopt;
    }
    return static_cast<int32_t>(gold);
}

}  // namespace game
