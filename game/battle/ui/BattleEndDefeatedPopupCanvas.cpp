/*
 * Ends a lost wave on screen and leads back to the wall. Awake picks the title's key, then Start
 * plays the sound, wires the button and starts the timer. The click and the timer both run
 * ConfirmButton_Clicked, where confirmed_ lets just the first of them through.
 */
#include "game/battle/ui/BattleEndDefeatedPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleRules.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/Language.h"
#include "game/core/ObjectPooler.h"

namespace game {

void BattleEndDefeatedPopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("confirmButton", confirmButton);
    b.Field("titleText", titleText);
    b.Field("autoConfirmDelay", autoConfirmDelay);
}

void BattleEndDefeatedPopupCanvas::Awake() {
    // The title's text is looked up when its screen starts: choose its key before then.
    GameBattleManager* battle = GameBattleManager::Current();
    Language* language = titleText ? titleText->GetComponent<Language>() : nullptr;
    if (battle && language) language->dataName = std::string(LossTextKey(battle->LastWaveLoss()));
}

void BattleEndDefeatedPopupCanvas::Start() {
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Defeat_01", 1.0f, 0.0f, 0.0f, true);
    }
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
    // A click and the timer can both arrive here; without this check the transition could be asked
    // for twice.
    if (confirmed_) return;
    confirmed_ = true;
    PlayClickSound();
    // If the scene has already left the defeat state, asking for Frontline would pull it out of
    // whatever state it is in now, so the popup then only closes.
    if (StillShowingWaveEnd(SceneState::BattleEnd_Defeat)) {
        if (GameBattleManager* battle = GameBattleManager::Current())
            battle->wonPreviousBattle = false;
        PopupSceneTransition(SceneState::Frontline);
    }
    GetScene().Destroy(&GetObject());
}

}  // namespace game
