// The skill bar's prices, cooldowns and overlay, apart from the screen.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/ui/SkillBarRules.h"

namespace game {
namespace {

// Checks the skill bar's rules as plain functions, with no scene or saved data. A small set of
// tables is built by hand, with good rows beside broken ones, and price and cooldown lookups run
// against it; columns hold text, so a lookup can fail, and then it returns no value and puts the
// cause in the caller's error string. The remaining tests need no tables: they pass stored levels,
// tutorial steps and counters straight in and compare the answers case by case.
ConfigTables Tables() {
    ConfigTables t;
    GrenadeSkillData grenade;
    grenade.Cooldown = "15";
    grenade.perUnitCastingCost = "25";
    t.grenadeSkillDataMapping.Add("1", grenade);
    // Row 2 reuses the row 1 object, so its cooldown is still good and the price alone is
    // unreadable.
    grenade.perUnitCastingCost = "ten";
    t.grenadeSkillDataMapping.Add("2", grenade);
    EngineerLevelData repair;
    repair.skillCost = "20";
    // The repair's wait is in regenTime; the other skills here use a cooldown column.
    repair.regenTime = "20";
    t.engineerLevelDataMapping.Add("1", repair);
    MortarSkillData mortar;
    mortar.skillCost = "100";
    mortar.cooldown = "40";
    t.mortarSkillDataMapping.Add("1", mortar);
    // A price of 0 is valid and must come out as "0G", not as a missing price.
    mortar.skillCost = "0";
    mortar.cooldown = "12.5";
    t.mortarSkillDataMapping.Add("20", mortar);
    AirstrikeSkillData air;
    air.skillCost = "150";
    // Breaks the cooldown only; the cost beside it stays readable.
    air.cooldown = "soon";
    t.airstrikeSkillDataMapping.Add("1", air);
    ElectricFenceSkillData fence;
    fence.skillCost = "60";
    fence.cooldown = "45";
    t.electricFenceSkillDataMapping.Add("1", fence);
    return t;
}

TEST(SkillPrices, FollowTheTablesAndTheGrenadeGrowsWithTheSoldiers) {
    ConfigTables t = Tables();
    struct Case {
        BattleSkill skill;
        const char* level;
        const char* units;
        int32_t price;
        const char* text;
    };
    // The grenade costs its per-unit price times the soldiers: 25 x 8 = 200, 25 x 9 = 225. The
    // other skills take skillCost as it stands, whatever the count.
    const Case cases[] = {
        {BattleSkill::Grenade, "1", "8", 200, "200G"},
        {BattleSkill::Grenade, "1", "9", 225, "225G"},
        {BattleSkill::Grenade, "1", "1", 25, "25G"},
        {BattleSkill::Repair, "1", "9", 20, "20G"},  // the soldiers do not change it
        {BattleSkill::Mortar, "1", "3", 100, "100G"},
        {BattleSkill::Mortar, "20", "3", 0, "0G"},
        {BattleSkill::ElectricFence, "1", "3", 60, "60G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SkillTableName(c.skill)) + " " + c.level + " x" + c.units);
        std::string error;
        auto price = SkillPrice(t, c.skill, c.level, c.units, error);
        // Stops this case before the empty result is dereferenced, and prints the cause the lookup
        // gave.
        ASSERT_TRUE(price) << error;
        EXPECT_EQ(*price, c.price);
        EXPECT_EQ(SkillCostText(*price), c.text);
    }
}

TEST(SkillPrices, BrokenLevelsRowsAndCountsGiveNoPriceAndNameTheCause) {
    ConfigTables t = Tables();
    struct Case {
        BattleSkill skill;
        const char* level;
        const char* units;
        const char* errorPart;
    };
    // The count of 200000000 is a readable number, but at 25 each the price would be 5000000000,
    // beyond the 2147483647 that a 32-bit price can hold. It must be refused, not wrapped round.
    const Case cases[] = {
        {BattleSkill::Grenade, "2", "3", "GrenadeSkillData row \"2\": perUnitCastingCost \"ten\""},
        {BattleSkill::Grenade, "1", "three", "UnitUnlocked \"three\" is not a whole number"},
        {BattleSkill::Grenade, "1", "200000000", "out of range"},
        {BattleSkill::Repair, "5", "1", "EngineerLevelData has no row \"5\""},
        {BattleSkill::Airstrike, "x", "1", "AirstrikeSkillData has no row \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorPart);
        std::string error;
        EXPECT_FALSE(SkillPrice(t, c.skill, c.level, c.units, error));
        // Looks for a part of the message, so the wording around it may change while the table,
        // row or value at fault must still be named.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(SkillCooldowns, ComeFromTheirColumnsAndUnreadableOnesAreErrors) {
    ConfigTables t = Tables();
    std::string error;
    // The -1 stands in for a failed lookup, so a failure shows as a wrong number and the empty
    // result is never read. One error string serves all three good lookups, and it must still be
    // empty after them.
    EXPECT_FLOAT_EQ(SkillCooldown(t, BattleSkill::Grenade, "1", error).value_or(-1), 15.0f);
    EXPECT_FLOAT_EQ(SkillCooldown(t, BattleSkill::Repair, "1", error).value_or(-1), 20.0f);
    EXPECT_FLOAT_EQ(SkillCooldown(t, BattleSkill::Mortar, "20", error).value_or(-1), 12.5f);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FALSE(SkillCooldown(t, BattleSkill::Airstrike, "1", error));
    EXPECT_NE(error.find("cooldown \"soon\" is not a number"), std::string::npos) << error;
}

TEST(SkillLevels, OnlyAWholeNumberOtherThanZeroIsBought) {
    struct Case {
        const char* level;
        bool bought;
        bool error;
    };
    // "0" is a proper answer, not bought and no error, while empty text and words are errors that
    // also count as not bought. "-1" counts as bought because the rule asks only for a whole
    // number other than zero.
    for (Case c : {Case{"1", true, false}, Case{"20", true, false}, Case{"0", false, false},
                   Case{"", false, true}, Case{"one", false, true}, Case{"-1", true, false}}) {
        SCOPED_TRACE(c.level);
        std::string error;
        // This call fills the error string that the next check reads, so the order of the two
        // matters.
        EXPECT_EQ(SkillBought(c.level, UserDataType::MortarSkillLevel, error), c.bought);
        EXPECT_EQ(!error.empty(), c.error);
    }
}

TEST(CooldownOverlay, IsFullAfterAUseHalfwayAtHalfTimeAndEmptyWhenReady) {
    const float inf = std::numeric_limits<float>::infinity();
    // `seconds` is what the button writes over the overlay: whole seconds left, rounded up.
    struct Case {
        float counter;
        float cooldown;
        float fill;
        bool over;
        const char* seconds;
    };
    // The fill is the share of the cooldown still to run: at 4.5 of 10 it is 0.55, and the 5.5
    // seconds left read "6". A counter of -1 is held at a full overlay and "10", not 1.1 and "11".
    // An infinite counter and a cooldown of 0 both mean ready, with an empty overlay and no text,
    // even where dividing 0 by 0 would give no number.
    const Case cases[] = {
        {0.0f, 10.0f, 1.0f, false, "10"},  {5.0f, 10.0f, 0.5f, false, "5"},
        {4.5f, 10.0f, 0.55f, false, "6"},  {9.9f, 10.0f, 0.01f, false, "1"},
        {10.0f, 10.0f, 0.0f, true, ""},    {inf, 10.0f, 0.0f, true, ""},
        {-1.0f, 10.0f, 1.0f, false, "10"}, {0.0f, 0.0f, 0.0f, true, ""},
        {inf, 0.0f, 0.0f, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.counter) + " of " + std::to_string(c.cooldown));
        // Compared with a tolerance because values such as 1 - 9.9 / 10 are not exact in floating
        // point.
        EXPECT_NEAR(CooldownFill(c.counter, c.cooldown), c.fill, 1e-5f);
        EXPECT_EQ(CooldownOver(c.counter, c.cooldown), c.over);
        EXPECT_EQ(CooldownSecondsText(c.counter, c.cooldown), c.seconds);
    }
}

TEST(TutorialSkills, OnlyTheFirstBattleLendsTheMortarAndAirstrikeAtTheirTutorialRow) {
    using S = TutorialState;
    struct Case {
        BattleSkill skill;
        TutorialState state;
        const char* stored;
        bool lent;
        const char* levelUsed;
    };
    // While a skill is lent, row 20 replaces the stored level even when the player has one, as
    // with the stored "3". In all other cases the stored level comes back unchanged, "0" included.
    const Case cases[] = {
        {BattleSkill::Mortar, S::Tutorial_DefensiveWall_Enter_2, "0", true, "20"},
        {BattleSkill::Airstrike, S::Tutorial_DefensiveWall_Enter_2, "0", true, "20"},
        {BattleSkill::Mortar, S::Tutorial_DefensiveWall_Enter_2, "3", true, "20"},
        // Steps before and after the first battle, and a finished tutorial, lend nothing.
        {BattleSkill::Mortar, S::Tutorial_DefensiveWall_Enter, "0", false, "0"},
        {BattleSkill::Airstrike, S::Tutorial_DefensiveWall_InBattle_2, "0", false, "0"},
        {BattleSkill::Airstrike, S::Tutorial_DefensiveWall_BattleEnded, "2", false, "2"},
        {BattleSkill::Mortar, S::Tutorial_Finished, "0", false, "0"},
        // The other skills are never lent.
        {BattleSkill::ElectricFence, S::Tutorial_DefensiveWall_Enter_2, "0", false, "0"},
        {BattleSkill::Grenade, S::Tutorial_DefensiveWall_Enter_2, "1", false, "1"},
        {BattleSkill::Repair, S::Tutorial_DefensiveWall_Enter_2, "1", false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SkillTableName(c.skill)) + " at step " +
                     std::to_string(static_cast<int>(c.state)) + ", stored " + c.stored);
        EXPECT_EQ(TutorialLendsSkill(c.skill, c.state), c.lent);
        EXPECT_EQ(SkillLevelUsed(c.skill, c.state, c.stored), c.levelUsed);
    }
}

TEST(SkillCostTexts, ALentSkillSaysItIsFreeAndOneNotBoughtKeepsItsText) {
    struct Case {
        const char* stored;
        bool lent;
        SkillCostShown shown;
    };
    // Lending changes the text only for a stored "0"; a skill with a level of its own shows a
    // price whether lent or not.
    const Case cases[] = {
        {"0", false, SkillCostShown::Unchanged},
        {"0", true, SkillCostShown::Free},
        {"1", false, SkillCostShown::Price},
        {"1", true, SkillCostShown::Price},
        {"20", true, SkillCostShown::Price},
        // Not a number: the price is looked up (and fails there with the table's error).
        {"x", false, SkillCostShown::Price},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.lent ? " lent" : ""));
        EXPECT_EQ(CostShown(c.stored, c.lent), c.shown);
    }
    struct Word {
        const char* word;
        const char* text;
    };
    // The given word is used as it is, in any language. An empty word falls back to "0G", the text
    // of a zero price, so the label is not left blank.
    for (Word w : {Word{"Free", "Free"}, Word{"무료", "무료"}, Word{"", "0G"}}) {
        EXPECT_EQ(FreeCostText(w.word), w.text) << w.word;
    }
}

}  // namespace
}  // namespace game
