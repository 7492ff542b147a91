/*
 * Turns plain amounts into purse commands without touching stored data. Costs come in as positive
 * numbers and are negated here. Balance changes go to `changes`, which the purse adds to what is
 * stored, while levels, counts and lists go to `writes` as finished text that Check copies without
 * judging it. The caller must therefore work out the value after the action itself. Changes are
 * tried in the order listed, so the first one that cannot be paid is the one the refusal names.
 */
#include "game/data/PurseCommands.h"

namespace game {
namespace {

std::string KeyOf(UserDataType key) {
    return std::string(NameOf(key));
}

void AddPrice(PurseCommand& command, int64_t goldCost, int64_t gemCost) {
    // A cost of 0 still lists its balance, so an unreadable gem balance refuses even a purchase
    // priced in gold alone.
    command.changes.push_back({KeyOf(UserDataType::GoldCoin), -goldCost});
    command.changes.push_back({KeyOf(UserDataType::Gem), -gemCost});
}

// Every hire but a resident's takes one free resident: Population + 1, never above MaxPopulation.
void TakeFreeResident(PurseCommand& command) {
    // With Population 7 and MaxPopulation 8 the hire ends at 8 and passes; from 8 it would end at
    // 9 and is refused with NoRoom.
    command.changes.push_back({std::string(NameOf(UserDataType_Residential::Population)), 1,
                               std::string(NameOf(UserDataType_Residential::MaxPopulation))});
}

}  // namespace

PurseCommand UpgradeCommand(UserDataType levelKey, int32_t nextLevel, int64_t goldCost,
                            int64_t gemCost) {
    PurseCommand command;
    command.what = KeyOf(levelKey) + " " + std::to_string(nextLevel);
    AddPrice(command, goldCost, gemCost);
    command.writes.emplace_back(KeyOf(levelKey), std::to_string(nextLevel));
    return command;
}

PurseCommand WeaponPurchaseCommand(std::string_view weapon, std::string_view unlockedKey,
                                   std::string_view unlockedAfter, int64_t goldCost,
                                   int64_t gemCost) {
    PurseCommand command;
    command.what = std::string(weapon) + " for " + std::string(unlockedKey);
    AddPrice(command, goldCost, gemCost);
    // Replaces the whole stored text, so `unlockedAfter` must hold the earlier unlocks as well as
    // the new weapon.
    command.writes.emplace_back(std::string(unlockedKey), std::string(unlockedAfter));
    return command;
}

PurseCommand WallHireCommand(int32_t unitsAfter, int64_t goldCost, int64_t gemCost) {
    PurseCommand command;
    command.what = "wall soldier " + std::to_string(unitsAfter);
    AddPrice(command, goldCost, gemCost);
    // Ceilings are tested after all changes, so when both gold and a free resident are lacking,
    // the refusal names the gold.
    TakeFreeResident(command);
    command.writes.emplace_back(KeyOf(UserDataType::UnitUnlocked), std::to_string(unitsAfter));
    return command;
}

PurseCommand BarrackHireCommand(int32_t soldiersAfter, int64_t goldCost, int64_t grainCost) {
    PurseCommand command;
    command.what = "barracks soldier " + std::to_string(soldiersAfter);
    command.changes.push_back({KeyOf(UserDataType::GoldCoin), -goldCost});
    command.changes.push_back({KeyOf(UserDataType::Grain), -grainCost});
    TakeFreeResident(command);
    command.writes.emplace_back(KeyOf(UserDataType::NumSoldier), std::to_string(soldiersAfter));
    return command;
}

PurseCommand ResidentAcceptCommand(int32_t residentsAfter, int64_t grainCost, int64_t gemCost) {
    PurseCommand command;
    // `residentsAfter` serves this text only; the stored number comes from the + 1 below.
    command.what = "resident " + std::to_string(residentsAfter);
    // The price first: a commit that counts the resident always holds its price.
    command.changes.push_back({KeyOf(UserDataType::Grain), -grainCost});
    command.changes.push_back({KeyOf(UserDataType::Gem), -gemCost});
    // No ceiling key is given, so only balanceCap limits this balance.
    command.changes.push_back({std::string(NameOf(UserDataType_Residential::MaxPopulation)), 1});
    return command;
}

PurseCommand WaveBankCommand(int64_t goldGained, const VictoryReward& reward) {
    PurseCommand command;
    command.what = "wave's end";
    // One change for the gold: the reward is not taken to cover what the wave overspent.
    BalanceChange gold{KeyOf(UserDataType::GoldCoin), goldGained + reward.gold};
    // The stop applies to the sum: with 50 gold stored, a gain of -80 and a reward of 20 make one
    // change of -60, and the balance ends at 0 instead of the command being refused.
    gold.stopAtZero = true;
    command.changes.push_back(gold);
    // Without gems the Gem balance is neither read nor written, so its state cannot hold up the
    // gold.
    if (reward.gem != 0) command.changes.push_back({KeyOf(UserDataType::Gem), reward.gem});
    return command;
}

PurseCommand AdRewardCommand(HireMode mode, int64_t gold, int64_t gem, int64_t grain) {
    PurseCommand command;
    command.what = "ad reward for " + std::string(NameOf(mode));
    for (auto [key, amount] :
         {std::pair{UserDataType::GoldCoin, gold}, std::pair{UserDataType::Gem, gem},
          std::pair{UserDataType::Grain, grain}}) {
        // When no amount is above 0 the command stays empty, and Check accepts it with an empty
        // batch.
        if (amount > 0) command.changes.push_back({KeyOf(key), amount});
    }
    return command;
}

PurseCommand AreaCaptureCommand(int32_t capturedAfter, int64_t survivors,
                                std::string_view victoryCapturesKey, int64_t victoryCapturesAfter) {
    PurseCommand command;
    command.what = "world map area " + std::to_string(capturedAfter);
    command.changes.push_back({KeyOf(UserDataType::SavedPopulation), survivors});
    command.writes.emplace_back(KeyOf(UserDataType::CapturedAreaIndex),
                                std::to_string(capturedAfter));
    // With the default empty key no count is stored and `victoryCapturesAfter` is ignored.
    if (!victoryCapturesKey.empty()) {
        command.writes.emplace_back(std::string(victoryCapturesKey),
                                    std::to_string(victoryCapturesAfter));
    }
    return command;
}

}  // namespace game
