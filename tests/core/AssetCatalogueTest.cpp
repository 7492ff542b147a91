// The asset catalogue: label loads complete in a later frame, fail as a whole, and release.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/TextAsset.h"

namespace {

struct AssetCatalogueTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<engine::ContentFS> fs;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    engine::Scene scene;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bulwark-assets-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "texts");
        std::ofstream(dir / "texts/a.txt") << "alpha";
        std::ofstream(dir / "texts/b.txt") << "beta";
        std::ofstream(dir / "catalogue.json") << R"({"assets": [
            {"folder": "texts", "suffix": ".txt", "kind": "text", "labels": ["Letters"]},
            {"name": "Ghost", "kind": "text", "path": "texts/missing.txt", "labels": ["Broken"]}
        ]})";
        fs = std::make_unique<engine::ContentFS>(dir);
        catalogue = std::make_unique<engine::AssetCatalogue>(*fs);
        catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
        std::string error;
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
    EXPECT_EQ(calls, 0);
    scene.Frame(0.016f);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(seen.succeeded);
    ASSERT_EQ(seen.assets.size(), 2u);
    EXPECT_EQ(seen.assets[0]->name, "a");
    EXPECT_EQ(seen.assets[1]->As<engine::TextAsset>()->text, "beta");
    EXPECT_TRUE(catalogue->IsHeld(id));
    catalogue->Release(id);
    EXPECT_FALSE(catalogue->IsHeld(id));
}

TEST_F(AssetCatalogueTest, FailuresReportAndDeliverNothing) {
    for (const char* label : {"Broken", "NoSuchLabel"}) {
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
    catalogue->Release(released);
    catalogue->Detach(detached);
    scene.Frame(0.016f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(catalogue->IsHeld(detached));
}

TEST_F(AssetCatalogueTest, PathsNeverLeaveTheContentFolder) {
    for (const char* path : {"../etc/passwd", "/etc/passwd", "texts/../../x"}) {
        EXPECT_FALSE(engine::ContentFS::IsSafeRelative(path)) << path;
        EXPECT_FALSE(catalogue->LoadByPath(path)) << path;
    }
    EXPECT_TRUE(engine::ContentFS::IsSafeRelative("texts/a.txt"));
}

}  // namespace
