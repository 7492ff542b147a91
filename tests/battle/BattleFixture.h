#pragma once
// A headless game for battle tests: the shipped content (with files of a test's own laid over
// it), a save store in a temporary folder, the manager scene, and the way to the battle scene as
// a player takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/Enums.h"

namespace game::testing {

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file laid over the shipped content (before Boot).
    void Overlay(const std::string& relativePath, const std::string& text);
    // The manager scene, up to the title screen.
    void Boot();
    // Boot, then the front-line menu and the battle scene; gives the battle manager.
    GameBattleManager* ToBattle();
    // Starts a wave as the start-wave button does, and lets the battle set it up.
    void StartWave();
    // Called by ToBattle between the boot and the battle scene.
    virtual void BeforeBattle() {}
    void Frames(int n);
    // The creature spawned first in the wave (the routine spawns one at once).
    engine::GameObject* FirstCreature();
    // Puts a creature at a world position (it goes on running from there).
    void Place(engine::GameObject* creature, const glm::vec3& at);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void SetSaved(const std::string& key, const std::string& value);
    std::string Saved(const std::string& key);

    std::filesystem::path root;
    std::unique_ptr<engine::ContentFS> content;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::LocalClock> clock;
    std::unique_ptr<engine::Random> random;
    std::unique_ptr<engine::Scene> scene;
    GameBattleManager* battle = nullptr;
};

}  // namespace game::testing
