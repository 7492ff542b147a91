/*
 * Shows one weapon item and passes clicks on to the equipment window that created it. The window
 * calls Initialize for each filled place of a page; from then on it decides which element glows
 * and when the lock disappears.
 */
#include "game/preparation/EquipmentElement.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AddressableManager.h"
#include "game/data/DataManager.h"
#include "game/preparation/EquipmentUICanvas.h"
#include "game/preparation/WeaponInventory.h"

namespace game {

void EquipmentElement::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("equipmentUICanvas", equipmentUICanvas);
    b.Field("unitType", unitType);
    b.Field("equipmentButton", equipmentButton);
    b.Field("selectedGlow", selectedGlow);
    b.Field("equipmentImage", equipmentImage);
    b.Field("lockedImage", lockedImage);
    b.Field("name", name);
    b.Field("damage", damage);
    b.Field("range", range);
    b.Field("accuracy", accuracy);
    b.Field("rof", rof);
    b.Field("weaponName", weaponName);
}

void EquipmentElement::Awake() {
    if (equipmentButton) {
        equipmentButton->onClick.Subscribe(this, &EquipmentElement::EquipmentButtonClicked);
    }
}

// Fills the element from the item, then derives the lock from the item and the glow from the
// soldier's stored quick slot. A null item leaves the texts and marks as they are.
void EquipmentElement::Initialize(WeaponItem* item, EquipmentUICanvas* window, UnitType unit) {
    weaponItem = item;
    equipmentUICanvas = window;
    unitType = unit;
    if (!item) return;
    weaponName = item->name;
    if (name) name->text = item->name;
    if (damage) damage->text = item->damage;
    if (range) range->text = item->range;
    if (accuracy) accuracy->text = item->accuracy;
    if (rof) rof->text = item->rof;
    engine::Log::Debug("WeaponSprite:" + item->spriteName + "___");
    if (equipmentImage) {
        AddressableManager* assets = AddressableManager::Instance();
        if (auto sprite = assets ? assets->GetUISprite(item->spriteName) : nullptr) {
            equipmentImage->sprite = sprite;
        }
    }
    ShowLock(!item->Bought());
    DataManager* data = DataManager::Instance();
    std::string equipped =
        data && window ? data->ReadUserData(QuickSlotWeaponKey(unit, window->QuickSlot())) : "";
    // The stored slot value counts as this weapon when it contains the weapon's name.
    if (equipped.find(item->name) != std::string::npos) {
        Glow(true);
        // Registers the selection directly instead of calling Select, so opening a page plays no
        // click sound and does not change the buy and equip buttons.
        if (window) window->SetSelection(this);
        engine::Log::Warning("GlowActivated");
    } else {
        Glow(false);
    }
}

void EquipmentElement::ShowLock(bool locked) {
    // The lock is hidden through its alpha, so its object stays active.
    if (lockedImage) lockedImage->color.a = locked ? 1.0f : 0.0f;
}

void EquipmentElement::EquipmentButtonClicked() {
    // An empty place of the page was never initialised and has no item, so a click on it goes
    // nowhere.
    if (equipmentUICanvas && weaponItem) equipmentUICanvas->Select(this);
}

void EquipmentElement::Glow(bool on) {
    if (selectedGlow) selectedGlow->SetActive(on);
}

bool EquipmentElement::Glowing() const {
    return selectedGlow && selectedGlow->ActiveSelf();
}

}  // namespace game
