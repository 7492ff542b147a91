// The upgrade rows' texts and purchases: next level, gain, maximum, exact costs, refusals and
// values that are not whole numbers.
#include <gtest/gtest.h>

#include "game/preparation/UpgradeRules.h"

namespace game {
namespace {

// Runs ComposeUpgradeRow and PlanUpgradePurchase over lists of cases and compares either the
// composed texts and remaining balances or a part of the error text. Each test builds its own
// tables with Tables(), and the refusal tests add a broken row behind the last good one.
// UpgradeTableView picks the table for a row. Levels and balances go in as text, so the parsing is
// tested along with the arithmetic. Words() and CurrentLevel() supply the fixed words that the
// expected texts are made of.
UpgradeWords Words() {
    UpgradeWords w;
    w.number = "count";
    w.nextLevel = "Lv";
    w.mortar = "Mortar";
    w.airstrike = "Airstrike";
    w.electricFence = "Fence";
    // The wall and repair words already contain the row's name, while a skill's text joins its
    // name with nextLevel: "Wall Lv. 2" but "Mortar" + "Lv" for "Mortar Lv. 1".
    w.wallNextLevel = "Wall Lv";
    w.repairNextLevel = "Repair Lv";
    w.grenadeNextLevel = "Grenade Lv";
    w.damage = "Damage";
    w.repair = "Repair";
    return w;
}

// Passed on as a function, not as text. Its word is expected just at the maximum, as in "Now. 3
// MAX".
std::string CurrentLevel() {
    return "Now";
}

// Three wall rows, two repair rows, three mortar rows; values chosen so gains differ. The rows
// are the typed views the load fills; a cell that does not parse never reaches them
// (tests/data/ConfigTablesTest.cpp).
ConfigTables Tables() {
    ConfigTables t;
    auto wall = [&](const char* key, int32_t hp, int32_t gold, int32_t gem) {
        BarrierRow r;
        r.hp = hp;
        r.goldCost = gold;
        r.gemCost = gem;
        t.barrierRows.Add(key, r);
    };
    wall("1", 1000, 0, 0);
    wall("2", 1600, 2500, 2);
    wall("3", 2500, 8000, 4);
    auto repair = [&](const char* key, int32_t amount, int32_t gold, int32_t gem) {
        EngineerLevelRow r;
        r.repairAmount = amount;
        r.gold = gold;
        r.gem = gem;
        t.engineerLevelRows.Add(key, r);
    };
    repair("1", 20, 500, 0);
    repair("2", 30, 3000, 1);
    auto mortar = [&](const char* key, int32_t number, int32_t gold, int32_t gem) {
        MortarSkillRow r;
        r.mortarNumber = number;
        r.unlockCost_gold = gold;
        r.unlockCost_gem = gem;
        t.mortarSkillRows.Add(key, r);
    };
    mortar("1", 1, 6000, 2);
    mortar("2", 1, 7800, 3);
    mortar("3", 2, 10000, 4);
    ElectricFenceSkillRow fence;
    fence.damagePerSecond = 20;
    fence.unlockCost_gold = 8000;
    fence.unlockCost_gem = 2;
    t.electricFenceSkillRows.Add("1", fence);
    return t;
}

TEST(UpgradeRows, ShowTheNextLevelWithItsCostAndGainOrTheMaximum) {
    ConfigTables t = Tables();
    // level is the saved level going in; levelText, gold and gem describe the next one. At the
    // maximum there is no next row, so both costs are expected to be empty.
    struct Case {
        UpgradeRow row;
        const char* level;
        bool atMax;
        const char* levelText;
        const char* gold;
        const char* gem;
        const char* info;
    };
    const Case cases[] = {
        {UpgradeRow::Wall, "1", false, "Wall Lv. 2", "2500", "2", "HP 1600(+600)"},
        {UpgradeRow::Wall, "2", false, "Wall Lv. 3", "8000", "4", "HP 2500(+900)"},
        {UpgradeRow::Wall, "3", true, "Now. 3 MAX", "", "", "HP 2500"},
        {UpgradeRow::Repair, "1", false, "Repair Lv. 2", "3000", "1", "Repair 30(+10)"},
        {UpgradeRow::Repair, "2", true, "Now. 2 MAX", "", "", "Repair 30"},
        // A skill at level 0 offers level 1 with the whole value of level 1 as its gain.
        {UpgradeRow::Mortar, "0", false, "Mortar Lv. 1", "6000", "2", "Mortar count 1(+1)"},
        {UpgradeRow::Mortar, "1", false, "Mortar Lv. 2", "7800", "3", "Mortar count 1(+0)"},
        {UpgradeRow::Mortar, "3", true, "Now. 3 MAX", "", "", "Mortar count 2"},
        {UpgradeRow::ElectricFence, "0", false, "Fence Lv. 1", "8000", "2", "Fence Damage 20(+20)"},
        {UpgradeRow::ElectricFence, "1", true, "Now. 1 MAX", "", "", "Fence Damage 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RowInfoOf(c.row).table) + " at " + c.level);
        std::string error;
        auto shown =
            ComposeUpgradeRow(UpgradeTableView(t, c.row), c.level, Words(), CurrentLevel, error);
        // Must stop the test here, because the lines below dereference the result.
        ASSERT_TRUE(shown) << error;
        EXPECT_EQ(shown->atMax, c.atMax);
        EXPECT_EQ(shown->levelText, c.levelText);
        EXPECT_EQ(shown->goldText, c.gold);
        EXPECT_EQ(shown->gemText, c.gem);
        EXPECT_EQ(shown->infoText, c.info);
    }
}

// A value that is not a whole number is refused when its table loads
// (MalformedTables in tests/data/ConfigTablesTest.cpp).
TEST(UpgradeRows, BadLevelsAndMissingRowsAreRefusedNamingWhat) {
    ConfigTables t = Tables();
    struct Case {
        UpgradeRow row;
        const char* level;
        const char* errorPart;
    };
    const Case cases[] = {
        {UpgradeRow::Wall, "two", "BarrierLevel \"two\" is not a whole number"},
        {UpgradeRow::Wall, "0", "BarrierData has no row \"0\""},  // the wall needs its own row
        {UpgradeRow::Wall, "9", "BarrierData has no row \"9\""},
        {UpgradeRow::Mortar, " 1", "MortarSkillLevel \" 1\" is not a whole number"},
        {UpgradeRow::Mortar, "7", "MortarSkillData has no row \"7\""},
        {UpgradeRow::Repair, "-2", "EngineerLevelData has no row \"-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RowInfoOf(c.row).table) + " at " + c.level);
        std::string error;
        EXPECT_FALSE(
            ComposeUpgradeRow(UpgradeTableView(t, c.row), c.level, Words(), CurrentLevel, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Whether the balances cover the costs is the purse's answer (tests/data/PurseTest.cpp).
TEST(UpgradePurchases, PlanTheNextLevelWithItsRowsCosts) {
    ConfigTables t = Tables();
    struct Case {
        const char* name;
        UpgradeRow row;
        const char* level;
        int32_t goldCost;
        int32_t gemCost;
    };
    const Case cases[] = {
        {"the wall's second level", UpgradeRow::Wall, "1", 2500, 2},
        {"the wall's third level", UpgradeRow::Wall, "2", 8000, 4},
        {"a free gem cost", UpgradeRow::Mortar, "0", 6000, 2},
        {"a skill from level 0", UpgradeRow::ElectricFence, "0", 8000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto plan = PlanUpgradePurchase(UpgradeTableView(t, c.row), c.level, error);
        ASSERT_TRUE(plan) << error;
        EXPECT_EQ(plan->nextLevel, std::stoi(c.level) + 1);
        EXPECT_EQ(plan->goldCost, c.goldCost);
        EXPECT_EQ(plan->gemCost, c.gemCost);
    }
}

// A cost in words or below 0 is refused when its table loads (MalformedTables in
// tests/data/ConfigTablesTest.cpp); a negative row put together elsewhere still pays nothing.
TEST(UpgradePurchases, AreNotPlannedOnBrokenValuesOrPastTheMaximum) {
    ConfigTables t = Tables();
    MortarSkillRow negative;
    negative.mortarNumber = 3;
    negative.unlockCost_gold = -500;
    negative.unlockCost_gem = 0;
    t.mortarSkillRows.Add("4", negative);
    struct Case {
        UpgradeRow row;
        const char* level;
        const char* errorPart;
    };
    const Case cases[] = {
        {UpgradeRow::Wall, "3", "BarrierData has no row \"4\""},
        {UpgradeRow::Wall, "1.0", "BarrierLevel \"1.0\" is not a whole number"},
        {UpgradeRow::Mortar, "3", "a cost below 0"},
        {UpgradeRow::Repair, "2", "EngineerLevelData has no row \"3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorPart);
        std::string error;
        EXPECT_FALSE(PlanUpgradePurchase(UpgradeTableView(t, c.row), c.level, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
