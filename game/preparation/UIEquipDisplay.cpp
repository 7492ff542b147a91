/*
 * Shows, hides and flips a soldier's equip button in answer to scene and battle events, and passes
 * a click on to the current battle with the stored unit type. Awake makes the subscriptions, and
 * Unsubscribe takes the event handlers back, guarded by subscribed_. Both FrontLineExit and
 * OnDestroy go through Unsubscribe, so either may come first.
 */
#include "game/preparation/UIEquipDisplay.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/GameSceneManager.h"

namespace game {

void UIEquipDisplay::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("equipButton", equipButton);
    b.Field("unitType", unitType);
}

void UIEquipDisplay::Awake() {
    if (equipButton) equipButton->onClick.Subscribe(this, &UIEquipDisplay::EquipButton_Clicked);
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveStartEvent.Subscribe(this, &UIEquipDisplay::HideButton);
        scenes->waveEndEvent.Subscribe(this, &UIEquipDisplay::ShowButton);
        scenes->frontLineExitEvent.Subscribe(this, &UIEquipDisplay::FrontLineExit);
    }
    // Remembers the very battle subscribed to, since Current() may name another one, or none, by
    // the time of unsubscribing. With no battle here, battleRef_ stays empty and the toggle event
    // is never connected.
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        battle->equipDisplayModeToggleEvent.Subscribe(this, &UIEquipDisplay::ToggleButton);
        battle_ = battle;
        battleRef_.Reset(battle);
    }
    subscribed_ = true;
}

void UIEquipDisplay::Unsubscribe() {
    // Clearing the flag before the work makes a second call return at once.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &UIEquipDisplay::HideButton);
        scenes->waveEndEvent.Unsubscribe(this, &UIEquipDisplay::ShowButton);
        scenes->frontLineExitEvent.Unsubscribe(this, &UIEquipDisplay::FrontLineExit);
    }
    // battleRef_ is asked before the raw battle_ is used. The cast holds because Awake sets both
    // from the same GameBattleManager.
    if (battleRef_.Get()) {
        static_cast<GameBattleManager*>(battle_)->equipDisplayModeToggleEvent.Unsubscribe(
            this, &UIEquipDisplay::ToggleButton);
    }
}

void UIEquipDisplay::OnDestroy() {
    Unsubscribe();
}

void UIEquipDisplay::Initialize(UnitType type) {
    unitType = type;
}

void UIEquipDisplay::EquipButton_Clicked() {
    PlayClickSound();
    if (GameBattleManager* battle = GameBattleManager::Current())
        battle->SpawnEquipmentWindow(unitType);
}

void UIEquipDisplay::HideButton() {
    if (equipButton) equipButton->GetObject().SetActive(false);
}

void UIEquipDisplay::ShowButton() {
    if (equipButton) equipButton->GetObject().SetActive(true);
}

// Flips whatever state the button has now and remembers nothing: a button toggled off during a
// pause between waves is shown again by the next wave end.
void UIEquipDisplay::ToggleButton() {
    if (equipButton) equipButton->GetObject().SetActive(!equipButton->GetObject().ActiveSelf());
}

void UIEquipDisplay::FrontLineExit() {
    Unsubscribe();
    GetScene().Destroy(&GetObject());
}

}  // namespace game
