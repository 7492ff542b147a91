// The hiring and reward panel's offers and the wall's hiring checks.
#include <gtest/gtest.h>

#include "game/settlement/HireRewardRules.h"

namespace game {
namespace {

TEST(RewardOffers, AreFivePercentHeldBetweenOneAndTenThousand) {
    struct Case {
        HireMode mode;
        int64_t gold;
        int64_t grain;
        HireReward offer;
        int32_t gemSlot;
        int32_t goldSlot;
    };
    const Case cases[] = {
        {HireMode::Mine, 30000, 0, {1500, 5, 0}, 5, 1500},
        {HireMode::Mine, 500, 0, {1000, 5, 0}, 5, 1000},
        {HireMode::Mine, 400000, 0, {10000, 5, 0}, 5, 10000},
        {HireMode::DefensiveWall, 30019, 99999, {1500, 5, 0}, 5, 1500},  // floor of 1500.95
        {HireMode::DefensiveWallUpgrade, 0, 0, {1000, 5, 0}, 5, 1000},
        {HireMode::Farm, 99999, 50000, {0, 5, 2500}, 5, 2500},
        {HireMode::Residential, 0, 100, {0, 5, 1000}, 5, 1000},
        {HireMode::Barrack, 12000, 50000, {1000, 0, 2500}, 2500, 1000},
        // Balances read 64-bit through the purse: past 32 bits the offer is still the most.
        {HireMode::Barrack, 5'000'000'000, 2'147'483'647, {10000, 0, 10000}, 10000, 10000},
        {HireMode::Barrack, 199'999, 20'019, {9999, 0, 1000}, 1000, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::NameOf(c.mode)) + " " + std::to_string(c.gold));
        HireReward r = RewardOffer(c.mode, c.gold, c.grain);
        EXPECT_EQ(r.gold, c.offer.gold);
        EXPECT_EQ(r.gem, c.offer.gem);
        EXPECT_EQ(r.grain, c.offer.grain);
        EXPECT_EQ(RewardGemSlot(c.mode, r), c.gemSlot);
        EXPECT_EQ(RewardGoldSlot(c.mode, r), c.goldSlot);
    }
}

// Whether the balances cover the price and a resident is free is the purse's check
// (WallHireCommand, tests/data/PurseTest.cpp).
TEST(WallHiring, CostsGrowWithTheSoldiers) {
    EXPECT_EQ(WallHirePriceFor(3).gold, 30000);
    EXPECT_EQ(WallHirePriceFor(3).gem, 15);
    EXPECT_EQ(WallHirePriceFor(14).gold, 140000);
}

}  // namespace
}  // namespace game
