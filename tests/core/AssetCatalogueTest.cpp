// The asset catalogue: label loads complete in a later frame, fail as a whole, and release.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/TextAsset.h"

namespace {

// Builds a small content folder on disk, points a ContentFS and a catalogue at it, and checks what
// loads by label, path and file deliver. LoadByLabel returns an id at once, while its callback
// runs during a later scene.Frame, which is why SetUp adds the catalogue to the scene and tests
// step a frame before looking at results. Loaders are registered and the manifest read before
// anything is loaded. Tests that need another loader or manifest build their own catalogue over
// the same folder.
struct AssetCatalogueTest : ::testing::Test {
    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the scene goes before the catalogue it holds a
    // pointer to, and the catalogue before the file system it was built from.
    std::unique_ptr<engine::ContentFS> fs;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    engine::Scene scene;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bulwark-assets-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run left behind, since its TearDown never ran.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "texts");
        // Each temporary stream closes at the end of its statement, so the text is on disk before
        // the catalogue reads it.
        std::ofstream(dir / "texts/a.txt") << "alpha";
        std::ofstream(dir / "texts/b.txt") << "beta";
        // The folder entry makes one asset per .txt file, named without the suffix ("a", "b").
        // Ghost points at a file that is never written, so the label Broken has to fail.
        std::ofstream(dir / "catalogue.json") << R"({"assets": [
            {"folder": "texts", "suffix": ".txt", "kind": "text", "labels": ["Letters"]},
            {"name": "Ghost", "kind": "text", "path": "texts/missing.txt", "labels": ["Broken"]}
        ]})";
        fs = std::make_unique<engine::ContentFS>(dir);
        catalogue = std::make_unique<engine::AssetCatalogue>(*fs);
        catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs on a half-built
        // catalogue.
        ASSERT_TRUE(catalogue->LoadManifest("catalogue.json", error)) << error;
        scene.AddSystem(catalogue.get());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(AssetCatalogueTest, LabelLoadCompletesInALaterFrame) {
    int calls = 0;
    engine::AssetCatalogue::LoadResult seen;
    auto id = catalogue->LoadByLabel("Letters", [&](const auto& r) {
        ++calls;
        seen = r;
    });
    // Were the callback run inside LoadByLabel, it would fire before the caller had stored the id.
    EXPECT_EQ(calls, 0);
    scene.Frame(0.016f);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(seen.succeeded);
    ASSERT_EQ(seen.assets.size(), 2u);
    EXPECT_EQ(seen.assets[0]->name, "a");
    EXPECT_EQ(seen.assets[1]->As<engine::TextAsset>()->text, "beta");
    // Completion does not end the hold; the id stays held until Release.
    EXPECT_TRUE(catalogue->IsHeld(id));
    catalogue->Release(id);
    EXPECT_FALSE(catalogue->IsHeld(id));
}

TEST_F(AssetCatalogueTest, FailuresReportAndDeliverNothing) {
    // Broken is in the manifest but its file is absent; NoSuchLabel is in no entry. Both must
    // still reach the callback.
    for (const char* label : {"Broken", "NoSuchLabel"}) {
        // Starts from values opposite to the expected ones, so a callback that never runs fails
        // the test too.
        bool succeeded = true;
        size_t count = 99;
        catalogue->LoadByLabel(label, [&](const auto& r) {
            succeeded = r.succeeded;
            count = r.assets.size();
        });
        scene.Frame(0.016f);
        EXPECT_FALSE(succeeded) << label;
        EXPECT_EQ(count, 0u) << label;
    }
}

TEST_F(AssetCatalogueTest, ReleasedOrDetachedLoadsDoNotCallBack) {
    int calls = 0;
    auto released = catalogue->LoadByLabel("Letters", [&](const auto&) { ++calls; });
    auto detached = catalogue->LoadByLabel("Letters", [&](const auto&) { ++calls; });
    // Both calls come before the first frame, while the callbacks are still pending. Detach drops
    // only the callback and keeps the hold.
    catalogue->Release(released);
    catalogue->Detach(detached);
    scene.Frame(0.016f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(catalogue->IsHeld(detached));
}

TEST_F(AssetCatalogueTest, PathsNeverLeaveTheContentFolder) {
    // The last path starts inside the folder but goes one level down and two up, ending one above
    // the root.
    for (const char* path : {"../etc/passwd", "/etc/passwd", "texts/../../x"}) {
        EXPECT_FALSE(engine::ContentFS::IsSafeRelative(path)) << path;
        EXPECT_FALSE(catalogue->LoadByPath(path)) << path;
    }
    EXPECT_TRUE(engine::ContentFS::IsSafeRelative("texts/a.txt"));
}

// A loader that hands out something other than what the kind's readers expect.
struct Count {
    int value = 0;
};
class CountLoader : public engine::AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".txt"}; }
    // Ignores the file's content, so a 7 read later can only have come from this loader.
    engine::AssetData Load(const engine::ContentFS&, const std::string&, std::string&) override {
        return std::make_shared<Count>(Count{7});
    }
};

