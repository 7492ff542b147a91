// A save that cannot be read is never lost or written over: it is kept aside under a clear name,
// the error names it, and the game starts from the last good copy or from the defaults. A commit
// cut short by a killed process leaves a save that loads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DataFixture.h"
#include "game/data/DataManager.h"
#include "game/data/SaveHealth.h"

namespace {

using game::DataManager;
using game::UserDataType;

class SaveRecovery : public datatest::DataWorld {
protected:
    // Lists the files in the save folder whose names begin with the prefix, in no particular
    // order. "UserData.json.broken-" does not match "UserData.json.bak.broken-1", so saves and
    // backups that were put aside are counted separately.
    std::vector<std::filesystem::path> KeptAside(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes this a prefix test.
            if (name.rfind(prefix, 0) == 0) out.push_back(entry.path());
        }
        return out;
    }
};

struct BrokenCase {
    const char* name;
    std::string text;
};

// Each text is unusable as a save for a different reason. The list, the nested object and null are
// all valid JSON, so a loader that checks only the syntax would let them through. The byte case
// passes its length of 4 because its first byte is zero, which would otherwise end the string at
// once.
const BrokenCase brokenSaves[] = {
    {"an empty file", ""},
    {"a document cut short", "{\n\t\"GoldCoin\": \"12"},
    {"a list instead of keys", "[\"GoldCoin\", \"12\"]"},
    {"a key holding an object", "{\"GoldCoin\": {\"amount\": 12}}"},
    {"bytes that are not text", std::string("\x00\xff\xfe{", 4)},
    {"null", "null"},
};

TEST_F(SaveRecovery, ABrokenSaveIsKeptAsideAndTheLastGoodCopyIsUsed) {
    for (const BrokenCase& c : brokenSaves) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Restart();
        DataManager m;
        SetSmallDefaults(m);
        m.InitializeUserData();
        m.UpdateUserData(UserDataType::GoldCoin, "4100");  // the previous document becomes .bak
        m.UpdateUserData(UserDataType::NextLevel, "9");
        datatest::WriteFile(SavePath(), c.text);

        uint64_t since = engine::Log::NextIndex();
        Restart();
        DataManager next;
        SetSmallDefaults(next);
        next.InitializeUserData();

        auto aside = KeptAside("UserData.json.broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(datatest::ReadFile(aside[0]), c.text) << "kept byte for byte";
        EXPECT_TRUE(engine::Log::Contains(aside[0].string(), engine::LogLevel::Error, since));
        EXPECT_TRUE(engine::Log::Contains(SavePath().string(), engine::LogLevel::Error, since));
        // The last good copy held GoldCoin 4100 (written before NextLevel changed).
        EXPECT_EQ(next.ReadUserData(UserDataType::GoldCoin), "4100");
        EXPECT_EQ(next.ReadUserData(UserDataType::NextLevel), "1");
        EXPECT_EQ(next.ReadUserData(UserDataType::Gem), "20");
        next.UpdateUserData(UserDataType::Gem, "21");
        auto saved = nlohmann::json::parse(datatest::ReadFile(SavePath()));
        EXPECT_EQ(saved["GoldCoin"], "4100");
        EXPECT_EQ(saved["Gem"], "21");
        EXPECT_EQ(KeptAside("UserData.json.broken-").size(), 1u) << "still there after a commit";
    }
}

TEST_F(SaveRecovery, WithoutAGoodCopyTheGameStartsFromTheDefaults) {
    datatest::WriteFile(SavePath(), "{\"GoldCoin\": ");
    DataManager m;
    SetSmallDefaults(m);
    m.InitializeUserData();
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "3000");
    EXPECT_EQ(KeptAside("UserData.json.broken-").size(), 1u);
    EXPECT_TRUE(Logged("starting from the defaults", engine::LogLevel::Warning));
}

