/*
 * Pure arithmetic for hiring and advertisement rewards: a mode and the current balances go in, and
 * amounts and limits come out. Nothing here keeps state. The slot functions need the same mode the
 * reward was offered for, because the mode decides which field a slot shows.
 */
#include "game/settlement/HireRewardRules.h"

#include <algorithm>
#include <cmath>

namespace game {

int32_t ClampedReward(int64_t balance) {
    // The clamp runs in float before the cast, so a huge balance cannot overflow int32_t. A
    // balance of 4000 gives 200, raised to 1000; 300000 gives 15000, held to 10000.
    float share = std::floor(static_cast<float>(balance) * 0.05f);
    return static_cast<int32_t>(std::clamp(share, 1000.0f, 10000.0f));
}

HireReward RewardOffer(HireMode mode, int64_t gold, int64_t grain) {
    switch (mode) {
        case HireMode::Mine:
        case HireMode::DefensiveWall:
        case HireMode::DefensiveWallUpgrade:
            return {ClampedReward(gold), 5, 0};
        case HireMode::Farm:
        case HireMode::Residential:
            return {0, 5, ClampedReward(grain)};
        case HireMode::Barrack:
            return {ClampedReward(gold), 0, ClampedReward(grain)};
    }
    return {};
}

int32_t RewardGemSlot(HireMode mode, const HireReward& reward) {
    return mode == HireMode::Barrack ? reward.grain : reward.gem;
}

int32_t RewardGoldSlot(HireMode mode, const HireReward& reward) {
    return mode == HireMode::Farm || mode == HireMode::Residential ? reward.grain : reward.gold;
}

int32_t HireLimit(HireMode mode) {
    switch (mode) {
        case HireMode::Mine:
        case HireMode::Farm:
            return 100;
        case HireMode::Residential:
            return 1000;
        case HireMode::DefensiveWall:
            return 15;
        case HireMode::DefensiveWallUpgrade:
            return 0;
        case HireMode::Barrack:
            return 6000;
    }
    return 0;
}

// Widened before multiplying: 300000 soldiers would cost 3000000000 gold, past int32_t.
WallHirePrice WallHirePriceFor(int32_t unitUnlocked) {
    return {static_cast<int64_t>(unitUnlocked) * 10000, static_cast<int64_t>(unitUnlocked) * 5};
}

}  // namespace game
