// The purse: a command is checked against the stored balances and applied in one commit, or
// refused with its reason and nothing written.
#include <gtest/gtest.h>

#include <cerrno>

#include <map>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"

namespace {

using game::PurseRefusal;

// Shared world for the purse tests: each test starts from the same stored balances and can tell
// how many times the purse announced a change. Tests act through data.purse, read back through
// data while the store still holds its values, and call Saved when the answer has to come from the
// disk.
class PurseWorld : public datatest::DataWorld {
protected:
    void SetUp() override {
        // The base fixture is set up first because the seeding below already commits through it.
        DataWorld::SetUp();
        // These are the figures the tests count from: 3 of 8 residents leaves five free places,
        // and zero grain means any case that pays grain has to store its own.
        data.UpdateUserDataBatch({{"GoldCoin", "1000"},
                                  {"Gem", "20"},
                                  {"Grain", "0"},
                                  {"BarrierLevel", "1"},
                                  {"Population", "3"},
                                  {"MaxPopulation", "8"},
                                  {"UnitUnlocked", "1"},
                                  {"NumSoldier", "44"}});
        // Subscribing after the seeding batch keeps that write out of the count, so changes begins
        // at 0 for the test body.
        data.purse.balancesChangedEvent.Subscribe(this, [this] { ++changes; });
    }
    void TearDown() override {
        // The callback holds this, so it is taken off before the base fixture is torn down.
        data.purse.balancesChangedEvent.Unsubscribe(this);
        DataWorld::TearDown();
    }
    // Reads one key back from disk. The restart lasts beyond the call: later reads through data in
    // the same test no longer show what the earlier store held in memory, so checks of in-memory
    // values must come before the first call.
    std::string Saved(const std::string& key) {
        Restart();  // what is on disk, not what this store remembers
        return data.ReadUserData(key);
    }

