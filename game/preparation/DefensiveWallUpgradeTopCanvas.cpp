/*
 * Fills the resource bar once at Start and again whenever the upgrade manager raises its
 * resourceUpdateEvent. The subscription is made in Start and taken back in OnDisable, with
 * subscribed_ recording whether there is one to take back. Without a manager the bar still shows
 * its first figures but is not refreshed by the event.
 */
#include "game/preparation/DefensiveWallUpgradeTopCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/TopBarFigures.h"
#include "game/preparation/DefensiveWallUpgradeManager.h"

namespace game {

void DefensiveWallUpgradeTopCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("grainText", grainText);
    b.Field("gemText", gemText);
    b.Field("goldText", goldText);
    b.Field("populationText", populationText);
    b.Field("upgradeManager", upgradeManager);
    b.Field("dataManager", dataManager);
}

void DefensiveWallUpgradeTopCanvas::Start() {
    dataManager = DataManager::Instance();
    upgradeManager = DefensiveWallUpgradeManager::Find(GetScene());
    // Kept beside the raw pointer so that OnDisable can tell whether the manager still exists.
    managerRef_.Reset(upgradeManager);
    if (upgradeManager) {
        upgradeManager->resourceUpdateEvent.Subscribe(
            this, &DefensiveWallUpgradeTopCanvas::UpdateResources);
        subscribed_ = true;
    }
    if (backButton) {
        backButton->onClick.Subscribe(this, &DefensiveWallUpgradeTopCanvas::BackButton_Clicked);
    }
    UpdateResources();
}

void DefensiveWallUpgradeTopCanvas::OnDisable() {
    if (!subscribed_) return;
    // Cleared first, so a second OnDisable finds nothing to undo.
    subscribed_ = false;
    // The manager destroys this screen along with itself and may be gone already; the raw pointer
    // is followed only while the reference still finds it.
    if (managerRef_.Get()) {
        upgradeManager->resourceUpdateEvent.Unsubscribe(
            this, &DefensiveWallUpgradeTopCanvas::UpdateResources);
    }
}

void DefensiveWallUpgradeTopCanvas::UpdateResources() {
    if (!dataManager) return;
    ShowTopBarFigures(goldText, gemText, grainText, populationText);
}

void DefensiveWallUpgradeTopCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->SceneTransition(SceneState::Frontline_Menu);
    }
}

}  // namespace game
