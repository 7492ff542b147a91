// Player data: defaults written on start-up, typed and by-name reads (trimmed), writes committed
// at once, the maintenance reset and the stored-number parsers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/DataManager.h"

namespace {

using game::DataManager;
using game::UserDataType;
using game::UserDataType_Farm;
using game::UserDataType_Mine;

// The tests here create their own DataManager and point it at the fixture's save. Most check a
// value twice, once through the manager and once after Restart() or in the file itself, so a value
// that lived only in memory would not pass.
class UserDataWorld : public datatest::DataWorld {
protected:
    // A manager with the given default texts in the six default slots (empty text: header only).
    void SetDefaults(DataManager& m, std::vector<std::string> texts) {
        // Pads the list to six, so a test names only the leading files it cares about and the rest
        // hold a header and no entries. The position in the list picks the slot, and tests rely on
        // that order for the first and last entry and for duplicate keys.
        texts.resize(6, "key,value");
        m.userData_game_text = datatest::TextAssetOf(texts[0], "UserData_Game.csv");
        m.userData_character_text = datatest::TextAssetOf(texts[1], "UserData_Character.csv");
        m.userData_resource_text = datatest::TextAssetOf(texts[2], "UserData_Resource.csv");
        m.userData_mine_text = datatest::TextAssetOf(texts[3], "UserData_Mine.csv");
        m.userData_farm_text = datatest::TextAssetOf(texts[4], "UserData_Farm.csv");
        m.userData_residential_text = datatest::TextAssetOf(texts[5], "UserData_Residential.csv");
    }

    // Reads the file itself and not the manager's view of it. The parser throws on text that is
    // not JSON, empty text included, so a damaged save fails the calling test.
    nlohmann::json SavedDocument() const {
        return nlohmann::json::parse(datatest::ReadFile(SavePath()));
    }
};

TEST_F(UserDataWorld, FirstStartWritesEveryDefaultAsOnePlainDocument) {
    DataManager m;
    SetDefaults(
        m, {"key,value\nGoldCoin,3000\nRegistered,0\nUserName,", "key,value\nUnit_01_Weapon,Usp",
            "key,value\nGem,20", "key,value\nStone,0\nDepth,0", "key,value\nExp,0",
            "key,value\nPopulation,5\nMaxPopulation,8"});
    m.InitializeUserData();
    // The six texts give 3 + 1 + 1 + 2 + 1 + 2 entries. UserName counts although its value is
    // empty.
    ASSERT_EQ(m.userDataList_default.size(), 10u);
    EXPECT_EQ(m.userDataList_default.front().dataName, "GoldCoin");  // assets read in order
    EXPECT_EQ(m.userDataList_default.back().dataName, "MaxPopulation");
    for (const auto& d : m.userDataList_default) {
        // Reads trim, so this comparison with the raw default holds only while none of the texts
        // above has blanks around a value.
        EXPECT_EQ(m.ReadUserData(d.dataName), d.dataValue) << d.dataName;
    }
    nlohmann::json doc = SavedDocument();
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 10u);
    // Values stay strings in the document even when they look like numbers: 3000 is saved as
    // "3000".
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        EXPECT_TRUE(it.value().is_string()) << it.key();
    }
    EXPECT_EQ(doc["GoldCoin"], "3000");
    EXPECT_EQ(doc["UserName"], "");
}

