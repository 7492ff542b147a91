// What a trusted save store must bear: a fault at any step of a commit leaves the old document
// whole on disk and the new values in memory, a kill at any step leaves the old or the new
// document, never a torn one; identical documents are not written again; stale temporary files,
// large documents and text that is not UTF-8 break nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"

namespace {

using Step = engine::SaveStore::Step;

constexpr Step allSteps[] = {Step::CreateTemp, Step::WriteTemp, Step::SyncTemp,  Step::CloseTemp,
                             Step::KeepBackup, Step::Rename,    Step::SyncFolder};

struct SaveStoreFaultTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bulwark-fault-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A store whose document holds GoldCoin = `gold` on disk.
    void Seed(const std::string& gold) {
        engine::SaveStore store(dir);
        store.Set("UserData", "GoldCoin", gold);
        ASSERT_TRUE(store.Commit("UserData"));
    }
};

TEST_F(SaveStoreFaultTest, AFailedStepLeavesTheOldDocumentAndKeepsTheNewValuesForTheNextCommit) {
    for (Step failing : allSteps) {
        for (int code : {ENOSPC, EIO, EROFS, EACCES}) {
            SCOPED_TRACE(std::string(engine::SaveStore::StepName(failing)) + ", " +
                         std::strerror(code));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            Seed("100");
            Seed("200");  // 100 is now the last good copy
            const std::string before = Read("UserData.json");
            const std::string copyBefore = Read("UserData.json.bak");

            engine::SaveStore store(dir);
            int calls = 0;
            store.SetFaultHook([&](Step step) {
                ++calls;
                return step == failing ? code : 0;
            });
            ASSERT_TRUE(store.Set("UserData", "GoldCoin", "300"));
            std::string error;
            const bool committed = store.Commit("UserData", &error);
            EXPECT_EQ(store.Get("UserData", "GoldCoin"), "300") << "kept for the next commit";
            if (failing == Step::SyncFolder) {
                // The new document is already in place: the commit stands, the fault is logged.
                EXPECT_TRUE(committed);
                EXPECT_FALSE(store.LastFailure());
                EXPECT_EQ(store.ReadCommitted("UserData", "GoldCoin"), "300");
                continue;
            }
            EXPECT_FALSE(committed);
            ASSERT_TRUE(store.LastFailure());
            EXPECT_EQ(store.LastFailure()->step, failing);
            EXPECT_EQ(store.LastFailure()->code, code);
            EXPECT_NE(error.find(std::strerror(code)), std::string::npos) << error;
            EXPECT_NE(error.find(engine::SaveStore::StepName(failing)), std::string::npos) << error;
            EXPECT_EQ(Read("UserData.json"), before) << "the document on disk is untouched";
            // The last good copy is untouched, or (once its step is past) a copy of the document
            // that stays on disk.
            EXPECT_EQ(Read("UserData.json.bak"), failing == Step::Rename ? before : copyBefore);
            EXPECT_EQ(store.ReadCommitted("UserData", "GoldCoin"), "200");
            EXPECT_EQ(Files(), (std::vector<std::string>{"UserData.json", "UserData.json.bak"}))
                << "nothing left behind";

            // The disk takes writes again: the next commit writes what was kept.
            store.SetFaultHook({});
            ASSERT_TRUE(store.Commit("UserData", &error)) << error;
            EXPECT_FALSE(store.LastFailure());
            engine::SaveStore next(dir);
            EXPECT_EQ(next.Get("UserData", "GoldCoin"), "300");
            EXPECT_EQ(next.RecoveryOf("UserData").kind, engine::SaveStore::Recovery::Kind::None);
        }
    }
}

