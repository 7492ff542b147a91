/*
 * Runs whole workplaces against a save in memory, with the time handed in as a number so that no
 * real clock matters. Open comes first in every test: it reads the workers, counter and amounts
 * and settles the time away. Ticks, counter steps, taps, sales, upgrades and hires then work on
 * the live amounts and the save together. The tests compare both sides and count the commits,
 * because a change that belongs together must reach the save in one write.
 */
#include "game/settlement/Production.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/LocalClock.h"
#include "tests/settlement/MemoryLedger.h"

namespace game {
namespace {

using test::MemoryLedger;

// Three loots, the third unlocked at 3 m (3000 in the counter), and three storage levels.
WorkplaceTables SmallTables() {
    WorkplaceTables t;
    t.loots = {{"Stone", 0.7f, 0, 2}, {"CoalOre", 0.3f, 0, 12}, {"IronOre", 0.5f, 3, 5}};
    t.storage = {{250, 0, 0}, {500, 600, 1}, {900, 1500, 2}};
    t.gemGainChance = 0.03f;
    t.workerPrice_gold = 300;
    // With no gem price a hire depends on gold and a free resident alone.
    t.workerPrice_gem = 0;
    return t;
}

double At(const char* text) {
    // The result of Parse is used without a check, so the text must be a full and valid date and
    // time.
    return static_cast<double>(*engine::LocalClock::Parse(text));
}

struct MineFixture : ::testing::Test {
    MemoryLedger save;
    // The constructor is given no ledger, so the save's values come in with Open.
    Production mine{MineKind(), SmallTables()};

