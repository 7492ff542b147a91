// The battle's arithmetic on its own: generated waves, spawn radius and gap, experience and
// levels, hit chances, kills and their rewards, the wall's look of damage, the target lanes,
// airstrike rows, grenade aim points, curves.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/BarrierHealth.h"
#include "game/battle/BattleRules.h"
#include "game/battle/DetectionRules.h"
#include "game/battle/SkillRules.h"
#include "game/battle/TutorialPolicy.h"
#include "game/battle/UnitRules.h"
#include "game/battle/WallDamageRules.h"
#include "game/battle/WaveRules.h"
#include "game/presentation/Curve.h"

namespace game {
namespace {

// Tables small enough to reason about: three kinds unlocked at 1, 3 and 5.
struct SmallTables {
    ConfigTables t;
    // A ratio row is keyed by the number of unlocked kinds and holds one share for each kind,
    // joined by underscores, so "2,60_40" splits a wave of two kinds 60 to 40. The defaults suit
    // the ordinary waves. A test passes its own text to try a broken ratio row or another
    // MaxNumber.
    explicit SmallTables(const std::string& ratios = "kinds,spawnRatio\n1,100\n2,60_40\n3,50_30_20",
                         const std::string& procedural =
                             "name,value\nMaxNumber,13\nPerStageNumberIncrease,3\n"
                             "AdDisplayInterval,5\nGoldGainMultiplier,50") {
        // The row order matters here: shares are handed out in it, so with all three unlocked the
        // first row gets 50, the second 30 and the third 20. Moving a row would change the
        // expected counts.
        Read(ConfigTable::Creature,
             "name,hp,speed,damage,exp,gold,gem,displayName,difficulty,attackRange,aiType,"
             "unlockedLevel,damageIncrease,healthIncrease,growthEveryNth\n"
             "M_Zombie_01,110,1,6,4,3,0,Walker,Easy,1.6,Melee,1,0,0,0\n"
             "F_Zombie_01,85,1,5,3,3,0,Shrieker,Easy,1.6,Melee,3,0,0,0\n"
             "Larva_01,50,2,4,3,2,0,Crawler,Easy,1.2,Melee,5,0,0,0");
        Read(ConfigTable::CreatureSpawnRatio, ratios);
        Read(ConfigTable::ProceduralLevel, procedural);
    }
    // A table that fails to read is recorded as a failure and the construction goes on, so look
    // here first when a wave test fails as well.
    void Read(ConfigTable table, const std::string& text) {
        auto error = t.ReadTable(table, text, "test");
        EXPECT_FALSE(error) << "table " << static_cast<int>(table);
    }
};

// The cast turns the signed result of std::count into the unsigned type of the expected counts, so
// that the comparisons don't mix signs.
size_t CountOf(const std::vector<std::string>& list, const std::string& kind) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), kind));
}

TEST(WaveRulesTest, GeneratedWavesShareTheTargetByRatioTruncatingEachShare) {
    // Level 3 aims at 3 x 2 + 1 = 7 creatures; 60 and 40 percent of 7 are 4.2 and 2.8, cut to 4
    // and 2, so six come. Level 9 would aim at 25 and is held at 13, which gives the same wave as
    // level 5.
    struct Case {
        int level;
        int target;
        size_t walkers, shriekers, crawlers;
    };
    // Target min(13, 3 (L − 1) + 1). Level 3 unlocks the shrieker, level 5 the crawler (a kind
    // whose unlock level equals the level is in); 50/30/20 of 13 gives 6, 3 and 2 (11 in all).
    const Case cases[] = {
        {2, 4, 4, 0, 0}, {3, 7, 4, 2, 0}, {4, 10, 6, 4, 0}, {5, 13, 6, 3, 2}, {9, 13, 6, 3, 2},
    };
    SmallTables tables;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::string error;
        // The builder returns no wave when the data is broken and puts the reason in this string.
        // The assertion has to stop the test then, because the lines after it dereference the
        // wave.
        auto wave = BuildProceduralWave(tables.t, c.level, error);
        ASSERT_TRUE(wave) << error;
        EXPECT_EQ(wave->target, c.target);
        EXPECT_EQ(CountOf(wave->creatureList, "M_Zombie_01"), c.walkers);
        EXPECT_EQ(CountOf(wave->creatureList, "F_Zombie_01"), c.shriekers);
        EXPECT_EQ(CountOf(wave->creatureList, "Larva_01"), c.crawlers);
        // The list may fall short of the target, since what the cut shares lose is not handed out
        // again, but it must never exceed it.
        EXPECT_LE(wave->creatureList.size(), static_cast<size_t>(c.target));
        // Blocks of one kind, in the table's row order.
        for (size_t i = 1; i < wave->creatureList.size(); ++i) {
            // Where the kind changes at i, the new kind must not occur among the first i entries,
            // so no kind returns once its block has ended. At level 3 the one change is at i = 4,
            // after the four walkers.
            if (wave->creatureList[i] != wave->creatureList[i - 1]) {
                EXPECT_EQ(CountOf({wave->creatureList.begin(), wave->creatureList.begin() + i},
                                  wave->creatureList[i]),
                          0u);
            }
        }
    }
}

