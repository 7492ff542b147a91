/*
 * Boots a headless game, steps its scene manager through the menus into the battle scene, and
 * hands tests the battle manager and its creatures. ToBattle comes first, since StartWave and
 * FirstCreature use the manager singletons that it boots.
 */
#include "tests/battle/BattleFixture.h"

#include "engine/render/scene/RenderAssets.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"

namespace game::testing {

void BattleFixture::SetUp() {
    MakeFolder("battle");
    startInputFrames = true;  // each frame begins the input's frame, as the program does
}

void BattleFixture::AddLoaders(engine::AssetCatalogue& catalogue) {
    engine::RegisterRenderLoaders(catalogue);
}

void BattleFixture::Boot() {
    StartGame({.seed = 7, .seedGlobal = true});
    LoadManagers();
}

GameBattleManager* BattleFixture::ToBattle() {
    Boot();
    BeforeBattle();
    GameSceneManager* scenes = GameSceneManager::Instance();
    EXPECT_TRUE(scenes);
    if (!scenes) return nullptr;
    // Each scene gets three frames before the next is asked for, so the battle is looked up nine
    // frames after the first request.
    for (SceneState next :
         {SceneState::MainMenu, SceneState::Frontline_Menu, SceneState::Frontline}) {
        scenes->SceneTransition(next);
        Frames(3);
    }
    battle = GameBattleManager::Current();
    EXPECT_TRUE(battle);
    return battle;
}

void BattleFixture::StartWave() {
    GameSceneManager::Instance()->SceneTransition(SceneState::StartWave);
    Frames(1);
}

engine::GameObject* BattleFixture::FirstCreature() {
    for (auto& [tag, queue] : ObjectPooler::Instance()->poolDictionary) {
        for (engine::GameObject* o : queue) {
            auto* c = o->GetComponent<CreatureController>();
            // Pools also hold other kinds of object and creatures not yet used, so both are passed
            // over.
            if (c && c->spawnedOnce) return o;
        }
    }
    return nullptr;
}

void BattleFixture::Place(engine::GameObject* creature, const glm::vec3& at) {
    creature->GetTransform().SetPosition(at);
    // Synced at once, so a ray cast before the next frame already meets the creature at its new
    // place.
    if (auto* collider = creature->GetComponent<Collider>()) collider->SyncNow();
}

}  // namespace game::testing
