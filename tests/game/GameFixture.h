#pragma once
// A headless game for tests: the shipped content with a small overlay of sounds and sprites,
// a save store in a temporary folder, and the manager scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames until the common sets have loaded and the title state is recorded.
    void Boot();
    void Frames(int n);
    void SetSaved(const std::string& key, const std::string& value);
    std::string Saved(const std::string& key);

    std::filesystem::path root;
    std::unique_ptr<engine::ContentFS> content;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::LocalClock> clock;
    std::unique_ptr<engine::Random> random;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace game::testing
