// The residential area's arithmetic: the houses due for the camp's residents, the free residents
// on the gathering square (bounded whatever the save says) and a resident's price from its table.
#include <gtest/gtest.h>

#include <limits>

#include "game/data/TableRecords.h"
#include "game/settlement/ResidentialRules.h"

namespace game {
namespace {

// The expected count is residents / 10 + 1, capped by the slots: 25 residents give 3 houses, 230
// give 24, and 1000 still give 24. Negative counts must be caught apart from the division, since
// -5 / 10 truncates to 0 and would otherwise raise one house.
TEST(ResidentialRulesTest, OneHouseForEveryTenResidentsAndOneForTheFirst) {
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    const struct {
        int64_t residents;
        size_t slots;
        int32_t houses;
    } cases[] = {
        {0, 24, 1},     {9, 24, 1},    {10, 24, 2},    {19, 24, 2}, {25, 24, 3},
        {229, 24, 23},  {230, 24, 24}, {1000, 24, 24}, {25, 2, 2},  {25, 0, 0},
        {most, 24, 24}, {-5, 24, 0},   {-200, 24, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.residents) + " residents, " + std::to_string(c.slots) +
                     " slots");
        EXPECT_EQ(HousesDue(c.residents, c.slots), c.houses);
    }
}

TEST(ResidentialRulesTest, TheSquareHoldsTheFreeResidentsUpToAThousand) {
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    // The two limits together need 64-bit arithmetic: most - least is 4294967295, which would wrap
    // to -1 in 32 bits and leave the square empty instead of holding 1000.
    constexpr int64_t least = std::numeric_limits<int32_t>::min();
    const struct {
        int64_t residents, employed;
        int32_t figures;
    } cases[] = {
        {120, 20, 100},  {8, 8, 0},           {1000, 0, 1000},  {1001, 0, 1000}, {5, 9, 0},
        {most, 0, 1000}, {most, least, 1000}, {least, most, 0}, {0, 0, 0},       {1000, 999, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.residents) + " - " + std::to_string(c.employed));
        EXPECT_EQ(GatheringFigures(c.residents, c.employed), c.figures);
    }
}

TEST(ResidentialRulesTest, AResidentsPriceIsReadFromTheTableOrRefusedNamingTheColumn) {
    const struct {
        const char* grain;
        const char* gem;
        bool read;
        int64_t grainPrice, gemPrice;
        const char* named;
    } cases[] = {
        {"120", "0", true, 120, 0, ""},
        {"3000000000", "2", true, 3000000000, 2, ""},
        {"12a", "0", false, 0, 0, "populationPrice_grain \"12a\""},
        {"120", "-1", false, 0, 0, "populationPrice_gem \"-1\""},
        {"", "0", false, 0, 0, "populationPrice_grain \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grain) + " / " + c.gem);
        // Only the second and third columns vary. The value 3000000000 lies beyond int32, so a
        // price has to be read as a 64-bit number.
        ResidentialData table{"1000", c.grain, c.gem};
        std::string error;
        auto price = ResidentPriceOf(table, &error);
        // Stops the test on a mismatch, so price is dereferenced below only when it holds a value.
        ASSERT_EQ(price.has_value(), c.read) << error;
        if (c.read) {
            EXPECT_EQ(price->grain, c.grainPrice);
            EXPECT_EQ(price->gem, c.gemPrice);
        } else {
            // The message must contain both the column and the quoted raw text, which makes even
            // an empty cell visible.
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace game
