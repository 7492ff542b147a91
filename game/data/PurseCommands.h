#pragma once
// The typed earnings and spendings of the purse. Each builder says what one action changes: the
// balances it adds to or takes from, and what it buys, written in the same commit. Screens and
// managers make one of these, ask the purse to Check it (a preview) and to Run it (the action);
// they never write a balance key themselves.
#include <cstdint>
#include <string>

#include "game/core/Enums.h"
#include "game/core/HireMode.h"
#include "game/data/Purse.h"

namespace game {

// A wall or skill upgrade: the level key reaches `nextLevel` for its gold and gem cost.
PurseCommand UpgradeCommand(UserDataType levelKey, int32_t nextLevel, int64_t goldCost,
                            int64_t gemCost);

// A weapon bought for one soldier: the soldier's unlocked list becomes `unlockedAfter`.
PurseCommand WeaponPurchaseCommand(std::string_view weapon, std::string_view unlockedKey,
                                   std::string_view unlockedAfter, int64_t goldCost,
                                   int64_t gemCost);

// A soldier hired at the wall: UnitUnlocked becomes `unitsAfter`, the price is paid and one free
// resident is taken (Population + 1, never above MaxPopulation).
PurseCommand WallHireCommand(int32_t unitsAfter, int64_t goldCost, int64_t gemCost);

// A soldier recruited for the barracks: NumSoldier becomes `soldiersAfter`, the gold and grain
// are paid and one free resident is taken (Population + 1, never above MaxPopulation).
PurseCommand BarrackHireCommand(int32_t soldiersAfter, int64_t goldCost, int64_t grainCost);
// A resident accepted into the camp: MaxPopulation + 1 for its grain and gem price. Nobody free
// is needed and Population is unchanged.
PurseCommand ResidentAcceptCommand(int32_t residentsAfter, int64_t grainCost, int64_t gemCost);

// What a won wave pays besides the gold won during it.
struct VictoryReward {
    int64_t gold = 0;
    int64_t gem = 0;
};

// The wave's end: the gold won and spent during the wave is banked (a net spending stops at 0
// gold), together with the victory's reward when the wave was won.
PurseCommand WaveBankCommand(int64_t goldGained, const VictoryReward& reward);

// A watched rewarded ad pays what its panel offered: gold, gems and grain added in one commit
// (each in 64 bits and capped like every balance). An amount of 0 or less adds nothing and
// leaves its balance out of the commit, so a reward never takes anything.
PurseCommand AdRewardCommand(HireMode mode, int64_t gold, int64_t gem, int64_t grain);

// Areas taken on the world map: CapturedAreaIndex becomes `capturedAfter` and the survivors they
// rescue join SavedPopulation (capped like every balance). Captures the camp's victories made
// also store their running count under `victoryCapturesKey`, in the same commit.
PurseCommand AreaCaptureCommand(int32_t capturedAfter, int64_t survivors,
                                std::string_view victoryCapturesKey = {},
                                int64_t victoryCapturesAfter = 0);

}  // namespace game
