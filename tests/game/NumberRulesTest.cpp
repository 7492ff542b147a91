// The short form of the top bars' balances.
#include <gtest/gtest.h>

#include "game/core/NumberRules.h"

namespace game {
namespace {

TEST(NumberRulesTest, LargeBalancesTakeAShortFormThatNeverShowsMoreThanThereIs) {
    struct Case {
        int64_t value;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},
        {3050, "3050"},
        {99'999, "99999"},  // the widest exact figure
        {100'000, "100K"},
        {123'456, "123K"},
        {999'999, "999K"},  // cut, not rounded up to 1M
        {1'000'000, "1M"},
        {1'205'000, "1.2M"},  // no trailing zero
        {1'234'567, "1.23M"},
        {1'009'000, "1M"},
        {1'090'000, "1.09M"},
        {12'345'678, "12.3M"},
        {123'456'789, "123M"},
        {2'147'483'647, "2.14B"},  // the largest stored balance
        {-150'000, "-150K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberRules::Compact(c.value), c.shown) << c.value;
    }
}

TEST(NumberRulesTest, StoredTextsThatAreNotWholeNumbersAreShownAsTheyAre) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"2500000", "2.5M"}, {"42", "42"}, {"", ""}, {"5/8", "5/8"}, {"12.5", "12.5"}, {"x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberRules::CompactText(c.stored), c.shown) << c.stored;
    }
}

}  // namespace
}  // namespace game