TEST_F(SaveRecovery, SeveralBrokenSavesAreAllKept) {
    for (int i = 0; i < 3; ++i) {
        datatest::WriteFile(SavePath(), "broken " + std::to_string(i));
        Restart();
        DataManager m;
        SetSmallDefaults(m);
        m.InitializeUserData();
    }
    auto aside = KeptAside("UserData.json.broken-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& p : aside)
        texts.push_back(datatest::ReadFile(p));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(SaveRecovery, ABrokenLastGoodCopyIsKeptAsideTooAndNotDeleted) {
    datatest::WriteFile(SavePath(), "not json");
    datatest::WriteFile(folder / "UserData.json.bak", "not json either");
    DataManager m;
    SetSmallDefaults(m);
    m.InitializeUserData();
    m.UpdateUserData(UserDataType::Gem, "1");  // two commits: the second refreshes .bak
    m.UpdateUserData(UserDataType::Gem, "2");
    EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "3000");
    auto backups = KeptAside("UserData.json.bak.broken-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(datatest::ReadFile(backups[0]), "not json either");
    EXPECT_EQ(KeptAside("UserData.json.broken-").size(), 1u);
}

// The folder refuses to let the broken save be moved (an injected refusal, so the superuser's
// runs see it too): it stays as it is, nothing is written over it, and the player is told.
TEST_F(SaveRecovery, ASaveThatCannotBeMovedAsideIsNotWrittenOver) {
    datatest::WriteFile(SavePath(), "{ broken");
    store->SetFaultHook([](engine::SaveStore::Step step) {
        return step == engine::SaveStore::Step::KeepAside ? EACCES : 0;
    });
    DataManager m;
    SetSmallDefaults(m);
    m.InitializeUserData();
    EXPECT_FALSE(m.UpdateUserData(UserDataType::Gem, "5"));
    EXPECT_EQ(datatest::ReadFile(SavePath()), "{ broken");
    EXPECT_TRUE(KeptAside("UserData.json.broken-").empty());
    EXPECT_TRUE(Logged("will not be written", engine::LogLevel::Error));
    EXPECT_TRUE(game::SaveHealth::Current().Failing());
    EXPECT_EQ(game::SaveHealth::Current().FailureReason(), game::SaveReason::Broken);
    EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "5") << "the game plays on with its values";
}

// A broken save recovered at start is told to the player once, and the recovered document is
// written at once, so the next start reads it without recovering again.
TEST_F(SaveRecovery, ARecoveryIsToldAndTheRecoveredSaveIsWrittenAtOnce) {
    struct Case {
        const char* name;
        bool withCopy;
        game::SaveHealth::Recovery told;
        const char* gold;
    };
    const Case cases[] = {
        {"from the last good copy", true, game::SaveHealth::Recovery::LastGoodCopy, "4100"},
        {"from the defaults", false, game::SaveHealth::Recovery::Defaults, "3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        game::SaveHealth::Current().Reset();
        Restart();
        {
            DataManager m;
            SetSmallDefaults(m);
            m.InitializeUserData();
            m.UpdateUserData(UserDataType::GoldCoin, "4100");
            m.UpdateUserData(UserDataType::Gem, "7");
        }
        if (!c.withCopy) std::filesystem::remove(folder / "UserData.json.bak");
        datatest::WriteFile(SavePath(), "{\"GoldCoin\": ");
        EXPECT_EQ(game::SaveHealth::Current().RecoveredFrom(), game::SaveHealth::Recovery::None);

        Restart();
        DataManager m;
        SetSmallDefaults(m);
        m.InitializeUserData();
        EXPECT_EQ(game::SaveHealth::Current().RecoveredFrom(), c.told);
        EXPECT_NE(game::SaveHealth::Current().KeptAside().find("UserData.json.broken-"),
                  std::string::npos);
        EXPECT_EQ(store->ReadCommitted("UserData", "GoldCoin"), c.gold) << "written at once";

        game::SaveHealth::Current().Reset();
        Restart();
        DataManager again;
        SetSmallDefaults(again);
        again.InitializeUserData();
        EXPECT_EQ(game::SaveHealth::Current().RecoveredFrom(), game::SaveHealth::Recovery::None);
        EXPECT_EQ(again.ReadUserData(UserDataType::GoldCoin), c.gold);
    }
}

// A child process commits in a loop, telling the parent each value it has committed; the parent
// kills it at a random moment and loads what is on disk.
TEST_F(SaveRecovery, KillingTheGameDuringACommitNeverLeavesASaveThatFailsToLoad) {
    // The fixed seed repeats the same delays on each run, though the point where the kill lands
    // still depends on scheduling.
    std::mt19937 rng(20261222);
    const int rounds = 25;
    int lastSeen = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // The child opens its own store on the shared folder and publishes it in its own copy
            // of Services; the parent's objects are unaffected. The loop below has no end
            // condition, so the child leaves only through SIGKILL or _exit and never runs the
            // fixture's teardown, which would delete the folder.
            engine::SaveStore childStore(folder);
            engine::Services::Get().saveStore = &childStore;
            DataManager writer;
            for (int value = lastSeen + 1;; ++value) {
                std::string text = std::to_string(value);
                // Many keys, all holding the same value: a torn document would mix values.
                for (int k = 0; k < 40; ++k) {
                    childStore.Set("UserData", "Key_" + std::to_string(k), text);
                }
                writer.UpdateUserData(UserDataType::GoldCoin, text);
                // The value is sent only after the update has returned, so a report never runs
                // ahead of its commit. A pipe write this small is atomic, so the parent cannot
                // receive half an integer.
                if (write(pipeFds[1], &value, sizeof value) != sizeof value) _exit(1);
            }
        }
        // The parent must give up its copy of the write end, or the read loop below would wait for
        // ever instead of seeing the end of the pipe.
        close(pipeFds[1]);
        // Waits between 2000 and 41999 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child ensures that it has stopped touching the folder before the parent
        // opens the save.
        waitpid(child, &status, 0);
        // Starts from the previous round's value, because the child may be killed before it
        // reports anything.
        int reported = lastSeen;
        int value = 0;
        while (read(pipeFds[0], &value, sizeof value) == sizeof value)
            reported = value;
        close(pipeFds[0]);

        // The next start: the document must load, be whole, and hold the last reported commit
        // or the one after it (committed but not yet reported when the kill came).
        uint64_t since = engine::Log::NextIndex();
        Restart();
        // InitializeUserData is not called, so no defaults are added and a missing save shows as
        // an empty GoldCoin.
        DataManager reader;
        std::string gold = reader.ReadUserData(UserDataType::GoldCoin);
        EXPECT_FALSE(engine::Log::Contains("save store", engine::LogLevel::Error, since))
            << "round " << round;
        if (reported == 0 && gold.empty()) continue;  // killed before the first commit
        int loaded = std::stoi(gold);
        // If 17 was the last report, 17 and 18 are both right: the child may have committed 18 and
        // died before sending it. A 16 would mean that a finished commit was lost.
        EXPECT_TRUE(loaded == reported || loaded == reported + 1)
            << "round " << round << ": loaded " << loaded << ", reported " << reported;
        for (int k = 0; k < 40; ++k) {
            EXPECT_EQ(reader.ReadUserData("Key_" + std::to_string(k)), gold) << "round " << round;
        }
        // The next child continues from the value found on disk, so the numbers keep rising from
        // round to round.
        lastSeen = loaded;
    }
    // Guards against a run that passes because the child hardly ever got as far as a commit: 25
    // rounds must yield at least 26 values.
    EXPECT_GT(lastSeen, rounds) << "the child committed in most rounds";
}

}  // namespace
