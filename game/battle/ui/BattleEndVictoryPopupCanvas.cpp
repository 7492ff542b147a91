#include "game/battle/ui/BattleEndVictoryPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"

namespace game {

void BattleEndVictoryPopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("confirmButton", confirmButton);
    b.Field("dataManager", dataManager);
    b.Field("currentLevel", currentLevel);
    b.Field("gemText", gemText);
    b.Field("goldText", goldText);
    b.Field("gemAmount", gemAmount);
    b.Field("goldAmount", goldAmount);
    b.Field("autoConfirmDelay", autoConfirmDelay);
}

void BattleEndVictoryPopupCanvas::Start() {
    dataManager = DataManager::Instance();
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Victory_01", 1.0f, 0.0f, 0.0f, true);
    }
    if (confirmButton) {
        confirmButton->onClick.Subscribe(this, &BattleEndVictoryPopupCanvas::ConfirmButton_Clicked);
    }
    // The reward is the battle's, owed since the wave was won and paid when the wave ends; the
    // popup only shows it.
    GameBattleManager* battle = GameBattleManager::Current();
    const auto& reward = battle ? battle->OwedVictoryReward() : std::nullopt;
    if (reward && dataManager) {
        auto next = dataManager->ReadUserDataInt(UserDataType::NextLevel);
        currentLevel = next ? std::to_string(static_cast<int64_t>(*next) - 1) : "";
        goldAmount = std::to_string(reward->gold);
        gemAmount = std::to_string(reward->gem);
        if (gemText) gemText->text = "+ " + gemAmount;
        if (goldText) goldText->text = "+ " + goldAmount;
    }
    StartRoutine(ConfirmLater());
}

engine::Routine BattleEndVictoryPopupCanvas::ConfirmLater() {
    co_await engine::WaitForSeconds{autoConfirmDelay};
    ConfirmButton_Clicked();
}

void BattleEndVictoryPopupCanvas::ConfirmButton_Clicked() {
    if (confirmed_) return;
    confirmed_ = true;
    PlayClickSound();
    if (!StillShowingWaveEnd(SceneState::BattleEnd_Victory)) {
        // The battle left the wave's end some other way: nothing to confirm, nothing paid.
        GetScene().Destroy(&GetObject());
        return;
    }
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        battle->wonPreviousBattle = true;
        battle->ResetWave();
    }
    // The wave's end banks its gold and reward; the purse's change refreshes the top bar.
    PopupSceneTransition(SceneState::Frontline);
    GetScene().Destroy(&GetObject());
}

}  // namespace game