TEST_F(UserDataWorld, TheShippedDefaultsFillAnEmptyFolderAndTopUpAnOlderSave) {
    DataManager first;  // no assets set: the shipped defaults are taken from the content
    first.InitializeUserData();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(first.userDataList_default.empty());
    nlohmann::json doc = SavedDocument();
    for (const auto& d : first.userDataList_default) {
        ASSERT_TRUE(doc.contains(d.dataName)) << d.dataName;
        EXPECT_EQ(doc[d.dataName], d.dataValue) << d.dataName;
    }
    EXPECT_EQ(first.ReadUserData(UserDataType::Registered), "0");

    // An older save that knew only a few keys, one of them changed by play.
    datatest::WriteFile(SavePath(), R"({"GoldCoin": "123456", "NextLevel": "42"})");
    // The save was replaced directly on disk and not through a manager, so the restart comes
    // before the second manager looks at it.
    Restart();
    DataManager later;
    later.InitializeUserData();
    EXPECT_EQ(later.ReadUserData(UserDataType::GoldCoin), "123456");
    EXPECT_EQ(later.ReadUserData(UserDataType::NextLevel), "42");
    // `doc` is still the snapshot from the first start. The sizes match only because GoldCoin and
    // NextLevel are shipped defaults too; a key known only to the older save would make the new
    // document larger.
    EXPECT_EQ(SavedDocument().size(), doc.size()) << "every other key was added";
}

TEST_F(UserDataWorld, AnExistingSaveKeepsItsValuesAndGainsTheNewKeys) {
    datatest::WriteFile(SavePath(), R"({"GoldCoin": "500", "NextLevel": "37"})");
    DataManager m;
    SetDefaults(m, {"key,value\nGoldCoin,3000\nGem,20\nNextLevel,1"});
    m.InitializeUserData();
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "500");
    EXPECT_EQ(m.ReadUserData(UserDataType::NextLevel), "37");
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "20");
    // The same manager is read after the restart without a second InitializeUserData, so Gem
    // cannot come from the defaults being applied again.
    Restart();
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "20") << "the added default is on disk";
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "500");
}

// Gem is 20 in the first slot and 99 in the second, and slot order decides. Grain shows that a
// duplicate drops only its own line and not the rest of that file.
TEST_F(UserDataWorld, TheFirstOfTwoEqualDefaultKeysWins) {
    DataManager m;
    SetDefaults(m, {"key,value\nGem,20", "key,value\nGem,99\nGrain,7"});
    m.InitializeUserData();
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "20");
    EXPECT_EQ(m.ReadUserData(UserDataType::Grain), "7");
}

TEST_F(UserDataWorld, AStartThatAddsNothingDoesNotRewriteTheSave) {
    DataManager m;
    SetDefaults(m, {"key,value\nGem,20"});
    m.InitializeUserData();
    auto written = std::filesystem::last_write_time(SavePath());
    // Removed so that its return would betray a save. The time stamp alone could miss a rewrite
    // that falls within the file clock's resolution.
    std::filesystem::remove(folder / "UserData.json.bak");
    Restart();
    m.InitializeUserData();
    EXPECT_EQ(std::filesystem::last_write_time(SavePath()), written);
    EXPECT_FALSE(std::filesystem::exists(folder / "UserData.json.bak"));
}

struct DefaultsCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> expected;
};