TEST(WaveRulesTest, BrokenDataIsReportedAndZeroSharesGiveAnEmptyWave) {
    // The errorPart is compared only where no wave is built; the rows that do build one leave it
    // empty.
    struct Case {
        const char* what;
        std::string ratios;
        int maxNumber;
        bool built;
        const char* errorPart;
    };
    const Case cases[] = {
        // Rows are numbered by their line: one line gives no row for two kinds.
        {"no row for two kinds", "kinds,spawnRatio\n1,100", 13, false, "no row 2"},
        {"a row of the wrong length", "kinds,spawnRatio\n1,100\n2,60_40_10", 13, false,
         "holds 3 ratios, not 2"},
        {"ratios summing to zero", "kinds,spawnRatio\n1,0\n2,0_0", 13, true, ""},
        // One creature aimed at, shared 60/40: both shares truncate to 0.
        {"shares that all truncate", "kinds,spawnRatio\n1,100\n2,60_40", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTables tables(c.ratios, "name,value\nMaxNumber," + std::to_string(c.maxNumber) +
                                         "\nPerStageNumberIncrease,3\nAdDisplayInterval,5\n"
                                         "GoldGainMultiplier,50");
        std::string error;
        // Level 3 unlocks two kinds, so the builder needs ratio row 2 with two shares in it. The
        // target is the smaller of maxNumber and 7, so a maxNumber of 1 leaves shares of 0.6 and
        // 0.4, both cut to 0.
        auto wave = BuildProceduralWave(tables.t, 3, error);
        ASSERT_EQ(wave.has_value(), c.built) << error;
        // A wave with nobody in it is still a valid result and not an error, and it still names
        // both kinds that the level unlocked.
        if (c.built) {
            EXPECT_TRUE(wave->creatureList.empty());
            EXPECT_EQ(wave->eligibleKinds.size(), 2u);
        } else {
            // Only a part of the message is looked for, so the wording around it may change
            // freely.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(WaveRulesTest, SpawnRadiusAndGap) {
    struct Case {
        int creatures;
        float radius;
        float gap;
    };
    // The radii fit 5 plus 0.15 for each creature, held at 20: 40 creatures give 5 + 6 = 11, and
    // 100 just reach the limit. The gaps spread a wave over 20 seconds, so 40 creatures come 20 /
    // 40 = 0.5 seconds apart. An empty wave has a gap of 0 in place of a division by zero.
    const Case cases[] = {{0, 5.0f, 0.0f},
                          {10, 6.5f, 2.0f},
                          {40, 11.0f, 0.5f},
                          {100, 20.0f, 0.2f},
                          {300, 20.0f, 20.0f / 300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatures);
        EXPECT_FLOAT_EQ(SpawnRadius(c.creatures), c.radius);
        EXPECT_FLOAT_EQ(SpawnGap(static_cast<size_t>(c.creatures)), c.gap);
        EXPECT_TRUE(std::isfinite(SpawnGap(static_cast<size_t>(c.creatures))));
    }
    // 40 creatures: the last one comes 19.5 seconds after the first.
    EXPECT_FLOAT_EQ(SpawnGap(40) * 39, 19.5f);
    // The arguments are the maximum, the increase per level and the level. Level 2 gives 3 x 1 + 1
    // = 4, and level 101 gives 301, held at 300. At level 1,000,000,000 the product is near 3
    // billion, more than a 32-bit int holds, so the limit must work without the sum wrapping to a
    // negative target.
    EXPECT_EQ(ProceduralTarget(300, 3, 2), 4);
    EXPECT_EQ(ProceduralTarget(300, 3, 101), 300);
    EXPECT_EQ(ProceduralTarget(300, 3, 1'000'000'000), 300);
}

// Ask for at most 5 rows, as the threshold list has no more. The rows are keyed by the level as
// text, "1" upwards, and row i holds the total needed to leave level i.
OrderedTable<UnitLevelRow> Levels(int rows) {
    OrderedTable<UnitLevelRow> t;
    // Thresholds 40, 150, 320, ... as running totals.
    const int thresholds[] = {40, 150, 320, 560, 850};
    for (int i = 1; i <= rows; ++i) {
        UnitLevelRow row;
        row.nextLevelExp = thresholds[i - 1];
        row.speed = 1.0f;
        t.Add(std::to_string(i), row);
    }
    return t;
}

TEST(UnitRulesTest, ExperienceIsARunningTotalAgainstTotalThresholds) {
    struct Case {
        const char* what;
        int level, threshold, exp, gained;
        int newLevel, newThreshold, newExp;
        bool levelUp;
    };
    // Levelling up does not take the threshold off the experience. From 0, a gain of 160 passes 40
    // and then 150, and stops at level 3 because 160 is below 320. With 900 in the last row the
    // threshold of 850 is passed too, but there is no row 6, so level and threshold stay while the
    // experience is kept.
    const Case cases[] = {
        {"short of the threshold", 1, 40, 0, 39, 1, 40, 39, false},
        {"exactly the threshold", 1, 40, 30, 10, 2, 150, 40, true},
        {"two levels at once", 1, 40, 0, 160, 3, 320, 160, true},
        {"past the last row", 5, 850, 840, 500, 5, 850, 1340, false},
        {"into the last row", 4, 560, 500, 400, 5, 850, 900, true},
    };
    auto table = Levels(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExperienceResult r = ApplyExperience(table, c.level, c.threshold, c.exp, c.gained);
        EXPECT_EQ(r.level, c.newLevel);
        EXPECT_EQ(r.nextLevelExp, c.newThreshold);
        EXPECT_EQ(r.exp, c.newExp);
        EXPECT_EQ(r.isLevelUp, c.levelUp);
    }
}

// Running through all the draws from 0 to 99 makes the number of hits equal the chance in percent:
// 60 + 15 gives 75 hits.
TEST(UnitRulesTest, AShotHitsBelowTheSummedAccuracy) {
    int hits = 0;
    for (int drawn = 0; drawn < 100; ++drawn)
        hits += ShotHits(drawn, 60, 15) ? 1 : 0;
    EXPECT_EQ(hits, 75);
    // The draw must be strictly below the sum: 74 is the last hit and 75 the first miss. With a
    // sum of 0 even the lowest draw, 0, misses.
    EXPECT_TRUE(ShotHits(74, 60, 15));
    EXPECT_FALSE(ShotHits(75, 60, 15));
    EXPECT_TRUE(ShotHits(99, 90, 10));  // a sum of 100 always hits
    EXPECT_FALSE(ShotHits(0, -5, 5));   // 0 or less never does
}

TEST(BattleRulesTest, OnlyTheHitThatKillsCreditsTheKill) {
    struct Case {
        const char* what;
        int hpBefore, hpAfter, exp;
        bool killed;
        int credited;
    };
    // A kill needs hit points above 0 before the hit and 0 or less after it. Several hits can land
    // on one body, and without the first condition each of them would credit its experience again.
    // The creature worth nothing shows that killed can't be worked out from the credited
    // experience.
    const Case cases[] = {
        {"a hit that leaves it standing", 50, 42, 4, false, 0},
        {"a hit that takes it to exactly 0", 8, 0, 4, true, 4},
        {"a hit that takes it below 0", 3, -5, 4, true, 4},
        {"a delayed hit on a body at 0", 0, -8, 4, false, 0},
        {"a delayed hit on a body below 0", -5, -13, 4, false, 0},
        {"a kill of a creature worth nothing", 1, -7, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitOutcome o = OutcomeOfHit(c.hpBefore, c.hpAfter, c.exp);
        EXPECT_EQ(o.killed, c.killed);
        EXPECT_EQ(o.exp, c.credited);
    }
}

TEST(BattleRulesTest, ADeathPaysAndShowsGoldOnlyWhereTheWavePaysIt) {
    struct Case {
        const char* what;
        int gold;
        bool wavePaysGold;
        int paid;
        bool shown;
    };
    const Case cases[] = {
        {"a walker in a wave", 3, true, 3, true},
        {"a walker in the tutorial's battle", 3, false, 0, false},
        {"a creature worth no gold", 0, true, 0, false},
        {"a table value below 0", -2, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The amount shown is judged from what was paid, not from the table's value, so a creature
        // worth 3 shows nothing in a wave that pays no gold. A value below 0 pays 0, so a kill
        // can't take gold away.
        const int paid = KillGold(c.gold, c.wavePaysGold);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(ShowsKillGold(paid), c.shown);
    }
}

TEST(BattleRulesTest, ALostWaveNamesItsCauseAndAStandstillEndsIt) {
    struct Case {
        WaveLoss loss;
        const char* key;
    };
    for (Case c : {Case{WaveLoss::WallFallen, "Defeat"}, Case{WaveLoss::GivenUp, "DefeatGivenUp"},
                   Case{WaveLoss::Stalled, "DefeatStalled"}}) {
        EXPECT_EQ(LossTextKey(c.loss), c.key);
    }
    EXPECT_FALSE(WaveStalled(0.0f));
    EXPECT_FALSE(WaveStalled(stalemateSeconds - 0.01f));
    // The limit itself already counts as a standstill. The walk checked below takes (70 - 17.2) /
    // 0.625 = 84.48 seconds, so stalemateSeconds has to stay above that, or a wave could be lost
    // while its slowest creature is still on its way.
    EXPECT_TRUE(WaveStalled(stalemateSeconds));
    // The slowest creature, from the far end of the spawn ground (z = 70), at 0.625 units a second,
    // comes into the flame-thrower's reach (18 from the lanes' start) well before a standstill.
    EXPECT_FALSE(WaveStalled((70.0f - (18.0f - 0.8f)) / 0.625f));
}

TEST(TutorialPolicyTest, EachStepAllowsWhatTheGuidedBattleNeeds) {
    using T = TutorialState;
    constexpr auto none = std::nullopt;
    struct Case {
        T step;
        bool wallTakesDamage, killsPayGold, lentRow, lendsToNewBar, locksTopBar, greets;
        // An empty value means that the event leaves the tutorial at its current step.
        std::optional<T> onEntering, onWaveStart, onWaveEnd;
    };
    // Three moves come from the policy: entering DefensiveWall_Enter leads to Enter_2, a wave
    // started in Enter_2_2 leads to InBattle_1, and a wave ended in InBattle_2 leads to
    // BattleEnded. Both battle steps pay no gold, but only the second spares the wall and uses the
    // lent skill row.
    const Case cases[] = {
        {T::Tutorial_Welcome, true, true, false, false, false, false, none, none, none},
        {T::Tutorial_Welcome_Show_DefensiveWall, true, true, false, false, false, false, none, none,
         none},
        {T::Tutorial_DefensiveWall_Enter, true, true, false, false, true, false,
         T::Tutorial_DefensiveWall_Enter_2, none, none},
        {T::Tutorial_DefensiveWall_Enter_2, true, true, false, true, false, false, none, none,
         none},
        {T::Tutorial_DefensiveWall_Enter_2_2, true, true, false, false, false, false, none,
         T::Tutorial_DefensiveWall_InBattle_1, none},
        {T::Tutorial_DefensiveWall_InBattle_1, true, false, false, false, false, false, none, none,
         none},
        {T::Tutorial_DefensiveWall_InBattle_2, false, false, true, false, false, false, none, none,
         T::Tutorial_DefensiveWall_BattleEnded},
        {T::Tutorial_DefensiveWall_BattleEnded, true, true, false, false, false, false, none, none,
         none},
        {T::Tutorial_ResourceManagementExplain, true, true, false, false, false, false, none, none,
         none},
        {T::None, true, true, false, false, false, false, none, none, none},
        {T::Tutorial_Finished, true, true, false, false, false, true, none, none, none},
    };
    // The number of rows must match the number of enum values, so a step added to the enum fails
    // here until it gets its own row.
    ASSERT_EQ(std::size(cases), engine::EnumCount<TutorialState>()) << "a step without a case";
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.step));
        // The policy is built from the step alone, so every answer can be checked without a scene
        // or a battle.
        const TutorialPolicy p(c.step);
        EXPECT_EQ(p.WallTakesDamage(), c.wallTakesDamage);
        EXPECT_EQ(p.KillsPayGold(), c.killsPayGold);
        EXPECT_EQ(p.SkillsUseLentRow(), c.lentRow);
        EXPECT_EQ(p.LendsSkillsToNewSkillBar(), c.lendsToNewBar);
        EXPECT_EQ(p.LocksTopBarOnEntering(), c.locksTopBar);
        EXPECT_EQ(p.GreetsOnEntering(), c.greets);
        EXPECT_EQ(p.StepOnEntering(), c.onEntering);
        EXPECT_EQ(p.StepOnWaveStart(), c.onWaveStart);
        EXPECT_EQ(p.StepOnWaveEnd(), c.onWaveEnd);
    }
}

TEST(BarrierHealthTest, BlowsRepairsAndTheFall) {
    BarrierHealth wall;
    int changes = 0;
    // The counter is captured by reference, so it has to outlive every call on the wall that may
    // announce a change.
    wall.changedEvent.Subscribe(&changes, [&changes] { ++changes; });
    wall.Rebuild(200);
    EXPECT_EQ(wall.Current(), 200);
    EXPECT_EQ(wall.Max(), 200);
    struct Case {
        const char* what;
        int32_t before, blow;
        bool takesDamage;
        int32_t after;
        bool fell;
    };
    // A fall is reported only by the blow that takes the wall from above 0 to 0 or less. The hit
    // points are not held at 0, so 5 - 90 leaves -85. A wall already down ignores further blows
    // and reports no second fall.
    const Case blows[] = {
        {"a blow", 200, 6, true, 194, false},
        {"a blow the tutorial spares", 194, 6, false, 194, false},
        {"down to exactly 0", 6, 6, true, 0, true},
        {"past 0", 5, 90, true, -85, true},
        {"on a fallen wall", 0, 6, true, 0, false},
    };
    for (const Case& c : blows) {
        SCOPED_TRACE(c.what);
        // Setting the hit points first makes each row independent of the one before it, whose blow
        // may have brought the wall down.
        wall.Set(c.before, 200);
        EXPECT_EQ(wall.Strike(c.blow, c.takesDamage), c.fell);
        EXPECT_EQ(wall.Current(), c.after);
    }
    struct Repair {
        int32_t before, amount, after;
    };
    // 190 + 25 would be 215 and is held at the maximum of 200.
    for (Repair r : {Repair{190, 25, 200}, Repair{50, 25, 75}, Repair{200, 10, 200}}) {
        wall.Set(r.before, 200);
        wall.Repair(r.amount);
        EXPECT_EQ(wall.Current(), r.after) << r.before;
    }
    // The earlier steps may have raised the counter, so it starts again from 0. The last repair
    // row left the wall full at 200, which the next call relies on.
    changes = 0;
    wall.Repair(10);  // already full: nothing changed, nobody told
    EXPECT_EQ(changes, 0);
    wall.Strike(1, true);
    EXPECT_EQ(changes, 1);
}

TEST(WallDamageRulesTest, TheWallDarkensFlashesAndShedsMoreTheMoreItIsBroken) {
    struct Case {
        int32_t current, max;
        int32_t stage;
        float splinterEvery;  // 0: none
    };
    // The limits are three quarters, a half and a quarter, and a wall exactly on one still has the
    // milder stage: 750 of 1000 is stage 0 and 749 is stage 1. The 3 of 4 row checks that the
    // share isn't lost to whole-number division. A maximum of 0 counts as undamaged, and hit
    // points below 0 stay at the worst stage.
    const Case cases[] = {
        {1000, 1000, 0, 0.0f}, {750, 1000, 0, 0.0f}, {749, 1000, 1, 1.6f},  {500, 1000, 1, 1.6f},
        {499, 1000, 2, 0.8f},  {250, 1000, 2, 0.8f}, {249, 1000, 3, 0.35f}, {0, 1000, 3, 0.35f},
        {-40, 1000, 3, 0.35f}, {3, 4, 0, 0.0f},      {0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.max));
        EXPECT_EQ(WallDamageStage(c.current, c.max), c.stage);
        EXPECT_FLOAT_EQ(WallSparkInterval(c.stage), c.splinterEvery);
        EXPECT_EQ(WallBurns(c.stage), c.stage == 3);
    }
    // The flash: whole at the blow, gone after its time, none before any blow.
    EXPECT_FLOAT_EQ(WallFlashLeft(0.0f), 1.0f);
    // The flash fades in a straight line, so half of its time leaves half of its strength.
    EXPECT_NEAR(WallFlashLeft(wallFlashSeconds / 2), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(WallFlashLeft(wallFlashSeconds), 0.0f);
    // A negative time stands for a wall that hasn't been struck yet.
    EXPECT_FLOAT_EQ(WallFlashLeft(-1.0f), 0.0f);
    // The colour: white when whole and still; every hit point lost makes it redder (the red up,
    // the green and blue down), so the damage reads on the wall's dark wood; above white in a
    // flash; no redder than at 0 however far below the wall went.
    EXPECT_EQ(WallTint(1000, 1000, 0.0f), glm::vec4(1.0f));
    glm::vec4 previous = WallTint(1000, 1000, 0.0f);
    // The tint must change at every step and not just with the stage: 1000, 900 and 750 all belong
    // to stage 0, yet each has to be redder than the one before.
    for (int32_t current : {900, 750, 600, 500, 250, 100, 0}) {
        SCOPED_TRACE(current);
        const glm::vec4 tint = WallTint(current, 1000, 0.0f);
        EXPECT_GT(tint.r, previous.r);
        EXPECT_LT(tint.g, previous.g);
        EXPECT_LT(tint.b, previous.b);
        EXPECT_FLOAT_EQ(tint.a, 1.0f);
        previous = tint;
    }
    // A quarter of the hit points lost already shows: red at least half again over green.
    const glm::vec4 quarter = WallTint(750, 1000, 0.0f);
    EXPECT_GT(quarter.r, 1.5f * quarter.g);
    EXPECT_EQ(WallTint(-500, 1000, 0.0f), WallTint(0, 1000, 0.0f));
    // Hit points above the maximum look the same as a whole wall.
    EXPECT_EQ(WallTint(1500, 1000, 0.0f), glm::vec4(1.0f));
    EXPECT_GT(WallTint(1000, 1000, 1.0f).r, 1.0f);
    EXPECT_GT(WallTint(100, 1000, 0.5f).g, WallTint(100, 1000, 0.0f).g);
}

TEST(DetectionRulesTest, LanesRunEvenlyAcrossTheField) {
    // Two steps of 0.5 fit on each side of the centre, giving -1, -0.5, 0, 0.5 and 1. A half width
    // of 1.2 has no room for a third step, so the count stays at 5.
    const std::vector<float> lanes = LaneOffsets(1.0f, 0.5f);
    ASSERT_EQ(lanes.size(), 5u);
    EXPECT_FLOAT_EQ(lanes.front(), -1.0f);
    EXPECT_FLOAT_EQ(lanes[2], 0.0f);
    EXPECT_FLOAT_EQ(lanes.back(), 1.0f);
    EXPECT_EQ(LaneOffsets(1.2f, 0.5f).size(), 5u) << "no lane past the half width";
    // A spacing of 0 could never cross the field, so it gives no lanes. A half width of 0 still
    // leaves the centre lane.
    EXPECT_TRUE(LaneOffsets(10.0f, 0.0f).empty());
    EXPECT_EQ(LaneOffsets(0.0f, 0.5f).size(), 1u);
}

TEST(SkillRulesTest, AirstrikeBombsRunFromTheNearEdgeToTheFarEdge) {
    struct Case {
        int n;
        std::vector<float> z;
        float gap;
    };
    // The drops divide the 29 units from z = 3 to z = 32 into n - 1 steps: five bombs fall 29 / 4
    // = 7.25 apart. One bomb would make that a division by zero, hence its own rule, (3 + 32) / 2
    // = 17.5. The gaps fit 2 seconds shared by the bombs, 2 / 5 = 0.4.
    const Case cases[] = {
        {5, {3.0f, 10.25f, 17.5f, 24.75f, 32.0f}, 0.4f},
        {2, {3.0f, 32.0f}, 1.0f},
        {1, {17.5f}, 2.0f},  // one bomb falls at the middle of the range
        {0, {}, 0.0f},       // none falls
        {-3, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_FLOAT_EQ(AirstrikeGap(c.n), c.gap);
        for (int i = 0; i < std::max(c.n, 0); ++i) {
            auto z = AirstrikeDropZ(i, c.n);
            ASSERT_TRUE(z);
            EXPECT_TRUE(std::isfinite(*z));
            EXPECT_FLOAT_EQ(*z, c.z[static_cast<size_t>(i)]);
        }
        // The index just past the last bomb has no drop point. For a count of 0 or less that is
        // index 0, so no bomb falls at all.
        EXPECT_FALSE(AirstrikeDropZ(std::max(c.n, 0), c.n));
    }
}

TEST(SkillRulesTest, GrenadesAimAtTheTargetOrTheEndOfTheirRange) {
    struct Case {
        const char* what;
        std::optional<glm::vec3> target;
        glm::vec3 aim;
    };
    const glm::vec3 from(0.0f, 0.0f, -2.0f);
    // The throw starts at z = -2 with a range of 18, so its far end straight ahead is z = 16. The
    // first target is about 10.4 away and is aimed at directly. The second is 50 away, so the aim
    // point is pulled back along the line to it until it is 18 from the start.
    const Case cases[] = {
        {"within range", glm::vec3(3, 0, 8), glm::vec3(3, 0, 8)},
        {"beyond range", glm::vec3(0, 0, 48), glm::vec3(0, 0, 16)},
        {"no target", std::nullopt, glm::vec3(0, 0, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec3 aim = GrenadeAimPoint(from, c.target, 18.0f);
        EXPECT_NEAR(glm::distance(aim, c.aim), 0.0f, 1e-4f);
    }
    // With true, level "0" is looked up in row 20; with false the level given is used as it is.
    EXPECT_EQ(SkillTableLevel("0", true), "20");
    EXPECT_EQ(SkillTableLevel("3", false), "3");
}

TEST(CurveTest, KeysAreHeldOutsideAndFollowedBetween) {
    Curve linear = Curve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}});
    Curve arc;
    arc.keys = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}};
    struct Case {
        const Curve* curve;
        float t, value;
    };
    // Before the first key and after the last one the curve keeps that key's value, so the line
    // gives 0 at -1 and 2 at 2. Between them a quarter of the way gives 0.5.
    const Case cases[] = {{&linear, -1.0f, 0.0f}, {&linear, 0.25f, 0.5f}, {&linear, 2.0f, 2.0f},
                          {&arc, 0.0f, 1.0f},     {&arc, 0.5f, 2.0f},     {&arc, 1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << c.t;
    // The smooth arc passes above both straight lines between its keys.
    EXPECT_GT(arc.Evaluate(0.25f), 1.5f);
    // A curve without keys gives 0 and must not read a first or last key.
    EXPECT_EQ(Curve{}.Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(PingPong(0.25f, 1.0f), 0.25f);
    // The value runs up to the length and back down, repeating after twice the length: 1.5 is half
    // way back, 2 - 1.5 = 0.5, and 2.25 is 0.25 into the next round.
    EXPECT_FLOAT_EQ(PingPong(1.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PingPong(2.25f, 1.0f), 0.25f);
}

}  // namespace
}  // namespace game