// A child process commits with a hook that kills it at the chosen step of its n-th commit; the
// next start must read the document before that commit or after it, whole, with no error.
TEST_F(SaveStoreFaultTest, AKillAtAnyStepOfACommitLeavesTheOldOrTheNewDocument) {
    const int keys = 60;
    for (Step fatal : allSteps) {
        for (int commitNumber : {1, 2, 5}) {
            // The first commit has no document to keep a copy of.
            if (fatal == Step::KeepBackup && commitNumber == 1) continue;
            SCOPED_TRACE(std::string(engine::SaveStore::StepName(fatal)) + " of commit " +
                         std::to_string(commitNumber));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                engine::Log::SetEchoEnabled(false);
                engine::SaveStore store(dir);
                int commit = 0;
                store.SetFaultHook([&](Step step) {
                    if (commit == commitNumber && step == fatal) ::kill(::getpid(), SIGKILL);
                    return 0;
                });
                for (commit = 1; commit <= commitNumber; ++commit) {
                    // Every key holds the commit's number: a torn document would mix them.
                    for (int k = 0; k < keys; ++k)
                        store.Set("UserData", "Key_" + std::to_string(k), std::to_string(commit));
                    if (!store.Commit("UserData")) _exit(3);
                }
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child reached the aimed step";

            uint64_t since = engine::Log::NextIndex();
            engine::SaveStore next(dir);
            auto first = next.Get("UserData", "Key_0");
            EXPECT_FALSE(engine::Log::Contains("save store", engine::LogLevel::Error, since));
            if (!first) {
                // Only the very first commit may leave nothing, and only before its rename.
                EXPECT_EQ(commitNumber, 1);
                EXPECT_TRUE(next.Values("UserData").empty());
                continue;
            }
            const int loaded = std::stoi(*first);
            const bool renamed = fatal == Step::SyncFolder;
            EXPECT_EQ(loaded, renamed ? commitNumber : commitNumber - 1);
            for (int k = 0; k < keys; ++k)
                EXPECT_EQ(next.Get("UserData", "Key_" + std::to_string(k)), first) << k;
            // The temporary file the killed commit left is gone once the save is read.
            for (const std::string& f : Files())
                EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
        }
    }
}

TEST_F(SaveStoreFaultTest, ACommitOfTheBytesOnDiskWritesNothing) {
    engine::SaveStore store(dir);
    int steps = 0;
    store.SetFaultHook([&](Step) {
        ++steps;
        return 0;
    });
    store.Set("UserData", "GoldCoin", "100");
    ASSERT_TRUE(store.Commit("UserData"));
    EXPECT_EQ(store.Writes(), 1u);
    const int stepsOfAWrite = steps;
    EXPECT_EQ(stepsOfAWrite, 6) << "no last good copy before the first document";
    const auto inode = std::filesystem::hard_link_count(dir / "UserData.json");

    store.Set("UserData", "GoldCoin", "100");  // the same value again
    ASSERT_TRUE(store.Commit("UserData"));
    ASSERT_TRUE(store.CommitBatch("UserData", {{"GoldCoin", "100"}}));
    EXPECT_EQ(store.Writes(), 1u);
    EXPECT_EQ(store.SkippedWrites(), 2u);
    EXPECT_EQ(steps, stepsOfAWrite) << "not even a flush";
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "UserData.json"), inode);

    // A fresh store knows what the disk holds, too.
    engine::SaveStore next(dir);
    ASSERT_TRUE(next.Commit("UserData"));
    EXPECT_EQ(next.Writes(), 0u);
    // A change, or a document gone from the disk, is written.
    next.Set("UserData", "Gem", "1");
    ASSERT_TRUE(next.Commit("UserData"));
    std::filesystem::remove(dir / "UserData.json");
    ASSERT_TRUE(next.Commit("UserData"));
    EXPECT_EQ(next.Writes(), 2u);
    EXPECT_EQ(next.ReadCommitted("UserData", "Gem"), "1");
}

TEST_F(SaveStoreFaultTest, StaleTemporaryFilesAreNeverReadAndAreRemoved) {
    Seed("100");
    std::ofstream(dir / "UserData.json.tmp") << "{\"GoldCoin\": \"999\"}";
    std::ofstream(dir / "UserData.json.tmp-123-4") << "{\"GoldCo";
    std::ofstream(dir / "Other.json.tmp-1-1") << "not ours";
    engine::SaveStore store(dir);
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "100");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Other.json.tmp-1-1", "UserData.json"}));
    store.Set("UserData", "GoldCoin", "150");
    ASSERT_TRUE(store.Commit("UserData"));
    EXPECT_EQ(engine::SaveStore(dir).Get("UserData", "GoldCoin"), "150");
}

