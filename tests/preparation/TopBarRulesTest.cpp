// The top bar's speed cycle, apart from the screens.
#include <gtest/gtest.h>

#include "game/battle/ui/TopBarRules.h"

namespace game {
namespace {

// The index is advanced before the text is read, so the row of texts begins with the second speed:
// 0 to 1 gives "x1.5", 1 to 2 gives "x2", and 2 wraps to 0 for "x1".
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
    EXPECT_EQ(NextGameSpeedIndex(7, 3), 0);
    // Without an entry at the index the speed is 1, also for index 3 in a list holding only 2.0.
    EXPECT_FLOAT_EQ(GameSpeedAt({}, 0), 1.0f);
    EXPECT_FLOAT_EQ(GameSpeedAt({2.0f}, 3), 1.0f);
    EXPECT_EQ(SpeedText(3.0f), "x3");
    EXPECT_EQ(SpeedText(0.25f), "x0.25");
}

}  // namespace
}  // namespace game
