#pragma once
// The equipment window of one soldier: the weapons of one category three to a page, a preview
// soldier showing the selected weapon, and the purchase and equip buttons. Weapons are bought
// per soldier with gold and gems; equipping puts a bought weapon into the soldier's slot of the
// current quick weapon slot number. Closing the window tells every soldier on the wall to
// reload its weapon.
//
// The equip and purchase buttons act on the selected element only: when a page or category
// change takes the selected element away, both are hidden until a weapon is selected again, so
// nothing is bought or equipped that the player no longer sees, and a category change clears the
// preview back to the soldier's own weapon. A purchase the player cannot pay is refused aloud
// ("ICant") and each short price shows in red for a moment; the purse pays or refuses it whole.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/AssetCatalogue.h"
#include "game/battle/BattleScreens.h"
#include "game/core/UIBase.h"
#include "game/preparation/WeaponInventory.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class EquipmentElement;
class PlayerUnitController;

class EquipmentUICanvas : public UIBase, public EquipmentWindow {
public:
    using AssetPtr = std::shared_ptr<const engine::Asset>;

    AssetPtr equipmentElement;                    // the element template
    engine::GameObject* elementParent = nullptr;  // where the elements are made
    float elementSpacing = 345.0f;                // the page's three places, centre to centre
    WeaponCategory weaponCategory = WeaponCategory::None;
    EquipmentElement* currentSelectedEquipment = nullptr;
    UnitType currentUnitType = UnitType::Unit_01;
    int32_t currentPage = 0;
    engine::Button* returnButton = nullptr;
    engine::Button* nextPageButton = nullptr;
    engine::Button* previousPageButton = nullptr;
    engine::Button* equipButton = nullptr;
    engine::Button* purchasebutton = nullptr;
    engine::Button* handgunCategoryButton = nullptr;
    engine::Button* submachinegunCategoryButton = nullptr;
    engine::Button* shotgunCategoryButton = nullptr;
    engine::Button* assaultRifleCategoryButton = nullptr;
    engine::Button* sniperRifleCategoryButton = nullptr;
    engine::Button* lightmachinegunCategoryButton = nullptr;
    engine::Button* heavyWeaponsCatergoryButton = nullptr;
    engine::Text* pageNumber = nullptr;
    engine::Text* purchase_equipmentName = nullptr;
    engine::Text* purchase_goldAmount = nullptr;
    engine::Text* purchase_gemAmount = nullptr;
    engine::Text* goldAmount = nullptr;
    engine::Text* gemAmount = nullptr;
    PlayerUnitController* playerUnitController = nullptr;
    // The category buttons' colours: the one shown, the others.
    glm::vec4 categoryShownColor{1.0f, 0.66f, 0.18f, 1.0f};
    glm::vec4 categoryColor{0.3f, 0.33f, 0.36f, 1.0f};
    // A price the player cannot pay shows in this colour for a moment (real seconds).
    glm::vec4 shortPriceColor{0.93f, 0.2f, 0.16f, 1.0f};
    float shortPriceSeconds = 1.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;

    void Initialize(UnitType unitType) override;
    void UpdateEquipment(int32_t pageIndex);
    void UpdatePlayerController();
    void PurchaseButtonClicked();
    void SetEquipmentButtonMode(bool alreadyEquipped);

    void ReturnButtonClicked();
    void NextPageButtonClicked();
    void PreviousPageButtonClicked();
    void EquipButtonClicked();
    void CategoryButtonClicked(WeaponCategory category);

    // From the elements.
    void Select(EquipmentElement* element);
    void SetSelection(EquipmentElement* element);
    EquipmentElement* Selection() const;
    // The quick weapon slot all soldiers carry (1 to 4).
    int32_t QuickSlot() const;
    bool SetUpFailed() const { return !inventory_; }

private:
    void ShowPanel(engine::Text* text, bool on);
    void ShowButton(engine::Button* button, bool on);
    void ShowBalances();
    void ShowCategory();
    void HideBuyAndEquip();
    // Back to the soldier's own weapon with no price shown (after a category change).
    void ClearPreview();
    void ShowShortPrice(engine::Text* price);
    void RestorePriceColours();
    std::string StoredSlotWeapon() const;

    std::optional<WeaponInventory> inventory_;
    engine::Ref<engine::Component> selectionRef_;
    // Prices shown in red, each with its own colour kept.
    std::vector<std::pair<engine::Text*, glm::vec4>> shortPrices_;
    float shortPriceTime_ = 0.0f;
};

}  // namespace game
