#pragma once
// One weapon in the equipment window: its picture, name and figures, a lock mark while the
// soldier has not bought it and a highlight while it is selected (or, as the window opens, while
// it is in the soldier's current slot).
#include <string>

#include "game/core/Enums.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipmentUICanvas;
struct WeaponItem;

class EquipmentElement : public UIBase {
public:
    WeaponItem* weaponItem = nullptr;
    EquipmentUICanvas* equipmentUICanvas = nullptr;
    UnitType unitType = UnitType::Unit_01;
    engine::Button* equipmentButton = nullptr;
    engine::GameObject* selectedGlow = nullptr;
    engine::Image* equipmentImage = nullptr;
    engine::Image* lockedImage = nullptr;
    engine::Text* name = nullptr;
    engine::Text* damage = nullptr;
    engine::Text* range = nullptr;
    engine::Text* accuracy = nullptr;
    engine::Text* rof = nullptr;
    // The weapon shown, for the driver and tests ("" for an empty slot of the page).
    std::string weaponName;

    void Bind(engine::Binder& b) override;
    void Awake() override;

    void Initialize(WeaponItem* item, EquipmentUICanvas* window, UnitType unit);
    void EquipmentButtonClicked();
    void Glow(bool on);
    bool Glowing() const;
    void ShowLock(bool locked);
};

}  // namespace game
