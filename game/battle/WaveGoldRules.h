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

// What a won wave pays: one gem and the level just won (stored NextLevel − 1, NextLevel having
// been raised already; never below 0) times the procedural goldGainMultiplier. Nothing (and
// `error` set) when either is not a whole number or the multiplier is below 0.
std::optional<VictoryReward> VictoryRewardFor(std::string_view storedNextLevel,
                                              std::string_view goldGainMultiplier,
                                              std::string& error);

}  // namespace game
