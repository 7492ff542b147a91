#pragma once
// The hiring and reward panel's arithmetic apart from the screen: what each mode offers for a
// watched advertisement, how many it may hire, and the wall's hiring price.
#include <cstdint>
#include <string_view>

#include "game/core/HireMode.h"

namespace game {

struct HireReward {
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t grain = 0;
};

// floor(balance x 0.05) in single precision, held between 1000 and 10000. Balances are read
// through the purse, 64-bit and capped; a negative one offers the least.
int32_t ClampedReward(int64_t balance);
// The reward a mode offers for balances G (gold) and R (grain).
HireReward RewardOffer(HireMode mode, int64_t gold, int64_t grain);
// What the two reward slots show: the gem slot and the gold slot (the barracks show grain in the
// gem slot, the farm and the houses show grain in the gold slot).
int32_t RewardGemSlot(HireMode mode, const HireReward& reward);
int32_t RewardGoldSlot(HireMode mode, const HireReward& reward);

// How many the panel may hire (its count must stay below); 0 for the upgrade screen's panel.
int32_t HireLimit(HireMode mode);

// The wall's hiring: u soldiers on the wall cost u x 10000 gold and u x 5 gems.
struct WallHirePrice {
    int64_t gold = 0;
    int64_t gem = 0;
};
WallHirePrice WallHirePriceFor(int32_t unitUnlocked);

// A barracks soldier costs 500 gold and 500 grain, whatever the barracks hold.
inline constexpr int64_t barrackSoldierGold = 500;
inline constexpr int64_t barrackSoldierGrain = 500;

// Whether the balances cover it and a resident is free is the purse's check (WallHireCommand,
// BarrackHireCommand):
// resources before residents, so a player short of both hears of resources.

}  // namespace game