// Each store's temporary files are its own: two writers in one folder never take each other's
// file (the game itself allows one per folder; see DataFolderLock).
TEST_F(SaveStoreFaultTest, TemporaryFilesAreUniqueToTheirWriter) {
    engine::SaveStore a(dir);
    engine::SaveStore b(dir);
    std::vector<std::string> temps;
    auto record = [&](Step step) {
        if (step == Step::WriteTemp) {
            for (const std::string& f : Files())
                if (f.find(".tmp-") != std::string::npos) temps.push_back(f);
        }
        return 0;
    };
    a.SetFaultHook(record);
    b.SetFaultHook(record);
    for (int i = 0; i < 3; ++i) {
        a.Set("UserData", "A", std::to_string(i));
        b.Set("UserData", "B", std::to_string(i));
        ASSERT_TRUE(a.Commit("UserData"));
        ASSERT_TRUE(b.Commit("UserData"));
    }
    ASSERT_EQ(temps.size(), 6u);
    std::sort(temps.begin(), temps.end());
    EXPECT_EQ(std::unique(temps.begin(), temps.end()), temps.end());
    EXPECT_NE(temps[0].find("-" + std::to_string(::getpid()) + "-"), std::string::npos) << temps[0];
}

TEST_F(SaveStoreFaultTest, ALargeDocumentRoundTripsInTheSameFormat) {
    engine::SaveStore store(dir);
    nlohmann::json expected = nlohmann::json::object();  // keys in order, as the store keeps them
    std::map<std::string, std::string> sorted;
    for (int i = 0; i < 100000; ++i) {
        std::string key = "Key_" + std::to_string(i);
        std::string value =
            i % 7 == 0 ? "tab\tquote\"slash\\ 한글 " + std::to_string(i) : std::to_string(i * 3);
        store.Set("UserData", key, value);
        sorted[key] = value;
    }
    for (const auto& [k, v] : sorted)
        expected[k] = v;
    ASSERT_TRUE(store.Commit("UserData"));
    EXPECT_EQ(Read("UserData.json"), expected.dump(1, '\t') + "\n");
    engine::SaveStore next(dir);
    EXPECT_EQ(next.Values("UserData"), sorted);
}

TEST_F(SaveStoreFaultTest, TextThatIsNotUtf8IsRefusedWhenSetAndNeverBreaksACommit) {
    Seed("100");
    engine::SaveStore store(dir);
    const std::string bad[] = {"\xff", "abc\xc3", "\xed\xa0\x80", "\xc0\xaf"};
    for (const std::string& value : bad) {
        EXPECT_FALSE(store.Set("UserData", "GoldCoin", value));
        EXPECT_FALSE(store.Set("UserData", value, "1"));
        std::string error;
        EXPECT_FALSE(store.CommitBatch("UserData", {{"Gem", "5"}, {"GoldCoin", value}}, &error));
        EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
    }
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "100");
    EXPECT_FALSE(store.HasKey("UserData", "Gem"));
    EXPECT_TRUE(store.Set("UserData", "Name", "병사 Солдат"));
    ASSERT_TRUE(store.Commit("UserData"));
    EXPECT_EQ(engine::SaveStore(dir).Get("UserData", "Name"), "병사 Солдат");
}

TEST_F(SaveStoreFaultTest, ReadCommittedSeesTheDiskNotTheMemory) {
    Seed("100");
    engine::SaveStore store(dir);
    store.Set("UserData", "GoldCoin", "250");
    store.SetFaultHook([](Step step) { return step == Step::Rename ? EIO : 0; });
    EXPECT_FALSE(store.Commit("UserData"));
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "250");
    EXPECT_EQ(store.ReadCommitted("UserData", "GoldCoin"), "100");
    EXPECT_FALSE(store.ReadCommitted("UserData", "Gem"));
    EXPECT_FALSE(store.ReadCommitted("Other", "GoldCoin"));
}

}  // namespace
