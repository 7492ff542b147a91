#pragma once
// A small world for data tests: a scene, a save store in a fresh temporary folder, the shipped
// content with an asset catalogue that reads text assets, all wired into engine::Services.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/TextAsset.h"
#include "game/core/Fatal.h"
#include "game/core/Singleton.h"
#include "game/data/DataManager.h"
#include "game/data/SaveHealth.h"

namespace datatest {

inline std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bulwark-data-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
    // string and not a constant.
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A text asset made from a string, as the catalogue would make it from a file.
inline std::shared_ptr<const engine::Asset> TextAssetOf(std::string text,
                                                        std::string path = "test.csv") {
    auto asset = std::make_shared<engine::Asset>();
    asset->name = std::filesystem::path(path).stem().string();
    asset->kind = "text";
    asset->path = path;
    asset->data = std::make_shared<engine::TextAsset>(engine::TextAsset{std::move(text)});
    return asset;
}

class DataWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game::SingletonRegistry::ResetForNewRun();
        game::ClearFatal();
        game::SaveHealth::Current().Reset();
        folder = MakeTempFolder();
        content = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT);
        catalogue = std::make_unique<engine::AssetCatalogue>(*content);
        catalogue->RegisterLoader("text", std::make_shared<engine::TextLoader>());
        store = std::make_unique<engine::SaveStore>(folder);
        scene = std::make_unique<engine::Scene>();
        engine::Scene::SetCurrent(scene.get());
        auto& services = engine::Services::Get();
        services.saveStore = store.get();
        services.assets = catalogue.get();
        services.content = content.get();
        services.dataFolder = folder.string();
        logStart = engine::Log::NextIndex();
    }

    void TearDown() override {
        scene->Clear();
        engine::Scene::SetCurrent(nullptr);
        engine::Services::Get() = engine::Services{};
        game::ClearFatal();
        // The error_code overload reports a failed removal without throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A fresh store over the same folder, as on the next start of the game.
    void Restart() {
        // The assignment destroys the old store, which leaves the pointer in Services dangling
        // until the next line replaces it.
        store = std::make_unique<engine::SaveStore>(folder);
        engine::Services::Get().saveStore = store.get();
    }

    std::filesystem::path SavePath() const { return folder / "UserData.json"; }

    // A small set of defaults: a camp with gold, gems and its first level, five residents.
    static void SetSmallDefaults(game::DataManager& m) {
        m.userData_game_text =
            TextAssetOf("key,value\nGoldCoin,3000\nGem,20\nNextLevel,1", "Game.csv");
        for (auto* field :
             {&m.userData_character_text, &m.userData_resource_text, &m.userData_mine_text,
              &m.userData_farm_text, &m.userData_residential_text}) {
            *field = TextAssetOf("key,value\nPopulation,5", "Other.csv");
        }
    }

    bool Logged(std::string_view part, engine::LogLevel level) const {
        return engine::Log::Contains(part, level, logStart);
    }

    std::filesystem::path folder;
    // The catalogue is built on *content, so content is declared first and therefore destroyed
    // after it.
    std::unique_ptr<engine::ContentFS> content;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::Scene> scene;
    uint64_t logStart = 0;
};

}  // namespace datatest