    game::DataManager data;
    // Raised once per balancesChangedEvent. Tests compare differences or expect 0, so a purse that
    // announced a refused command would be caught.
    int changes = 0;
};

// One row of the command table. The stored map needs only the keys that differ from the fixture's
// balances, and after needs only the keys worth checking; a key left out of after is not verified.
// An accepted row can stop at after, since key and shortBy are compared for refusals alone.
struct PurseCase {
    const char* name;
    std::map<std::string, std::string> stored;  // over the fixture's balances
    game::PurseCommand command;
    PurseRefusal refusal;
    std::map<std::string, std::string> after;  // on disk afterwards (refused: as stored)
    const char* key = "";                      // refused: the key named
    int64_t shortBy = 0;
};

// Runs each command against its own balances and checks the verdict, the event count and the disk.
// Rows are independent because the loop restores all eight fixture values at its end; a key newly
// used in a stored map must be added to that restoring batch, or it leaks into later rows.
TEST_F(PurseWorld, CommandsPayWholeOrAreRefusedWithTheirReason) {
    using game::UserDataType;
    // The figures sit on the edges. Banking 34 onto 2147483640 would make 2147483674, so it stops
    // at 2147483647. Stored gold of 2147484500 is first read as 2147483647, and paying 7 leaves
    // 2147483640. A price of 3000000000 grain against 2147483647 is short by 852516353, which
    // shows the price is held in more than 32 bits. A hire raises Population from 3 to 4, while
    // accepting a resident raises MaxPopulation to 9 and leaves Population alone, so it works even
    // at 8 of 8.
    const PurseCase cases[] = {
        {"enough, to the last coin",
         {{"GoldCoin", "300"}, {"Gem", "2"}},
         game::UpgradeCommand(UserDataType::BarrierLevel, 2, 300, 2),
         PurseRefusal::None,
         {{"GoldCoin", "0"}, {"Gem", "0"}, {"BarrierLevel", "2"}}},
        {"short by one coin",
         {{"GoldCoin", "299"}, {"Gem", "2"}},
         game::UpgradeCommand(UserDataType::BarrierLevel, 2, 300, 2),
         PurseRefusal::NotEnough,
         {{"GoldCoin", "299"}, {"Gem", "2"}, {"BarrierLevel", "1"}},
         "GoldCoin",
         1},
        {"short by one gem",
         {{"Gem", "1"}},
         game::UpgradeCommand(UserDataType::BarrierLevel, 2, 300, 2),
         PurseRefusal::NotEnough,
         {{"GoldCoin", "1000"}, {"Gem", "1"}, {"BarrierLevel", "1"}},
         "Gem",
         1},
        {"a bank past the 32-bit cap stops there",
         {{"GoldCoin", "2147483640"}},
         game::WaveBankCommand(34, {}),
         PurseRefusal::None,
         {{"GoldCoin", "2147483647"}}},
        {"a victory past the cap stops there",
         {{"GoldCoin", "2147483000"}, {"Gem", "2147483647"}},
         game::WaveBankCommand(0, {1500, 1}),
         PurseRefusal::None,
         {{"GoldCoin", "2147483647"}, {"Gem", "2147483647"}}},
        {"a stored figure above the cap reads as the cap",
         {{"GoldCoin", "2147484500"}},
         game::UpgradeCommand(UserDataType::BarrierLevel, 2, 7, 0),
         PurseRefusal::None,
         {{"GoldCoin", "2147483640"}, {"BarrierLevel", "2"}}},
        {"unreadable gold",
         {{"GoldCoin", "12a"}},
         game::UpgradeCommand(UserDataType::BarrierLevel, 2, 300, 2),
         PurseRefusal::Unreadable,
         {{"GoldCoin", "12a"}, {"Gem", "20"}, {"BarrierLevel", "1"}},
         "GoldCoin"},
        {"negative gems are unreadable, even for an earning",
         {{"Gem", "-5"}},
         game::WaveBankCommand(10, {50, 1}),
         PurseRefusal::Unreadable,
         {{"GoldCoin", "1000"}, {"Gem", "-5"}},
         "Gem"},
        {"a hire takes a free resident",
         {},
         game::WallHireCommand(2, 10000 - 9000, 5),
         PurseRefusal::None,
         {{"GoldCoin", "0"}, {"Gem", "15"}, {"Population", "4"}, {"UnitUnlocked", "2"}}},
        {"a hire with no free resident",
         {{"Population", "8"}},
         game::WallHireCommand(2, 1000, 5),
         PurseRefusal::NoRoom,
         {{"GoldCoin", "1000"}, {"Population", "8"}, {"UnitUnlocked", "1"}},
         "Population",
         1},
        {"short of both: resources are named first",
         {{"Population", "8"}, {"GoldCoin", "0"}},
         game::WallHireCommand(2, 1000, 5),
         PurseRefusal::NotEnough,
         {{"GoldCoin", "0"}, {"UnitUnlocked", "1"}},
         "GoldCoin",
         1000},
        {"a barracks recruit pays gold and grain with the soldier and his resident",
         {{"GoldCoin", "500"}, {"Grain", "500"}},
         game::BarrackHireCommand(45, 500, 500),
         PurseRefusal::None,
         {{"GoldCoin", "0"}, {"Grain", "0"}, {"Population", "4"}, {"NumSoldier", "45"}}},
        {"a barracks recruit short of grain counts no soldier",
         {{"Grain", "499"}},
         game::BarrackHireCommand(45, 500, 500),
         PurseRefusal::NotEnough,
         {{"GoldCoin", "1000"}, {"Grain", "499"}, {"Population", "3"}, {"NumSoldier", "44"}},
         "Grain",
         1},
        {"a barracks recruit with no free resident",
         {{"Grain", "900"}, {"Population", "8"}},
         game::BarrackHireCommand(45, 500, 500),
         PurseRefusal::NoRoom,
         {{"GoldCoin", "1000"}, {"Grain", "900"}, {"NumSoldier", "44"}},
         "Population",
         1},
        {"a resident is accepted for grain and gems, with nobody free",
         {{"Grain", "120"}, {"Population", "8"}},
         game::ResidentAcceptCommand(9, 120, 1),
         PurseRefusal::None,
         {{"Grain", "0"}, {"Gem", "19"}, {"MaxPopulation", "9"}, {"Population", "8"}}},
        {"a resident short of grain",
         {{"Grain", "119"}},
         game::ResidentAcceptCommand(9, 120, 0),
         PurseRefusal::NotEnough,
         {{"Grain", "119"}, {"Gem", "20"}, {"MaxPopulation", "8"}},
         "Grain",
         1},
        {"a resident short of gems",
         {{"Grain", "500"}, {"Gem", "0"}},
         game::ResidentAcceptCommand(9, 120, 1),
         PurseRefusal::NotEnough,
         {{"Grain", "500"}, {"Gem", "0"}, {"MaxPopulation", "8"}},
         "Gem",
         1},
        {"a resident's price past 32 bits is short, not wrapped",
         {{"Grain", "2147483647"}},
         game::ResidentAcceptCommand(9, 3000000000, 0),
         PurseRefusal::NotEnough,
         {{"Grain", "2147483647"}, {"MaxPopulation", "8"}},
         "Grain",
         852516353},
        {"a wave that overspent the gold left banks down to 0",
         {{"GoldCoin", "10"}},
         game::WaveBankCommand(-30, {}),
         PurseRefusal::None,
         {{"GoldCoin", "0"}}},
        {"the reward does not pay for the overspending",
         {{"GoldCoin", "10"}},
         game::WaveBankCommand(-30, {50, 1}),
         PurseRefusal::None,
         {{"GoldCoin", "30"}, {"Gem", "21"}}},
    };
    for (const PurseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's map is copied into the batch type the store takes, and goes in as one commit
        // over the fixture's balances.
        engine::SaveStore::Batch stored(c.stored.begin(), c.stored.end());
        ASSERT_TRUE(data.UpdateUserDataBatch(stored));
        // Taken after the row's balances are stored, so only what Check and Run announce is
        // counted.
        const int before = changes;
        // Check has to come before Run: an accepted Run changes the balances, and a preview made
        // afterwards would be worked out from the new ones.
        game::PurseQuote preview = data.purse.Check(c.command);
        game::PurseQuote done = data.purse.Run(c.command);
        EXPECT_EQ(preview.refusal, done.refusal);
        EXPECT_EQ(preview.batch, done.batch);  // the preview is exactly what was paid
        EXPECT_EQ(done.refusal, c.refusal) << done.Reason();
        // The difference spans both calls, so it also proves that Check announces nothing. An
        // accepted command gives exactly one event however many keys it changes; the barracks
        // recruit changes four.
        EXPECT_EQ(changes - before, c.refusal == PurseRefusal::None ? 1 : 0);
        // An unreadable balance names its key but leaves shortBy at 0, as there is no figure to
        // subtract from.
        if (c.refusal != PurseRefusal::None) {
            EXPECT_EQ(done.key, c.key);
            EXPECT_EQ(done.shortBy, c.shortBy);
            EXPECT_NE(done.Reason().find(c.key), std::string::npos) << done.Reason();
        }
        // Refused rows are read back too, which shows that no part was written: with 299 gold and
        // a price of 300, the gold stays 299 and BarrierLevel stays 1.
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(Saved(key), value) << key;
        // Back to the fixture's balances for the next case.
        ASSERT_TRUE(data.UpdateUserDataBatch({{"GoldCoin", "1000"},
                                              {"Gem", "20"},
                                              {"Grain", "0"},
                                              {"BarrierLevel", "1"},
                                              {"Population", "3"},
                                              {"MaxPopulation", "8"},
                                              {"UnitUnlocked", "1"},
                                              {"NumSoldier", "44"}}));
    }
}

// Pins the order of the two checks: a buyer who lacks both money and room is told about the money.
// Only Check is used, so no hire is paid for here.
TEST_F(PurseWorld, AWallHireChecksResourcesBeforeFreeResidents) {
    // In these rows u sets the price and the unit number asked for: u = 3 costs 30000 gold and 15
    // gems and asks for number 4. The balances are text because that is how they are stored.
    struct Case {
        const char* name;
        int32_t u;
        const char* gold;
        const char* gem;
        const char* population;
        const char* maxPopulation;
        PurseRefusal refusal;
    };
    // Five of six residents is the smallest room that still accepts a hire. Nine living with room
    // for eight must be refused as well, so the check cannot merely test whether the two figures
    // are equal.
    const Case cases[] = {
        {"exactly enough", 3, "30000", "15", "5", "6", PurseRefusal::None},
        {"gold short", 3, "29999", "15", "5", "9", PurseRefusal::NotEnough},
        {"gems short", 3, "90000", "14", "5", "9", PurseRefusal::NotEnough},
        {"short of both, no residents", 3, "100", "1", "8", "8", PurseRefusal::NotEnough},
        {"no free resident", 1, "10000", "5", "8", "8", PurseRefusal::NoRoom},
        {"more living than room", 1, "10000", "5", "9", "8", PurseRefusal::NoRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four balances the check depends on are written in every round, so no row inherits
        // money or room from the one before.
        ASSERT_TRUE(data.UpdateUserDataBatch({{"GoldCoin", c.gold},
                                              {"Gem", c.gem},
                                              {"Population", c.population},
                                              {"MaxPopulation", c.maxPopulation}}));
        // The factor is widened to 64 bits before the multiplication, so the product is not
        // computed in 32 bits.
        auto quote = data.purse.Check(
            game::WallHireCommand(c.u + 1, int64_t{c.u} * 10000, int64_t{c.u} * 5));
        EXPECT_EQ(quote.refusal, c.refusal) << quote.Reason();
    }
}

// A value can parse as a number and still be unreadable: -5 gems is below the allowed range. The
// damage stays with that key, so Balance gives no value for Gem while GoldCoin still reads 1000,
// which also shows the refused upgrade took no gold.
TEST_F(PurseWorld, AnUnreadableBalanceIsAnErrorNamingKeyAndValue) {
    data.UpdateUserData("Gem", "-5");
    auto quote = data.purse.Run(game::UpgradeCommand(game::UserDataType::BarrierLevel, 2, 1, 1));
    EXPECT_EQ(quote.refusal, PurseRefusal::Unreadable);
    EXPECT_TRUE(Logged("Gem \"-5\"", engine::LogLevel::Error));
    EXPECT_FALSE(data.purse.Balance("Gem"));
    EXPECT_EQ(data.purse.Balance("GoldCoin"), 1000);
}

// The first bank takes 2147483600 past the cap and stops at 2147483647; the next two hit the cap
// again. All three are accepted, yet the log may hold only one line about it.
TEST_F(PurseWorld, TheCapIsLoggedOncePerBalance) {
    data.UpdateUserData("GoldCoin", "2147483600");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(data.purse.Run(game::WaveBankCommand(100, {})).Accepted());
    size_t lines = 0;
    for (const auto& line : engine::Log::LinesSince(logStart)) {
        if (line.text.find("GoldCoin is capped at 2147483647") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1u);
}

// The price of 300 gold and 2 gems is well within the balances, so the refusal can only come from
// the commit. It must leave memory, disk and listeners as they were.
TEST_F(PurseWorld, ACommitTheDiskRefusesSpendsNothing) {
    // The disk refuses the temporary file.
    store->SetFaultHook([](engine::SaveStore::Step step) {
        // Returning 0 lets a step go ahead; any other value is the error code that step fails
        // with.
        return step == engine::SaveStore::Step::CreateTemp ? EACCES : 0;
    });
    auto quote = data.purse.Run(game::UpgradeCommand(game::UserDataType::BarrierLevel, 2, 300, 2));
    EXPECT_EQ(quote.refusal, PurseRefusal::NotSaved);
    EXPECT_EQ(changes, 0);
    // Read before Saved restarts the store, so this is the value in play: a refused purchase must
    // not remain in memory either.
    EXPECT_EQ(data.ReadUserData("GoldCoin"), "1000");
    EXPECT_EQ(data.ReadUserData("BarrierLevel"), "1");
    store->SetFaultHook({});
    EXPECT_EQ(Saved("GoldCoin"), "1000");
}

}  // namespace