    // Replaces the whole map, so a loop can call it again for a clean save. It resets neither the
    // commit count nor the mine, which is why several loops build a fresh Production.
    void SetUp() override {
        save.values = {{"WorkerNumber", "3"}, {"Depth", "0"},        {"LastExitTime", "0"},
                       {"Stone", "0"},        {"CoalOre", "0"},      {"IronOre", "0"},
                       {"GoldCoin", "1000"},  {"Gem", "2"},          {"Grain", "0"},
                       {"Population", "5"},   {"MaxPopulation", "8"}};
        for (const char* loot : {"Stone", "CoalOre", "IronOre"}) {
            save.values[StorageLevelKey(loot)] = "1";
        }
    }
    std::string Saved(const char* key) { return save.values.at(key); }
};

TEST_F(MineFixture, FirstEntryGainsNothingAndTrimsAboveCapacity) {
    save.values["Stone"] = "400";
    save.values["IronOre"] = "900";  // not unlocked yet: left as it is
    // A last exit of 0 means no time away, so the one change is the trim of stone from 400 to the
    // 250 of storage level 1. It reaches both the save and the live amount.
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    EXPECT_EQ(mine.timePassed, 0u);
    EXPECT_EQ(Saved("Stone"), "250");
    EXPECT_EQ(Saved("Depth"), "0");
    EXPECT_EQ(Saved("IronOre"), "900");
    EXPECT_EQ(mine.localLootAmount.at("Stone"), 250);
}

TEST_F(MineFixture, SixtyTwoSecondsAwayWithThreeWorkers) {
    save.values["LastExitTime"] = "2026-05-01 12:00:00";
    save.values["Depth"] = "2990";  // 3 m is reached while away; iron waits for a tick
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:01:02")));
    EXPECT_EQ(mine.timePassed, 12u);
    // 62 seconds are 12 whole periods, and 12 x 3 workers take the depth from 2990 to 3026. That
    // passes 3000, but the loots were chosen by the depth before the absence, so iron gets nothing
    // yet.
    EXPECT_EQ(Saved("Depth"), "3026");
    int gained = std::stoi(Saved("Stone")) + std::stoi(Saved("CoalOre"));
    EXPECT_LE(gained, 180);
    // 0.7 x 180 looks like 126, but the float 0.7f lies slightly below 0.7, so the exact product
    // is just short of 126 and is rounded down to 125. Rounding that product to float first would
    // give 126.
    EXPECT_EQ(Saved("Stone"), "125");   // floor(0.7 x 12 x 3 x 5)
    EXPECT_EQ(Saved("CoalOre"), "54");  // floor(0.3 x 12 x 3 x 5)
    EXPECT_EQ(Saved("IronOre"), "0");
    // The first tick reads the deeper counter and produces iron too.
    mine.Tick(save, At("2026-05-01 12:01:02"), [](size_t, int32_t) {});
    EXPECT_GT(mine.localLootAmount.at("IronOre"), 0);
}

TEST_F(MineFixture, TimeAwayFaults) {
    struct Case {
        const char* name;
        const char* lastExit;
        const char* now;
    };
    const Case cases[] = {
        {"clock set back an hour", "2026-05-01 12:00:00", "2026-05-01 11:00:00"},
        {"unreadable last exit", "12 o'clock", "2026-05-01 11:00:00"},
    };
    for (const Case& c : cases) {
        // Starts each case from the same save; the fresh Production below carries over no live
        // amounts either.
        SetUp();
        save.values["LastExitTime"] = c.lastExit;
        save.values["Depth"] = "777";
        save.values["Stone"] = "40";
        Production fresh(MineKind(), SmallTables());
        ASSERT_TRUE(fresh.Open(save, At(c.now))) << c.name;
        // A negative or unknown time away counts as zero periods, so the depth and the stock stay
        // as saved and the mine still opens.
        EXPECT_EQ(fresh.timePassed, 0u) << c.name;
        EXPECT_EQ(Saved("Depth"), "777") << c.name;
        EXPECT_EQ(Saved("Stone"), "40") << c.name;
        // The workplace still runs: a tick records the time again.
        fresh.Tick(save, At(c.now), [](size_t, int32_t) {});
        EXPECT_EQ(Saved("LastExitTime"), engine::LocalClock::Format(At(c.now))) << c.name;
    }
}

TEST_F(MineFixture, ThirtyDaysAwayStopsAtCapacity) {
    save.values["LastExitTime"] = "2026-04-01 12:00:00";
    save.values["WorkerNumber"] = "100";
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    EXPECT_EQ(mine.timePassed, 518400u);
    // Storage does not limit the depth, which takes in all 518400 x 100 steps while the loots stop
    // at 250.
    EXPECT_EQ(Saved("Depth"), std::to_string(518400ull * 100));
    EXPECT_EQ(Saved("Stone"), "250");
    EXPECT_EQ(Saved("CoalOre"), "250");
}

TEST_F(MineFixture, NegativeWorkersProduceNothing) {
    save.values["WorkerNumber"] = "-5";
    save.values["LastExitTime"] = "2026-05-01 12:00:00";
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 13:00:00")));
    // An hour away, a counter step and a tick are three separate ways to produce, and a count of
    // -5 must lower nothing in any of them.
    mine.CounterStep(save);
    mine.Tick(save, At("2026-05-01 13:00:00"), [](size_t, int32_t) {});
    EXPECT_EQ(Saved("Depth"), "0");
    EXPECT_EQ(Saved("Stone"), "0");
}

TEST_F(MineFixture, UnreadableWorkersOrCounterKeepTheMineClosed) {
    for (const char* key : {"WorkerNumber", "Depth"}) {
        SetUp();
        save.values[key] = "lots";
        Production fresh(MineKind(), SmallTables());
        EXPECT_FALSE(fresh.Open(save, At("2026-05-01 12:00:00"))) << key;
        // SetUp does not reset the count, so 0 on the second pass shows that neither refused Open
        // wrote to the save.
        EXPECT_EQ(save.commits, 0) << key;
    }
}

TEST_F(MineFixture, ATickWritesTheTimeAndEveryAmountInOneCommit) {
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    std::vector<std::pair<size_t, int32_t>> shown;
    int before = save.commits;
    mine.Tick(save, At("2026-05-01 12:00:05"),
              [&](size_t i, int32_t amount) { shown.emplace_back(i, amount); });
    EXPECT_EQ(save.commits, before + 1);
    EXPECT_EQ(Saved("LastExitTime"), "2026-05-01 12:00:05");
    EXPECT_EQ(Saved("Stone"), "10");  // floor(0.7 x 3 x 5)
    EXPECT_EQ(Saved("CoalOre"), "4");
    // Iron is still locked, so the callback is called for two loots, with the loot's position in
    // the table and its amount. Coal gets 4 from 0.3 x 3 x 5 = 4.5.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(size_t{0}, 10));
    EXPECT_EQ(shown[1], std::make_pair(size_t{1}, 4));
}

TEST_F(MineFixture, SellingPaysAndEmptiesInOneCommit) {
    save.values["CoalOre"] = "37";
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    int before = save.commits;
    // The sale takes the loot's position in the table: 37 coal at 12 each add 444 to the 1000
    // gold.
    EXPECT_EQ(mine.Sell(save, 1), PayResult::Done);
    EXPECT_EQ(save.commits, before + 1);
    EXPECT_EQ(Saved("GoldCoin"), "1444");
    EXPECT_EQ(Saved("CoalOre"), "0");
    EXPECT_EQ(mine.localLootAmount.at("CoalOre"), 0);
}

TEST_F(MineFixture, ASaleOnAnUnreadableBalanceKeepsTheLoot) {
    for (const char* gold : {"a lot", "-5"}) {
        SetUp();
        save.values["CoalOre"] = "37";
        Production fresh(MineKind(), SmallTables());
        ASSERT_TRUE(fresh.Open(save, At("2026-05-01 12:00:00")));
        // Spoiled after Open, so that the sale itself meets the bad balance. A negative amount is
        // refused in the same way as text.
        save.values["GoldCoin"] = gold;
        EXPECT_EQ(fresh.Sell(save, 1), PayResult::Unreadable) << gold;
        EXPECT_EQ(Saved("CoalOre"), "37") << gold;
        EXPECT_EQ(fresh.localLootAmount.at("CoalOre"), 37) << gold;
    }
}

TEST_F(MineFixture, ASaleIsCappedAtTheLargestBalance) {
    save.values["GoldCoin"] = "2147483000";
    save.values["CoalOre"] = "100";
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    // 100 x 12 = 1200 would bring the gold to 2147484200. The balance stops at the 32-bit maximum,
    // the sale still counts as done, and the 553 above it are lost.
    EXPECT_EQ(mine.Sell(save, 1), PayResult::Done);
    EXPECT_EQ(Saved("GoldCoin"), "2147483647");
}

TEST_F(MineFixture, StorageUpgrades) {
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    // Short of gems: nothing changes.
    save.values["Gem"] = "0";
    // The 1000 gold would cover the 600, but the single gem is missing, so neither balance is
    // touched.
    EXPECT_EQ(mine.BuyStorage(save, 0), PayResult::Short);
    EXPECT_EQ(Saved("Stone_StorageLevel"), "1");
    EXPECT_EQ(Saved("GoldCoin"), "1000");
    // Exactly the price: both balances end at 0, the level and the capacity rise together.
    save.values["GoldCoin"] = "600";
    save.values["Gem"] = "1";
    int before = save.commits;
    EXPECT_EQ(mine.BuyStorage(save, 0), PayResult::Done);
    EXPECT_EQ(save.commits, before + 1);
    EXPECT_EQ(Saved("Stone_StorageLevel"), "2");
    EXPECT_EQ(Saved("GoldCoin"), "0");
    EXPECT_EQ(Saved("Gem"), "0");
    EXPECT_EQ(mine.localStorageMax.at("Stone"), 500);
    // The last level offers nothing more, and a level past the table is held to it.
    save.values["Stone_StorageLevel"] = "9";
    // The level was changed in the save alone, so the capacity has to be read again. Level 9 uses
    // the third and last row, 900.
    mine.RefreshStorage(save, 0);
    EXPECT_EQ(mine.localStorageMax.at("Stone"), 900);
    save.values["GoldCoin"] = "100000";
    // No result at all means that nothing was for sale, which differs from a refused payment. The
    // stored 9 is left as it is.
    EXPECT_EQ(mine.BuyStorage(save, 0), std::nullopt);
    EXPECT_EQ(Saved("Stone_StorageLevel"), "9");
    EXPECT_EQ(Saved("GoldCoin"), "100000");
}

// Hands out `numbers` in order, one per roll, and counts the rolls.
struct Draws {
    std::vector<float> numbers;
    size_t taken = 0;
    std::function<float()> Next() {
        // The function keeps a pointer to this object, which therefore has to outlive it. Once the
        // list is used up it gives 0.99, too high for a gem at a chance of 0.03, and does not
        // count the roll.
        return [this] { return taken < numbers.size() ? numbers[taken++] : 0.99f; };
    }
};

TEST_F(MineFixture, ATapRollsForAGemAndOnlyWithoutOneForALoot) {
    struct Case {
        const char* name;
        const char* gem;  // the stored gems before the tap
        std::vector<float> numbers;
        Production::TapResult::Kind kind;
        const char* key;
        size_t index;
        int32_t amount;
        size_t rolls;
        const char* gemAfter;
    };
    using Kind = Production::TapResult::Kind;
    // The first number is held against the gem chance of 0.03, the second against the loots. A
    // found gem ends the tap after one roll, and a refused one leads on to the second number.
    const Case cases[] = {
        {"a gem within the chance", "2", {0.01f, 0.5f}, Kind::Gem, "Gem", 0, 0, 1, "3"},
        {"stone below its chance", "2", {0.5f, 0.1f}, Kind::Loot, "Stone", 0, 1, 2, "2"},
        {"coal above the stone's share", "2", {0.5f, 0.9f}, Kind::Loot, "CoalOre", 1, 1, 2, "2"},
        // A gem the save cannot take is not found; the tap goes on to the loot.
        {"a gem the save refuses", "lots", {0.01f, 0.9f}, Kind::Loot, "CoalOre", 1, 1, 2, "lots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        save.values["Gem"] = c.gem;
        // Opening the same mine again reloads the live amounts from the save. Coal is found in two
        // cases and must be 1 both times, not 2.
        ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
        Draws draws{c.numbers};
        Production::TapResult found = mine.Tap(save, draws.Next());
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.key, c.key);
        EXPECT_EQ(found.index, c.index);
        EXPECT_EQ(found.amount, c.amount);
        EXPECT_EQ(draws.taken, c.rolls);
        EXPECT_EQ(Saved("Gem"), c.gemAfter);
        EXPECT_EQ(Saved("CoalOre"), "0") << "a tap changes the live amount only";
    }
    // At capacity a tap changes nothing.
    save.values["Stone"] = "250";
    mine.Open(save, At("2026-05-01 12:00:00"));
    Draws draws{{0.5f, 0.1f}};
    // 0.5 misses the gem and 0.1 picks stone, which is already at 250 and stays there.
    EXPECT_EQ(mine.Tap(save, draws.Next()).amount, 250);
}

TEST_F(MineFixture, HiringChecksResourcesThenResidentsAndCommitsOnce) {
    ASSERT_TRUE(mine.Open(save, At("2026-05-01 12:00:00")));
    save.values["Population"] = "8";
    save.values["GoldCoin"] = "10";
    // Both the gold and the residents fall short here, and the gold is reported.
    EXPECT_EQ(mine.Hire(save), PayResult::Short) << "short of gold and of residents";
    save.values["GoldCoin"] = "300";
    // With exactly the price in hand the full population decides, and the 300 gold stay.
    EXPECT_EQ(mine.Hire(save), PayResult::NoRoom);
    EXPECT_EQ(Saved("WorkerNumber"), "3");
    EXPECT_EQ(Saved("GoldCoin"), "300");
    EXPECT_EQ(mine.workerNumber, 3);
    save.values["Population"] = "7";
    int before = save.commits;
    // One free place and the exact price are enough. Gold, population and workers change in one
    // commit, and the live worker number follows.
    EXPECT_EQ(mine.Hire(save), PayResult::Done);
    EXPECT_EQ(save.commits, before + 1);
    EXPECT_EQ(Saved("GoldCoin"), "0");
    EXPECT_EQ(Saved("Population"), "8");
    EXPECT_EQ(Saved("WorkerNumber"), "4");
    EXPECT_EQ(mine.workerNumber, 4);
}

// The farm is the same production with its own keys: experience instead of depth, grain for its
// sales, and its own last exit time.
TEST(FarmProduction, RunsOnItsOwnKeys) {
    MemoryLedger save;
    // The mine's keys are here with other values: its last exit is years old and its depth is 0. A
    // farm reading the wrong key would show in the time passed or in the depth.
    save.values = {{"FarmerNumber", "3"},
                   {"Exp", "0"},
                   {"LastExitTime_Farm", "2026-05-01 12:00:00"},
                   {"LastExitTime", "2020-01-01 00:00:00"},
                   {"Stone", "40"},
                   {"CoalOre", "0"},
                   {"IronOre", "0"},
                   {"GoldCoin", "5"},
                   {"Grain", "0"},
                   {"Depth", "0"}};
    for (const char* loot : {"Stone", "CoalOre", "IronOre"}) {
        save.values[StorageLevelKey(loot)] = "1";
    }
    Production farm(FarmKind(), SmallTables());
    ASSERT_TRUE(farm.Open(save, At("2026-05-01 12:01:02")));
    EXPECT_EQ(farm.timePassed, 12u);
    // 12 periods x 3 farmers give 36, and the counter step below adds one more period's 3.
    EXPECT_EQ(save.values.at("Exp"), "36");
    EXPECT_EQ(save.values.at("Depth"), "0");
    farm.CounterStep(save);
    EXPECT_EQ(save.values.at("Exp"), "39");
    EXPECT_EQ(farm.Sell(save, 0), PayResult::Done);
    // The 125 stone gained while away join the 40 already stored, still under the 250 of level 1,
    // and sell at 2 each for 330 grain. The gold stays at 5.
    EXPECT_EQ(save.values.at("Grain"), std::to_string((40 + 125) * 2));
    EXPECT_EQ(save.values.at("GoldCoin"), "5");
}

}  // namespace
}  // namespace game