TEST(DefaultsFormat, LinesGiveKeyAndValue) {
    const DefaultsCase cases[] = {
        {"a third column is ignored", "h\nGoldCoin,3000,starting gold", {{"GoldCoin", "3000"}}},
        {"four commas skip the line", "h\nA,1\nB,,,,\nC,3", {{"A", "1"}, {"C", "3"}}},
        {"empty lines are skipped", "h\n\nA,1\n\n", {{"A", "1"}}},
        {"the header is never a key", "GoldCoin,1\nGem,2", {{"Gem", "2"}}},
        {"nothing is trimmed", "h\n A ,\t2\r", {{" A ", "\t2\r"}}},
        {"an empty value is a value", "h\nUserName,", {{"UserName", ""}}},
        {"a line without a comma is left out", "h\nA,1\nbroken\nB,2", {{"A", "1"}, {"B", "2"}}},
        {"underscores stay in values",
         "h\nUnit_01_WeaponsUnlocked,1_0_0",
         {{"Unit_01_WeaponsUnlocked", "1_0_0"}}},
    };
    for (const DefaultsCase& c : cases) {
        auto entries = DataManager::ParseDefaults(c.text);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& e : entries)
            got.emplace_back(e.dataName, e.dataValue);
        // Compares whole lists, so the order of the entries counts as well as their text.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Lines are counted from 1 with the header included: "h" is 1, "A,1" is 2 and "broken" is 3.
TEST_F(UserDataWorld, ADefaultLineWithoutACommaIsReportedWithItsPlace) {
    DataManager::ParseDefaults("h\nA,1\nbroken", "data/defaults/UserData_Game.csv");
    EXPECT_TRUE(Logged("data/defaults/UserData_Game.csv line 3", engine::LogLevel::Error));
}

// Trimming belongs to the read, for typed and named keys alike; the store keeps the exact text it
// was given.
TEST_F(UserDataWorld, ReadsAreTrimmedAndWritesAreNot) {
    DataManager m;
    m.UpdateUserData(UserDataType::GoldCoin, "  42\r");
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "42");
    EXPECT_EQ(*store->Get("UserData", "GoldCoin"), "  42\r");
    m.UpdateUserData("Stone_StorageLevel", "\t3\n");
    EXPECT_EQ(m.ReadUserData("Stone_StorageLevel"), "3");
}

// An enumerator's name is the key text itself, so renaming one would cut it off from values
// already saved.
TEST_F(UserDataWorld, TypedAndNamedKeysAreTheSameEntries) {
    DataManager m;
    m.UpdateUserData(UserDataType_Mine::Depth, "25750");
    m.UpdateUserData(UserDataType_Farm::LastExitTime_Farm, "2026-01-02 03:04:05");
    m.UpdateUserData("Population", "5");
    EXPECT_EQ(m.ReadUserData("Depth"), "25750");
    EXPECT_EQ(m.ReadUserData(UserDataType_Farm::LastExitTime_Farm), "2026-01-02 03:04:05");
    EXPECT_EQ(m.ReadUserData(game::NameOf(game::UserDataType_Residential::Population)), "5");
}

TEST_F(UserDataWorld, EveryWriteIsOnDiskWhenItReturnsAndTheLastOneWins) {
    DataManager m;
    m.UpdateUserData(UserDataType::Gem, "1");
    m.UpdateUserData(UserDataType::Gem, "2");
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "2");
    Restart();
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "2");
    EXPECT_EQ(SavedDocument()["Gem"], "2");
}

TEST_F(UserDataWorld, ABatchOfKeysIsOnDiskTogetherWhenItReturns) {
    DataManager m;
    m.UpdateUserData(UserDataType::GoldCoin, "900");
    ASSERT_TRUE(m.UpdateUserDataBatch({{"GoldCoin", "700"}, {"BarrierLevel", "3"}}));
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "700");
    Restart();
    EXPECT_EQ(SavedDocument()["GoldCoin"], "700");
    EXPECT_EQ(SavedDocument()["BarrierLevel"], "3");
    EXPECT_EQ(m.ReadUserData(UserDataType::BarrierLevel), "3");
}

// A missing key reads as empty text, just like a stored empty value; the logged error is what
// tells them apart.
TEST_F(UserDataWorld, AMissingKeyIsAnErrorNamingIt) {
    DataManager m;
    EXPECT_EQ(m.ReadUserData("NoSuchKey"), "");
    EXPECT_TRUE(Logged("NoSuchKey", engine::LogLevel::Error));
}

// GoldCoin becomes 10 with the third column ignored, and Gem gets an empty value. The blank line
// has no comma and ends the reset, so Grain keeps 55. ParseDefaults differs: it skips blank lines
// and carries on.
TEST_F(UserDataWorld, ResetOverwritesLineByLineAndStopsAtTheFirstLineWithoutAComma) {
    DataManager m;
    m.UpdateUserData(UserDataType::GoldCoin, "999");
    m.UpdateUserData(UserDataType::Grain, "55");
    m.ResetUserData(*datatest::TextAssetOf("key,value\nGoldCoin,10,extra\nGem,,,,\n\nGrain,9"));
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "10");
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "");  // lines with ",,,," are not skipped here
    EXPECT_EQ(m.ReadUserData(UserDataType::Grain), "55");
}

