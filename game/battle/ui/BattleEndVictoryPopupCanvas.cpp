/*
 * Shows the reward of a won wave and pays it once when the popup is confirmed by click or by
 * timer. Start works out the amounts and sets rewardReady_ only if that succeeds;
 * ConfirmButton_Clicked then checks the state, resets the wave, changes scene and calls PayReward.
 * The amounts are kept as text between those steps.
 */
#include "game/battle/ui/BattleEndVictoryPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/battle/ui/TopBarRules.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"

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
    // Replaces whatever Bind put in the field with the current instance, which may be null; then
    // no reward is worked out or paid.
    dataManager = DataManager::Instance();
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Victory_01", 1.0f, 0.0f, 0.0f, true);
    }
    if (confirmButton) {
        confirmButton->onClick.Subscribe(this, &BattleEndVictoryPopupCanvas::ConfirmButton_Clicked);
    }
    if (dataManager) {
        std::string next = dataManager->ReadUserData(UserDataType::NextLevel);
        std::string error;
        auto gold =
            VictoryGold(next, dataManager->proceduralLevelDataMapping.goldGainMultiplier, error);
        if (gold) {
            // The level just won is one below the stored next level: "5" gives "4". The
            // dereference relies on VictoryGold having refused a value that does not parse.
            currentLevel = std::to_string(*ParseTableInt(next) - 1);
            goldAmount = std::to_string(*gold);
            gemAmount = "1";
            rewardReady_ = true;
            if (gemText) gemText->text = "+ " + gemAmount;
            if (goldText) goldText->text = "+ " + goldAmount;
        } else {
            engine::Log::Error("the victory reward is withheld: " + error);
        }
    }
    // Started even when the reward is withheld, so the popup still closes by itself.
    StartRoutine(ConfirmLater());
}

engine::Routine BattleEndVictoryPopupCanvas::ConfirmLater() {
    co_await engine::WaitForSeconds{autoConfirmDelay};
    ConfirmButton_Clicked();
}

void BattleEndVictoryPopupCanvas::ConfirmButton_Clicked() {
    // The click and the timer share this method; without the flag the second call could pay again.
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
    PopupSceneTransition(SceneState::Frontline);
    // Must follow ResetWave and the transition, because the balances it reads have to include the
    // wave's gold already.
    PayReward();
    // Invoked after the payment, so listeners that read the balances find the new ones.
    if (GameBattleManager* battle = GameBattleManager::Current())
        battle->ResourceUpdateEvent_Invoke();
    GetScene().Destroy(&GetObject());
}

void BattleEndVictoryPopupCanvas::PayReward() {
    // rewardReady_ stays false when the amounts could not be worked out, so nothing is paid then.
    if (!rewardReady_ || !dataManager) return;
    // Both balances are read (after the wave's gold was banked) and checked before either is
    // written, so a broken value leaves both as they were.
    auto gem = dataManager->ReadUserDataInt(UserDataType::Gem);
    auto gold = dataManager->ReadUserDataInt(UserDataType::GoldCoin);
    auto reward = ParseTableInt(goldAmount);
    if (!gem || !gold || !reward) {
        engine::Log::Error("the victory reward is withheld: a balance is not a whole number");
        return;
    }
    // The sums are made in 64 bits: 2147483647 + 1 would overflow a 32-bit integer.
    dataManager->UpdateUserData(UserDataType::Gem, std::to_string(static_cast<int64_t>(*gem) + 1));
    dataManager->UpdateUserData(UserDataType::GoldCoin,
                                std::to_string(static_cast<int64_t>(*gold) + *reward));
    engine::Log::Debug("VictoryReward: +" + goldAmount + " gold, +1 gem");
}

}  // namespace game