TEST_F(AssetCatalogueTest, AssetsAreReadOnlyAsTheTypeTheirLoaderMade) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::AssetLoader> loader;
        bool readsAsText;
        bool readsAsCount;
        bool wrongTypeLogged;  // when read as the type it does not hold
    };
    const Case cases[] = {
        {"text loader", std::make_shared<engine::TextLoader>(), true, false, true},
        {"count loader", std::make_shared<CountLoader>(), false, true, true},
        {"undecoded file",
         std::make_shared<engine::UndecodedFileLoader>(std::vector<std::string>{".txt"}), false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate catalogue per row, because the fixture's own already has the text loader
        // registered for this kind.
        engine::AssetCatalogue own(*fs);
        own.RegisterLoader("text", c.loader);
        std::string error;
        ASSERT_TRUE(own.LoadManifest("catalogue.json", error)) << error;
        auto asset = own.LoadFile("texts/b.txt", "text");
        ASSERT_TRUE(asset);

        // Marks the log position so that only lines written by the reads below count, not those of
        // earlier rows.
        uint64_t since = engine::Log::NextIndex();
        const engine::TextAsset* text = asset->As<engine::TextAsset>();
        const Count* count = asset->As<Count>();
        EXPECT_EQ(text != nullptr, c.readsAsText);
        EXPECT_EQ(count != nullptr, c.readsAsCount);
        if (text) {
            EXPECT_EQ(text->text, "beta");
        }
        if (count) {
            EXPECT_EQ(count->value, 7);
        }
        // For the text loader row the message must say it holds engine::TextAsset, not the Count
        // asked for; the count row swaps the two.
        const std::string wanted = c.readsAsText ? "Count" : "engine::TextAsset";
        const std::string held = c.readsAsText ? "engine::TextAsset" : "Count";
        const bool logged = engine::Log::Contains("asset \"b\" (text, texts/b.txt) holds",
                                                  engine::LogLevel::Error, since);
        EXPECT_EQ(logged, c.wrongTypeLogged);
        if (c.wrongTypeLogged) {
            EXPECT_TRUE(engine::Log::Contains(held + ", not the", since));
            EXPECT_TRUE(engine::Log::Contains(wanted + " asked for", since));
        }
        // Asked again, it still gives nothing but says so only once.
        since = engine::Log::NextIndex();
        if (c.readsAsText) {
            EXPECT_EQ(asset->As<Count>(), nullptr);
        }
        if (c.readsAsCount) {
            EXPECT_EQ(asset->As<engine::TextAsset>(), nullptr);
        }
        EXPECT_FALSE(engine::Log::Contains("holds", engine::LogLevel::Error, since));
    }
}

// A broken asset of a kind the game can do without is left out of its label (named in the
// result); any other broken asset fails the label naming the asset and its file. Either way the
// broken file is logged once, however often it is asked for.
TEST_F(AssetCatalogueTest, BrokenOptionalAssetsAreSkippedAndEveryBrokenFileIsLoggedOnce) {
    // Replaces the manifest on disk after the fixture's catalogue has read the old one, so only
    // the catalogues built below see it. Hum shares its label with the two good texts, so its
    // failure decides whether 2 assets or 0 arrive.
    std::ofstream(dir / "catalogue.json") << R"({"assets": [
        {"folder": "texts", "suffix": ".txt", "kind": "text", "labels": ["Letters"]},
        {"name": "Hum", "kind": "sound", "path": "texts/missing.snd", "labels": ["Letters"]}
    ]})";
    struct Case {
        const char* what;
        bool optional;
        bool succeeded;
        size_t delivered;
        std::vector<std::string> skipped;
    };
    const Case cases[] = {
        {"a sound the game can do without", true, true, 2, {"Hum"}},
        {"a required asset", false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AssetCatalogue own(*fs);
        own.RegisterLoader("text", std::make_shared<engine::TextLoader>());
        own.RegisterLoader("sound", std::make_shared<engine::UndecodedFileLoader>(
                                        std::vector<std::string>{".snd"}));
        if (c.optional) own.SetOptionalKind("sound");
        std::string error;
        ASSERT_TRUE(own.LoadManifest("catalogue.json", error)) << error;
        engine::Scene world;
        world.AddSystem(&own);
        const uint64_t since = engine::Log::NextIndex();
        std::vector<engine::AssetCatalogue::LoadResult> results;
        // Three loads, each finished by its own frame, so the later ones ask again for a file
        // already known to be broken. Each must still report the full result.
        for (int i = 0; i < 3; ++i) {
            own.LoadByLabel("Letters", [&](const auto& r) { results.push_back(r); });
            world.Frame(0.016f);
        }
        ASSERT_EQ(results.size(), 3u);
        for (const auto& r : results) {
            EXPECT_EQ(r.succeeded, c.succeeded);
            EXPECT_EQ(r.assets.size(), c.delivered);
            EXPECT_EQ(r.skipped, c.skipped);
            if (!c.succeeded) {
                EXPECT_NE(r.error.find("asset \"Hum\" (texts/missing.snd)"), std::string::npos)
                    << r.error;
            }
        }
        size_t logged = 0;
        for (const engine::LogLine& line : engine::Log::LinesSince(since)) {
            // rfind from position 0 matches only at the start of the line, so the asset's name has
            // to lead the message.
            if (line.level == engine::LogLevel::Error &&
                line.text.find("(texts/missing.snd) cannot be loaded") != std::string::npos &&
                line.text.rfind("asset \"Hum\"", 0) == 0) {
                ++logged;
            }
        }
        // One line for three loads, and one again in the second row, so what was already logged
        // must be remembered per catalogue.
        EXPECT_EQ(logged, 1u);
    }
}

TEST_F(AssetCatalogueTest, UndecodedFilesMustExist) {
    engine::UndecodedFileLoader loader({".txt"});
    std::string error;
    engine::AssetData found = loader.Load(*fs, "texts/a.txt", error);
    ASSERT_TRUE(found.Get<engine::UndecodedFile>());
    EXPECT_EQ(found.Get<engine::UndecodedFile>()->path, "texts/a.txt");
    // Asking for a type the data does not hold gives null.
    EXPECT_FALSE(found.Get<engine::TextAsset>());
    // The loader hands out only a path, yet it must notice a missing file at load time.
    EXPECT_FALSE(loader.Load(*fs, "texts/none.txt", error));
    EXPECT_NE(error.find("texts/none.txt"), std::string::npos) << error;
}

}  // namespace
