// The save store: one JSON document per root, atomic commits, and recovery from a broken file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"

namespace {

// Gives each test an empty folder of its own, in which save stores are opened, committed to and
// opened again. A second store on the same folder plays the part of the next start: it shares no
// memory with the first, so what it returns was read from disk. Tests plant damaged or hand-made
// documents with Write before opening the store that should read them, and look at what is left in
// the folder with Files.
struct SaveStoreTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bulwark-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of this name, and its files
        // would be read as saves.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before a store opens it. An existing file is replaced.
        std::ofstream(dir / name) << text;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            out.push_back(e.path().filename().string());
        }
        // Directory iteration has no set order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(SaveStoreTest, CommittedValuesSurviveANewStore) {
    {
        engine::SaveStore store(dir);
        EXPECT_FALSE(store.HasKey("UserData", "GoldCoin"));
        store.Set("UserData", "GoldCoin", "500");
        store.Set("UserData", "Gem", " 7\r");
        ASSERT_TRUE(store.Commit("UserData"));
    }
    engine::SaveStore again(dir);
    EXPECT_EQ(again.Get("UserData", "GoldCoin"), "500");
    EXPECT_EQ(again.Get("UserData", "Gem"), " 7\r");  // kept exactly as written
    // A root with no document gives an empty result, not an error.
    EXPECT_FALSE(again.Get("Other", "GoldCoin"));
}

TEST_F(SaveStoreTest, BrokenDocumentIsKeptAsideAndTheLastGoodCopyIsUsed) {
    {
        // Two commits are needed: the first has no earlier document to copy, the second keeps the
        // first one as the copy.
        engine::SaveStore store(dir);
        store.Set("UserData", "GoldCoin", "100");
        store.Commit("UserData");
        store.Set("UserData", "GoldCoin", "200");
        store.Commit("UserData");  // 100 is now the last good copy
    }
    Write("UserData.json", "{\"GoldCoin\": \"2");  // torn
    // Taken before the store opens, so that only errors logged by this load count.
    uint64_t since = engine::Log::NextIndex();
    engine::SaveStore store(dir);
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "100");
    EXPECT_TRUE(
        engine::Log::Contains("UserData.json is not valid JSON", engine::LogLevel::Error, since));
    auto files = Files();
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) {
        // True only if the name starts with this prefix; the rest of the name is left open.
        return f.rfind("UserData.json.broken-", 0) == 0;
    }));
    // The broken file is never overwritten: the next commit writes a fresh document beside it.
    store.Set("UserData", "GoldCoin", "300");
    ASSERT_TRUE(store.Commit("UserData"));
    engine::SaveStore reread(dir);
    EXPECT_EQ(reread.Get("UserData", "GoldCoin"), "300");
}

TEST_F(SaveStoreTest, UnreadableDocumentsWithoutACopyStartEmpty) {
    // The first two are valid JSON of the wrong shape, an array and a value that is itself an
    // object; the third does not parse at all.
    const char* bad[] = {"[1, 2]", "{\"GoldCoin\": {\"x\": 1}}", "not json at all"};
    for (const char* text : bad) {
        // Each text needs an empty folder, or the file kept aside for the one before would add to
        // the count below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Write("UserData.json", text);
        engine::SaveStore store(dir);
        EXPECT_FALSE(store.HasKey("UserData", "GoldCoin")) << text;
        EXPECT_EQ(Files().size(), 1u) << text;  // only the file kept aside
    }
}

TEST_F(SaveStoreTest, ABatchIsOneCommitAndTheCopyBeforeItHoldsNoneOfIt) {
    {
        engine::SaveStore store(dir);
        store.Set("UserData", "GoldCoin", "500");
        store.Set("UserData", "BarrierLevel", "1");
        ASSERT_TRUE(store.Commit("UserData"));
        std::string error;
        // Had each pair been committed by itself, the last good copy would hold a mix such as 400
        // with level 1, which the end of this test would show.
        ASSERT_TRUE(store.CommitBatch(
            "UserData", {{"GoldCoin", "400"}, {"BarrierLevel", "2"}, {"GoldCoin", "350"}}, &error))
            << error;
        EXPECT_EQ(store.Get("UserData", "GoldCoin"), "350");  // the later pair of a key wins
        EXPECT_EQ(store.Get("UserData", "BarrierLevel"), "2");
    }
    engine::SaveStore again(dir);
    EXPECT_EQ(again.Get("UserData", "GoldCoin"), "350");
    EXPECT_EQ(again.Get("UserData", "BarrierLevel"), "2");
    // The last good copy is the document just before the batch: all of the old values.
    std::filesystem::rename(dir / "UserData.json", dir / "UserData.json.gone");
    // With the main document gone the store falls back to the last good copy.
    engine::SaveStore fromCopy(dir);
    EXPECT_EQ(fromCopy.Get("UserData", "GoldCoin"), "500");
    EXPECT_EQ(fromCopy.Get("UserData", "BarrierLevel"), "1");
}

TEST_F(SaveStoreTest, ARefusedBatchChangesNothingForReadersOrOnDisk) {
    engine::SaveStore store(dir);
    store.Set("UserData", "GoldCoin", "500");
    ASSERT_TRUE(store.Commit("UserData"));
    // The disk refuses the temporary file.
    store.SetFaultHook([](engine::SaveStore::Step step) {
        // A nonzero errno value makes the step fail; 0 lets it go on.
        return step == engine::SaveStore::Step::CreateTemp ? EACCES : 0;
    });
    std::string error;
    EXPECT_FALSE(store.CommitBatch("UserData", {{"GoldCoin", "0"}, {"Gem", "9"}}, &error));
    EXPECT_NE(error.find("UserData.json.tmp"), std::string::npos) << error;
    // Unlike values given to Set, which stay in memory after a failed Commit, those of a refused
    // batch are not kept: the reader still sees 500, not 0.
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "500");
    EXPECT_FALSE(store.HasKey("UserData", "Gem"));
    // This store has no hook and reads only what the disk holds.
    engine::SaveStore again(dir);
    EXPECT_EQ(again.Get("UserData", "GoldCoin"), "500");
    EXPECT_FALSE(again.HasKey("UserData", "Gem"));
}

TEST_F(SaveStoreTest, HandEditedNumbersReadAsText) {
    Write("UserData.json", "{\"GoldCoin\": 42, \"Registered\": \"1\"}");
    engine::SaveStore store(dir);
    // An unquoted number is accepted and returned as its text, while a nested object makes the
    // whole document unusable.
    EXPECT_EQ(store.Get("UserData", "GoldCoin"), "42");
    EXPECT_EQ(store.Get("UserData", "Registered"), "1");
}

}  // namespace