struct StoredNumberCase {
    std::string value;
    bool valid;
};

// The parser takes the whole text or nothing: no trimming, no fraction, no trailing letters.
// 99999999999 fails because it exceeds the 32-bit limit of 2147483647.
TEST_F(UserDataWorld, StoredNumbersThatDoNotParseNameTheKeyAndTheValue) {
    const StoredNumberCase cases[] = {
        {"3000", true}, {"-5", true},   {"0", true},   {"", false},
        {"12a", false}, {"1.5", false}, {" 7", false}, {"99999999999", false},
    };
    for (const StoredNumberCase& c : cases) {
        // Every case uses the same key, so the search must start after the errors of earlier cases
        // or a valid value could seem reported.
        uint64_t since = engine::Log::NextIndex();
        auto parsed = game::ParseStoredInt("GoldCoin", c.value);
        EXPECT_EQ(parsed.has_value(), c.valid) << "\"" << c.value << "\"";
        bool reported =
            engine::Log::Contains("\"GoldCoin\"", engine::LogLevel::Error, since) &&
            engine::Log::Contains("\"" + c.value + "\"", engine::LogLevel::Error, since);
        EXPECT_EQ(reported, !c.valid) << "\"" << c.value << "\"";
    }
}

// The readers trim before parsing, so " 12\r\n" gives 12 although the bare parser refuses " 7".
// Depth at 5000000000 fits 64 bits but not 32, and the narrow reader returns no value instead of a
// cut-off one.
TEST_F(UserDataWorld, IntegerReadersParseTheTrimmedValue) {
    DataManager m;
    m.UpdateUserData(UserDataType::NextLevel, " 12\r\n");
    m.UpdateUserData(UserDataType_Mine::Depth, "5000000000");
    m.UpdateUserData(UserDataType::Gem, "lots");
    EXPECT_EQ(m.ReadUserDataInt(UserDataType::NextLevel), 12);
    EXPECT_EQ(m.ReadUserDataUInt64("Depth"), 5000000000u);
    EXPECT_FALSE(m.ReadUserDataInt(UserDataType_Mine::Depth)) << "too large for 32 bits";
    EXPECT_FALSE(m.ReadUserDataInt(UserDataType::Gem));
    EXPECT_TRUE(
        Logged("stored value of \"Gem\" is not a whole number: \"lots\"", engine::LogLevel::Error));
    EXPECT_EQ(game::ParseStoredInt64("Exp", "-3"), -3);
    // A negative number is refused for the unsigned type and does not wrap round to a huge one.
    EXPECT_FALSE(game::ParseStoredUInt64("Exp", "-3"));
}

TEST_F(UserDataWorld, StartUpRunsOnceWhicheverHookComesFirst) {
    engine::GameObject* holder = scene->CreateObject("DataManager");
    // Kept inactive so the default texts are in place before the first activation, which reads
    // them.
    holder->SetActive(false);
    auto* m = holder->AddComponent<DataManager>();
    SetDefaults(*m, {"key,value\nGem,20"});
    holder->SetActive(true);  // first activation: the defaults are written now
    EXPECT_TRUE(m->Initialized());
    EXPECT_EQ(m->ReadUserData(UserDataType::Gem), "20");
    m->UpdateUserData(UserDataType::Gem, "3");
    scene->Frame(1.0f / 60.0f);  // Start must not start over
    EXPECT_EQ(m->ReadUserData(UserDataType::Gem), "3");
    // One default line was given, so a second pass that appended it again would show here as 2.
    EXPECT_EQ(m->userDataList_default.size(), 1u);
}

}  // namespace
