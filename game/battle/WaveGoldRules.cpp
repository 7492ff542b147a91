/*
 * Works out what a wave's gold allows and what winning pays, from plain numbers and table texts
 * with no stored state. The payment checks build on one another: the automatic skill's check first
 * asks the general one, which compares the price with the in-battle sum.
 */
#include "game/battle/WaveGoldRules.h"

#include <algorithm>
#include <limits>

#include "game/data/TableValues.h"

namespace game {

int64_t InBattleGoldOf(int32_t startGold, int32_t goldGained) {
    return static_cast<int64_t>(startGold) + goldGained;
}

int32_t WaveGoldAfter(int32_t goldGained, int64_t change) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // Bounding the change first keeps the 64-bit sum below from overflowing, however large the
    // change is.
    change = std::clamp(change, 2 * lowest, 2 * highest);
    return static_cast<int32_t>(std::clamp(goldGained + change, lowest, highest));
}

bool CanPayWaveGold(int32_t startGold, int32_t goldGained, int64_t price) {
    return price >= 0 && InBattleGoldOf(startGold, goldGained) >= price;
}

// With victoryGold 100 and goldGained -30, a price of 20 ends at -50 and passes, while 21 ends at
// -51 and is refused. A negative victoryGold counts as 0.
bool AutoSkillMayPay(int32_t startGold, int32_t goldGained, int64_t price, int64_t victoryGold) {
    if (!CanPayWaveGold(startGold, goldGained, price)) return false;
    // Half the victory's pay: a lost wave then costs at most half of it, and a won one, whose
    // automatic skills are held to the same bound, still nets at least the other half.
    return static_cast<int64_t>(goldGained) - price >= -std::max<int64_t>(victoryGold, 0) / 2;
}

int64_t VictoryGoldOf(int32_t level, std::string_view goldGainMultiplier) {
    auto multiplier = ParseTableInt(goldGainMultiplier);
    if (!multiplier || *multiplier < 0 || level < 1) return 0;
    return static_cast<int64_t>(level) * *multiplier;
}

std::optional<VictoryReward> VictoryRewardFor(std::string_view storedNextLevel,
                                              std::string_view goldGainMultiplier,
                                              std::string& error) {
    auto next = ParseTableInt(storedNextLevel);
    if (!next) {
        error = "NextLevel \"" + std::string(storedNextLevel) + "\" is not a whole number";
        return std::nullopt;
    }
    auto multiplier = ParseTableInt(goldGainMultiplier);
    if (!multiplier || *multiplier < 0) {
        error = "ProceduralLevelData goldGainMultiplier \"" + std::string(goldGainMultiplier) +
                "\" is not a whole number of 0 or more";
        return std::nullopt;
    }
    // A stored NextLevel of 6 means level 5 was won; with a multiplier of 50 that pays 250, the
    // same as VictoryGoldOf for level 5.
    const int64_t won = std::max<int64_t>(static_cast<int64_t>(*next) - 1, 0);
    return VictoryReward{won * *multiplier, 1};
}

}  // namespace game
