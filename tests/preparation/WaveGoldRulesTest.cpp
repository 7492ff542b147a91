// The wave's own purse and the victory's reward: 64-bit sums, 32-bit fields held instead of
// wrapped, rewards never below 0, levels at least 1 and capped.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/WaveGoldRules.h"
#include "game/core/LevelRules.h"

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(WaveGold, SpendsAgainstTheStoredGoldAndHoldsItsFieldInThirtyTwoBits) {
    EXPECT_EQ(InBattleGoldOf(kMax, kMax), int64_t{kMax} * 2);  // no wrap in the sum
    struct Case {
        const char* name;
        int32_t start, gained;
        int64_t price;
        bool pays;
    };
    const Case cases[] = {
        {"exactly the in-battle gold, leaving 0", 100, -40, 60, true},
        {"short by one", 100, -40, 61, false},
        {"below the stored gold", 100, 0, 80, true},
        {"a price below 0 is no price", 100, 0, -5, false},
        {"a full purse", kMax, kMax, kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanPayWaveGold(c.start, c.gained, c.price), c.pays);
    }
    EXPECT_EQ(WaveGoldAfter(-40, -60), -100);
    EXPECT_EQ(WaveGoldAfter(kMax - 3, 10), kMax);
    EXPECT_EQ(WaveGoldAfter(kMin + 3, -10), kMin);
    EXPECT_EQ(WaveGoldAfter(0, std::numeric_limits<int64_t>::max()), kMax);
}

// Automatic skills may overspend the wave's winnings by at most half of what winning the wave
// pays, so a loss costs less than a win nets.
TEST(WaveGold, AutomaticSkillsSpendBeyondTheWavesWinningsAtMostHalfWhatAWinPays) {
    struct Case {
        const char* name;
        int32_t start, gained;
        int64_t price, victoryGold;
        bool pays;
    };
    const Case cases[] = {
        {"out of the wave's winnings", 5000, 300, 100, 0, true},
        {"overspending by exactly half the victory's pay", 5000, -150, 100, 500, true},
        {"one past half the victory's pay", 5000, -151, 100, 500, false},
        {"a bound of its own never lifts the in-battle gold's", 50, 0, 100, 500, false},
        {"a broken victory pay bounds at the winnings", 5000, 0, 100, -20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoSkillMayPay(c.start, c.gained, c.price, c.victoryGold), c.pays);
    }
    EXPECT_EQ(VictoryGoldOf(12, "50"), 600);
    EXPECT_EQ(VictoryGoldOf(0, "50"), 0);
    EXPECT_EQ(VictoryGoldOf(12, "-50"), 0);
    EXPECT_EQ(VictoryGoldOf(12, "fifty"), 0);
}

TEST(VictoryReward, IsTheLevelJustWonTimesTheMultiplierAndNeverBelowZero) {
    struct Case {
        const char* nextLevel;
        const char* multiplier;
        std::optional<int64_t> gold;
        const char* errorPart;
    };
    const Case cases[] = {
        {"8", "50", 350, ""},  // level 7 won
        {"2", "50", 50, ""},
        {"101", "0", 0, ""},
        {"1", "50", 0, ""},
        {"0", "50", 0, ""},  // a broken level pays nothing, never a negative reward
        {"-7", "50", 0, ""},
        {"2000000", "5000", int64_t{1999999} * 5000, ""},  // the purse caps what is banked
        {"8x", "50", std::nullopt, "NextLevel \"8x\""},
        {"8", "fifty", std::nullopt, "goldGainMultiplier \"fifty\""},
        {"8", "-50", std::nullopt, "goldGainMultiplier \"-50\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nextLevel) + " x " + c.multiplier);
        std::string error;
        auto reward = VictoryRewardFor(c.nextLevel, c.multiplier, error);
        EXPECT_EQ(reward ? std::optional<int64_t>(reward->gold) : std::nullopt, c.gold);
        if (reward) {
            EXPECT_EQ(reward->gem, 1);
        }
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(WaveLevel, AVictoryRaisesItByOneFromAtLeastOneAndStopsAtTheCap) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 2},    {7, 8},           {0, 2},      {-5, 2},
                                                 {kMin, 2}, {kMax - 1, kMax}, {kMax, kMax}};
    for (auto [level, after] : cases)
        EXPECT_EQ(LevelAfterVictory(level), after) << level;
}

}  // namespace
}  // namespace game
