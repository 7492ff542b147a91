/*
 * Gives the battle's popups their shared steps as free functions, which look up the manager or top
 * bar they need at the time of the call and keep no state of their own. A popup that confirms a
 * wave's end asks StillShowingWaveEnd before PopupSceneTransition, so that a late confirm does not
 * move a scene that has gone on.
 */
#include "game/battle/ui/BattlePopups.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/InBattleTopCanvas.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"

namespace game {

void PopupSceneTransition(SceneState state) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

bool StillShowingWaveEnd(SceneState state) {
    GameSceneManager* scenes = GameSceneManager::m_Instance.Get();
    return scenes && scenes->currentSceneState == state;
}

void GiveUpWave(engine::Scene& scene) {
    // Set before the loss is reported, so that whatever LoseWave sets off already finds the flag
    // on the top bar.
    if (auto* top = scene.FindObjectOfType<InBattleTopCanvas>()) top->forceEnded = true;
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        battle->LoseWave(WaveLoss::GivenUp);
    } else {
        // With no battle to record the loss, the defeat state is entered directly.
        PopupSceneTransition(SceneState::BattleEnd_Defeat);
    }
}

float ChosenGameSpeed(const engine::Scene& scene) {
    auto* top = scene.FindObjectOfType<InBattleTopCanvas>();
    return top ? top->GetCurrentGameSpeed() : 1.0f;
}

bool MakeSceneDialogue(engine::Scene& scene, std::string_view name) {
    AddressableManager* assets = AddressableManager::Instance();
    auto asset = assets ? assets->GetSceneAsset(name) : nullptr;
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    // A missing asset manager ends here too, since asset is then null.
    if (!asset || !catalogue) {
        engine::Log::Warning("no dialogue \"" + std::string(name) +
                             "\" among the loaded scene assets");
        return false;
    }
    std::string error;
    if (!engine::InstantiateTemplate(scene, *asset, nullptr, *catalogue, &error)) {
        engine::Log::Error("the dialogue \"" + std::string(name) + "\" cannot be made: " + error);
        return false;
    }
    return true;
}

}  // namespace game
