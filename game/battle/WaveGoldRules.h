#pragma once
// The wave's own purse: in-battle gold is the stored gold at the wave's start plus the gold won
// and spent since (`goldGained`, which may go below 0). Sums are 64-bit; `goldGained` is held
// within 32 bits instead of wrapping. What the wave leaves is banked through the player's purse
// (WaveBankCommand) when the wave ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/PurseCommands.h"

namespace game {

int64_t InBattleGoldOf(int32_t startGold, int32_t goldGained);
// goldGained after adding `change` (a kill's gold, or minus a skill's price), held in 32 bits.
int32_t WaveGoldAfter(int32_t goldGained, int64_t change);
// A price of 0 or more that the in-battle gold covers (a price equal to it leaves 0).
bool CanPayWaveGold(int32_t startGold, int32_t goldGained, int64_t price);

// Whether an automatic skill use may pay `price`: besides the in-battle gold covering it, the
// wave's spending beyond what it has won stays within half of `victoryGold`, what winning this
// wave pays. Automatic skills keep firing while the wall falls; without the bound a lost wave
// cost more than the next win paid, so every retry left the player poorer. With it a loss costs
// at most half the victory's pay and a win nets at least that half. A player's own presses are
// not bound.
bool AutoSkillMayPay(int32_t startGold, int32_t goldGained, int64_t price, int64_t victoryGold);

// What winning level `level` pays in gold: the level times the procedural goldGainMultiplier
// (0 for a level below 1 or a multiplier that is not a whole number of 0 or more).
int64_t VictoryGoldOf(int32_t level, std::string_view goldGainMultiplier);

// What a won wave pays: one gem and the level just won (stored NextLevel − 1, NextLevel having
// been raised already; never below 0) times the procedural goldGainMultiplier. Nothing (and
// `error` set) when either is not a whole number or the multiplier is below 0.
std::optional<VictoryReward> VictoryRewardFor(std::string_view storedNextLevel,
                                              std::string_view goldGainMultiplier,
                                              std::string& error);

}  // namespace game
