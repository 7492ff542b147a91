// The top bar's speed cycle and the victory reward, apart from the screens.
#include <gtest/gtest.h>

#include "game/battle/ui/TopBarRules.h"

namespace game {
namespace {

// Checks the speed cycle and the victory reward as plain functions without a scene. The caller
// keeps the speed index and passes it back in: 0 goes to 1, 2 and then 0 again, and SpeedText
// drops needless zeros, so 2.0 reads x2.
TEST(GameSpeed, ThreePressesOfAThreeSpeedListReturnToTheFirst) {
    const std::vector<float> speeds = {1.0f, 1.5f, 2.0f};
    int32_t index = 0;
    std::vector<std::string> shown;
    for (int press = 0; press < 3; ++press) {
        index = NextGameSpeedIndex(index, speeds.size());
        shown.push_back(SpeedText(GameSpeedAt(speeds, index)));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"x1.5", "x2", "x1"}));
    EXPECT_EQ(index, 0);
}

TEST(GameSpeed, AnEmptyListOrAStrayIndexRunsAtNormalSpeed) {
    EXPECT_EQ(NextGameSpeedIndex(0, 0), 0);
    // A stray index restarts at 0; simply adding one and wrapping would give 8 % 3 = 2.
    EXPECT_EQ(NextGameSpeedIndex(7, 3), 0);
    EXPECT_FLOAT_EQ(GameSpeedAt({}, 0), 1.0f);
    EXPECT_FLOAT_EQ(GameSpeedAt({2.0f}, 3), 1.0f);
    EXPECT_EQ(SpeedText(3.0f), "x3");
    EXPECT_EQ(SpeedText(0.25f), "x0.25");
}

// The stored level is the next one, so one is taken off first: (8 - 1) x 50 = 350. The last case
// gives 1999999 x 5000 = 9999995000, too large for an int32_t, and yields no reward instead of a
// wrapped number.
TEST(VictoryReward, IsTheLevelJustWonTimesTheMultiplier) {
    struct Case {
        const char* nextLevel;
        const char* multiplier;
        std::optional<int32_t> gold;
        const char* errorPart;
    };
    const Case cases[] = {
        {"8", "50", 350, ""},  // level 7 won
        {"2", "50", 50, ""},
        {"101", "0", 0, ""},
        {"8x", "50", std::nullopt, "NextLevel \"8x\""},
        {"8", "fifty", std::nullopt, "goldGainMultiplier \"fifty\""},
        {"2000000", "5000", std::nullopt, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nextLevel) + " x " + c.multiplier);
        std::string error;
        EXPECT_EQ(VictoryGold(c.nextLevel, c.multiplier, error), c.gold);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
