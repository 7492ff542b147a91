#pragma once
// The equip button beside a soldier: it opens the equipment window for that soldier. It is
// shown between waves and hidden during them; the top bar's equip-display button flips it; it
// goes with the soldier's battle when the player leaves the front line.
#include "game/battle/BattleScreens.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class UIEquipDisplay : public UIBase, public UnitEquipDisplay {
public:
    engine::Button* equipButton = nullptr;
    UnitType unitType = UnitType::Unit_01;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnDestroy() override;

    void Initialize(UnitType type);
    void SetUnitType(UnitType type) override { Initialize(type); }
    void EquipButton_Clicked();

    // Handlers.
    void HideButton();
    void ShowButton();
    void ToggleButton();
    void FrontLineExit();

private:
    void Unsubscribe();
    engine::Ref<engine::Component> battleRef_;
    engine::Component* battle_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace game
