/*
 * Builds the upgrade screen from three templates at start and removes those objects when it is
 * destroyed itself. The other parts of the screen reach it through Find and use its event to
 * announce changed resources.
 */
#include "game/preparation/DefensiveWallUpgradeManager.h"

#include <string>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/Enums.h"

namespace game {

void DefensiveWallUpgradeManager::Bind(engine::Binder& b) {
    b.Field("top_canvas", top_canvas, "template");
    b.Field("upgrade_canvas", upgrade_canvas, "template");
    b.Field("reward_canvas", reward_canvas, "template");
    b.Field("top_canvas_current", top_canvas_current);
    b.Field("upgrade_canvas_current", upgrade_canvas_current);
    b.Field("reward_canvas_current", reward_canvas_current);
}

DefensiveWallUpgradeManager* DefensiveWallUpgradeManager::Find(const engine::Scene& scene) {
    engine::GameObject* holder = scene.FindWithTag(kTag);
    return holder ? holder->GetComponent<DefensiveWallUpgradeManager>() : nullptr;
}

// Gives null without a log entry when the template or the catalogue is absent; a template that
// fails to instantiate is logged. Either way the remaining screens are still made.
engine::GameObject* DefensiveWallUpgradeManager::Make(const AssetPtr& asset) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!asset || !catalogue) return nullptr;
    std::string error;
    engine::GameObject* o =
        engine::InstantiateTemplate(GetScene(), *asset, nullptr, *catalogue, &error);
    if (!o) engine::Log::Error("the upgrade screen cannot make a screen: " + error);
    return o;
}

void DefensiveWallUpgradeManager::Start() {
    top_canvas_current = Make(top_canvas);
    upgrade_canvas_current = Make(upgrade_canvas);
    reward_canvas_current = Make(reward_canvas);
    // The references are kept beside the public pointers so that OnDestroy can tell which objects
    // still exist.
    made_[0].Reset(top_canvas_current);
    made_[1].Reset(upgrade_canvas_current);
    made_[2].Reset(reward_canvas_current);
    MakeSceneDialogue(GetScene(), NameOf(DialogueType::Dialogue_DefenceWall_Upgrade));
}

void DefensiveWallUpgradeManager::OnDestroy() {
    // A screen that was never made or has already gone gives null here and is skipped.
    for (auto& made : made_) {
        if (engine::GameObject* o = made.Get()) GetScene().Destroy(o);
    }
}

}  // namespace game
