/*
 * Closes a lost wave on a click or after a delay, whichever comes first. Start sets up both ways,
 * and both end in ConfirmButton_Clicked, where confirmed_ lets only the first through.
 */
#include "game/battle/ui/BattleEndDefeatedPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"

namespace game {

void BattleEndDefeatedPopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("confirmButton", confirmButton);
    b.Field("autoConfirmDelay", autoConfirmDelay);
}

void BattleEndDefeatedPopupCanvas::Start() {
    if (confirmButton) {
        confirmButton->onClick.Subscribe(this,
                                         &BattleEndDefeatedPopupCanvas::ConfirmButton_Clicked);
    }
    StartRoutine(ConfirmLater());
}

engine::Routine BattleEndDefeatedPopupCanvas::ConfirmLater() {
    co_await engine::WaitForSeconds{autoConfirmDelay};
    ConfirmButton_Clicked();
}

void BattleEndDefeatedPopupCanvas::ConfirmButton_Clicked() {
    if (confirmed_) return;
    confirmed_ = true;
    PlayClickSound();
    // If the game has already left the defeat state, no result is recorded and no scene change is
    // asked for; the popup is still destroyed.
    if (StillShowingWaveEnd(SceneState::BattleEnd_Defeat)) {
        if (GameBattleManager* battle = GameBattleManager::Current())
            battle->wonPreviousBattle = false;
        PopupSceneTransition(SceneState::Frontline);
    }
    GetScene().Destroy(&GetObject());
}

}  // namespace game
