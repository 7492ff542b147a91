#pragma once
// A headless game for battle tests: the shipped content (with files of a test's own laid over
// it), a save store in a temporary folder, the manager scene, and the way to the battle scene as
// a player takes it.
#include <string>

#include "game/battle/GameBattleManager.h"
#include "game/core/Enums.h"
#include "tests/support/HeadlessGame.h"

namespace game::testing {

class BattleFixture : public HeadlessGameTest {
protected:
    void SetUp() override;
    void AddLoaders(engine::AssetCatalogue& catalogue) override;

    // The manager scene, up to the title screen.
    void Boot();
    // Boot, then the front-line menu and the battle scene; gives the battle manager.
    GameBattleManager* ToBattle();
    // Starts a wave as the start-wave button does, and lets the battle set it up.
    void StartWave();
    // Called by ToBattle between the boot and the battle scene.
    virtual void BeforeBattle() {}
    // The creature spawned first in the wave (the routine spawns one at once).
    engine::GameObject* FirstCreature();
    // Puts a creature at a world position (it goes on running from there).
    void Place(engine::GameObject* creature, const glm::vec3& at);

    GameBattleManager* battle = nullptr;
};

}  // namespace game::testing
