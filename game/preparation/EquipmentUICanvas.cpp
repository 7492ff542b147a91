/*
 * Drives the window in which one soldier's weapons are browsed, bought and equipped. Initialize
 * has to run before Start: it builds inventory_, and Start wires the page, category, buy and equip
 * buttons only if that succeeded. UpdateEquipment rebuilds the elements of a page, while Select
 * takes the picked element, updates the preview and chooses between the buy and the equip button.
 * A purchase is paid through the purse, and buying and equipping both hand the weapon to the
 * soldier through WeaponDataUpdate.
 */
#include "game/preparation/EquipmentUICanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/PlayerUnitController.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/data/TableValues.h"
#include "game/preparation/EquipmentElement.h"

namespace game {

void EquipmentUICanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("equipmentElement", equipmentElement, "template");
    b.Field("elementParent", elementParent);
    b.Field("elementSpacing", elementSpacing);
    b.Field("weaponCategory", weaponCategory);
    b.Field("currentSelectedEquipment", currentSelectedEquipment);
    b.Field("currentUnitType", currentUnitType);
    b.Field("currentPage", currentPage);
    b.Field("returnButton", returnButton);
    b.Field("nextPageButton", nextPageButton);
    b.Field("previousPageButton", previousPageButton);
    b.Field("equipButton", equipButton);
    b.Field("purchasebutton", purchasebutton);
    b.Field("handgunCategoryButton", handgunCategoryButton);
    b.Field("submachinegunCategoryButton", submachinegunCategoryButton);
    b.Field("shotgunCategoryButton", shotgunCategoryButton);
    b.Field("assaultRifleCategoryButton", assaultRifleCategoryButton);
    b.Field("sniperRifleCategoryButton", sniperRifleCategoryButton);
    b.Field("lightmachinegunCategoryButton", lightmachinegunCategoryButton);
    b.Field("heavyWeaponsCatergoryButton", heavyWeaponsCatergoryButton);
    b.Field("pageNumber", pageNumber);
    b.Field("purchase_equipmentName", purchase_equipmentName);
    b.Field("purchase_goldAmount", purchase_goldAmount);
    b.Field("purchase_gemAmount", purchase_gemAmount);
    b.Field("goldAmount", goldAmount);
    b.Field("gemAmount", gemAmount);
    b.Field("playerUnitController", playerUnitController);
    b.Field("categoryShownColor", categoryShownColor);
    b.Field("categoryColor", categoryColor);
}

// Slots run from 1 to 4; without a battle, or with an index outside that range, slot 1 is used. An
// index of 3 stays 3, while 0 and 5 both become 1.
int32_t EquipmentUICanvas::QuickSlot() const {
    GameBattleManager* battle = GameBattleManager::Current();
    int32_t q = battle ? battle->quickWeaponIndex : 1;
    return q >= 1 && q <= 4 ? q : 1;
}

std::string EquipmentUICanvas::StoredSlotWeapon() const {
    DataManager* data = DataManager::Instance();
    return data ? data->ReadUserData(QuickSlotWeaponKey(currentUnitType, QuickSlot())) : "";
}

// The reference is tested before the raw pointer is followed, and an element already marked as
// destroyed counts as no selection. Other methods should ask here instead of reading
// currentSelectedEquipment.
EquipmentElement* EquipmentUICanvas::Selection() const {
    return selectionRef_.Get() && !currentSelectedEquipment->IsDestroyed()
               ? currentSelectedEquipment
               : nullptr;
}

// Pointer and reference must change together: Selection checks the one and returns the other, so
// setting only the pointer would leave it guarded by the wrong element.
void EquipmentUICanvas::SetSelection(EquipmentElement* element) {
    currentSelectedEquipment = element;
    selectionRef_.Reset(element);
}

// Switches the text's parent, so the frame around the text goes with it; a text without a parent
// is switched by itself.
void EquipmentUICanvas::ShowPanel(engine::Text* text, bool on) {
    if (!text) return;
    engine::GameObject* panel = text->GetObject().Parent();
    (panel ? panel : &text->GetObject())->SetActive(on);
}

void EquipmentUICanvas::ShowButton(engine::Button* button, bool on) {
    if (button) button->GetObject().SetActive(on);
}

void EquipmentUICanvas::HideBuyAndEquip() {
    ShowButton(equipButton, false);
    ShowButton(purchasebutton, false);
}

// Reads the stored balances afresh. Nothing here listens for changes, so a step that spends gold
// or gems has to call this afterwards, as the purchase does.
void EquipmentUICanvas::ShowBalances() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (goldAmount) goldAmount->text = data->ReadUserData(UserDataType::GoldCoin);
    if (gemAmount) gemAmount->text = data->ReadUserData(UserDataType::Gem);
}

void EquipmentUICanvas::Initialize(UnitType unitType) {
    currentUnitType = unitType;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string error;
    // Joins the weapon table with this soldier's own list of unlocked weapons. On failure
    // inventory_ stays empty, which Start later takes as the sign to leave only the return button
    // usable.
    inventory_ = WeaponInventory::Build(data->weaponDataMapping,
                                        data->ReadUserData(WeaponsUnlockedKey(unitType)), error);
    if (!inventory_) {
        engine::Log::Error("the equipment window of " + std::string(NameOf(unitType)) +
                           " cannot be set up: " + error);
        return;
    }
    // None has no button and no page of its own here, so a window opened without a category begins
    // with handguns.
    if (weaponCategory == WeaponCategory::None) weaponCategory = WeaponCategory::Handgun;
    if (playerUnitController) {
        // The unit type is set first so that the controller is reinitialised for this soldier and
        // not for the one it held before.
        playerUnitController->unitType = unitType;
        playerUnitController->ReInitialize(true);
    }
    if (purchase_equipmentName) {
        purchase_equipmentName->text = data->ReadUserData(UnitWeaponKey(unitType));
    }
    UpdateEquipment(currentPage);
}

void EquipmentUICanvas::Start() {
    // Wired before the inventory check, so that the window can be closed even when its setup
    // failed.
    if (returnButton)
        returnButton->onClick.Subscribe(this, &EquipmentUICanvas::ReturnButtonClicked);
    HideBuyAndEquip();
    if (!inventory_) {
        // A broken list or table: only the way out is left.
        EnableDisableAllButtons(false);
        EnableDisableButton(returnButton, true);
        return;
    }
    if (nextPageButton)
        nextPageButton->onClick.Subscribe(this, &EquipmentUICanvas::NextPageButtonClicked);
    if (previousPageButton)
        previousPageButton->onClick.Subscribe(this, &EquipmentUICanvas::PreviousPageButtonClicked);
    if (equipButton) equipButton->onClick.Subscribe(this, &EquipmentUICanvas::EquipButtonClicked);
    if (purchasebutton)
        purchasebutton->onClick.Subscribe(this, &EquipmentUICanvas::PurchaseButtonClicked);
    // The order must match WeaponCategory, whose value is the index plus 1 because None is not a
    // button: index 0 is handguns with value 1, and index 6 heavy weapons with value 7.
    // ShowCategory repeats this list and relies on the same order.
    engine::Button* categories[] = {handgunCategoryButton,      submachinegunCategoryButton,
                                    shotgunCategoryButton,      assaultRifleCategoryButton,
                                    sniperRifleCategoryButton,  lightmachinegunCategoryButton,
                                    heavyWeaponsCatergoryButton};
    for (int32_t i = 0; i < 7; ++i) {
        if (engine::Button* b = categories[i]) {
            // A fresh constant for each pass, captured by value, so each handler keeps its own
            // category after the loop has moved on.
            auto category = static_cast<WeaponCategory>(i + 1);
            b->onClick.Subscribe(b, [this, category] { CategoryButtonClicked(category); });
        }
    }
    ShowPanel(purchase_equipmentName, true);
    ShowPanel(purchase_goldAmount, false);
    ShowPanel(purchase_gemAmount, false);
    ShowBalances();
    // Needed although a category is opened just below: CategoryButtonClicked returns early when
    // that category is already the current one, and the buttons would then keep their initial
    // colours.
    ShowCategory();
    DataManager* data = DataManager::Instance();
    std::string current = StoredSlotWeapon();
    // The window opens on the category of the weapon in the current slot. If that weapon or its
    // category cannot be found, the page made by Initialize stays.
    const WeaponData* row = data ? data->weaponDataMapping.Find(current) : nullptr;
    auto category = row ? ParseEnum<WeaponCategory>(row->category) : std::nullopt;
    if (category) {
        CategoryButtonClicked(*category);
    } else {
        engine::Log::Error("the weapon \"" + current + "\" in " +
                           QuickSlotWeaponKey(currentUnitType, QuickSlot()) +
                           " has no category in the weapon table");
    }
}

void EquipmentUICanvas::UpdateEquipment(int32_t pageIndex) {
    if (!inventory_) return;
    engine::Log::Debug("ClearingEquipmentElements");
    if (elementParent) {
        bool selectionGone = false;
        EquipmentElement* selected = Selection();
        // A copy of the list, so the loop does not depend on the parent's own list while its
        // children are being destroyed.
        std::vector<engine::GameObject*> children = elementParent->Children();
        for (engine::GameObject* child : children) {
            if (selected && &selected->GetObject() == child) selectionGone = true;
            GetScene().Destroy(child);
        }
        // The selected element has just been destroyed with the old page. Without this the buy and
        // equip buttons would stay visible for a weapon that is no longer selected.
        if (selectionGone) {
            SetSelection(nullptr);
            HideBuyAndEquip();
        }
    }
    std::vector<WeaponItem*> items = inventory_->GetWeaponItems(weaponCategory, pageIndex);
    if (pageNumber) {
        // Page indexes start at 0 but are shown from 1: index 0 with a highest page of 2 reads
        // "1/3".
        pageNumber->text = std::to_string(pageIndex + 1) + "/" +
                           std::to_string(inventory_->GetMaxPage(weaponCategory) + 1);
    }
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!equipmentElement || !catalogue) return;
    for (size_t i = 0; i < static_cast<size_t>(WeaponInventory::kPageSize); ++i) {
        std::string error;
        engine::GameObject* o = engine::InstantiateTemplate(GetScene(), *equipmentElement,
                                                            elementParent, *catalogue, &error);
        // Elements made before the failure stay on the page; the remaining places are not tried.
        if (!o) {
            engine::Log::Error("the equipment window cannot make an element: " + error);
            return;
        }
        o->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (auto* place = o->GetComponent<engine::RectTransform>()) {
            // Centres the page on its middle element: indexes 0, 1 and 2 land at minus one
            // spacing, 0 and plus one spacing.
            place->anchoredPosition.x = (static_cast<float>(i) - 1.0f) * elementSpacing;
        }
        auto* element = o->GetComponent<EquipmentElement>();
        if (i < items.size()) {
            if (element) element->Initialize(items[i], this, currentUnitType);
        } else if (auto* group = o->GetComponent<engine::CanvasGroup>()) {
            // An empty slot keeps the page's three places; it shows nothing and takes no touch.
            group->alpha = 0.0f;
            group->interactable = false;
            group->blocksRaycasts = false;
        }
    }
}

// Pressing the category already shown gives only the click sound, so the page and the selection
// survive it.
void EquipmentUICanvas::CategoryButtonClicked(WeaponCategory category) {
    PlayClickSound();
    if (category == weaponCategory) return;
    weaponCategory = category;
    // The old index may lie beyond the last page of the new category.
    currentPage = 0;
    // Cleared first: the new page selects the soldier's own weapon when it is on it.
    ClearPreview();
    UpdateEquipment(currentPage);
    ShowCategory();
}

void EquipmentUICanvas::ClearPreview() {
    // The weapon picked in the other category is no longer on screen: the preview goes back to
    // the soldier's own weapon, without a price, until a weapon of this category is selected.
    if (EquipmentElement* previous = Selection()) previous->Glow(false);
    SetSelection(nullptr);
    HideBuyAndEquip();
    // Done while the price panels are being put away, so a price marked as short does not come
    // back in red with the next weapon.
    RestorePriceColours();
    ShowPanel(purchase_equipmentName, true);
    ShowPanel(purchase_goldAmount, false);
    ShowPanel(purchase_gemAmount, false);
    std::string current = StoredSlotWeapon();
    if (purchase_equipmentName) purchase_equipmentName->text = current;
    if (playerUnitController) {
        // A stored name that is no known weapon leaves the preview model unchanged, though the
        // name itself is still shown.
        if (auto weapon = ParseEnum<WeaponName>(current))
            playerUnitController->WeaponDisplayUpdate(*weapon);
    }
}

void EquipmentUICanvas::ShowCategory() {
    engine::Button* categories[] = {handgunCategoryButton,      submachinegunCategoryButton,
                                    shotgunCategoryButton,      assaultRifleCategoryButton,
                                    sniperRifleCategoryButton,  lightmachinegunCategoryButton,
                                    heavyWeaponsCatergoryButton};
    for (int32_t i = 0; i < 7; ++i) {
        auto* image = categories[i] ? categories[i]->GetComponent<engine::Image>() : nullptr;
        if (!image) continue;
        bool shown = static_cast<WeaponCategory>(i + 1) == weaponCategory;
        image->color = shown ? categoryShownColor : categoryColor;
    }
}

void EquipmentUICanvas::NextPageButtonClicked() {
    PlayClickSound();
    // The neighbouring page is checked before currentPage moves, so a press at the last page
    // changes nothing and the index stays valid.
    if (!inventory_ || !inventory_->IsPageValid(weaponCategory, currentPage + 1)) return;
    ++currentPage;
    UpdateEquipment(currentPage);
}

void EquipmentUICanvas::PreviousPageButtonClicked() {
    PlayClickSound();
    // On the first page this asks about index -1 and leaves the answer to IsPageValid, the same
    // check as for the next page.
    if (!inventory_ || !inventory_->IsPageValid(weaponCategory, currentPage - 1)) return;
    --currentPage;
    UpdateEquipment(currentPage);
}

// The element must not be null. Picking the same element again keeps its glow, since only a
// different previous one is switched off.
void EquipmentUICanvas::Select(EquipmentElement* element) {
    PlayClickSound();
    EquipmentElement* previous = Selection();
    if (previous && previous != element) previous->Glow(false);
    element->Glow(true);
    // Has to precede the two updates below, which take the weapon from Selection and not from the
    // parameter.
    SetSelection(element);
    UpdatePlayerController();
    bool alreadyEquipped = element->weaponItem &&
                           StoredSlotWeapon().find(element->weaponItem->name) != std::string::npos;
    SetEquipmentButtonMode(alreadyEquipped);
}

// Changes only what the preview displays, through WeaponDisplayUpdate; WeaponDataUpdate is left to
// the equip and purchase handlers, so looking at an unbought weapon does not equip it.
void EquipmentUICanvas::UpdatePlayerController() {
    EquipmentElement* selected = Selection();
    if (!selected || !selected->weaponItem || !playerUnitController) return;
    if (auto weapon = ParseEnum<WeaponName>(selected->weaponItem->name)) {
        playerUnitController->WeaponDisplayUpdate(*weapon);
    }
}

// A bought weapon shows no price, and the equip button only if it is not in the current slot. An
// unbought one shows its price and the buy button, whatever alreadyEquipped says.
void EquipmentUICanvas::SetEquipmentButtonMode(bool alreadyEquipped) {
    EquipmentElement* selected = Selection();
    if (!selected || !selected->weaponItem) return;
    const WeaponItem& item = *selected->weaponItem;
    engine::Log::Debug(item.isUnlocked + " ______________________");
    if (item.Bought()) {
        ShowButton(equipButton, !alreadyEquipped);
        ShowButton(purchasebutton, false);
        ShowPanel(purchase_equipmentName, true);
        ShowPanel(purchase_goldAmount, false);
        ShowPanel(purchase_gemAmount, false);
    } else {
        ShowButton(equipButton, false);
        ShowButton(purchasebutton, true);
        ShowPanel(purchase_equipmentName, true);
        ShowPanel(purchase_goldAmount, true);
        ShowPanel(purchase_gemAmount, true);
        if (purchase_goldAmount) purchase_goldAmount->text = item.price_gold;
        if (purchase_gemAmount) purchase_gemAmount->text = item.price_gem;
    }
    if (purchase_equipmentName) purchase_equipmentName->text = item.name;
}

void EquipmentUICanvas::EquipButtonClicked() {
    PlayClickSound();
    PlayEquipSound();
    EquipmentElement* selected = Selection();
    if (!selected || !selected->weaponItem || !playerUnitController) return;
    // Checked again here even though the equip button is hidden for unbought weapons, so the rule
    // does not rest on the button's visibility alone.
    if (!selected->weaponItem->Bought()) {
        engine::Log::Warning("an unbought weapon cannot be equipped");
        return;
    }
    if (auto weapon = ParseEnum<WeaponName>(selected->weaponItem->name)) {
        playerUnitController->WeaponDataUpdate(*weapon);
    }
    // The weapon is now in use, so there is nothing left to equip until another one is selected.
    ShowButton(equipButton, false);
}

void EquipmentUICanvas::PurchaseButtonClicked() {
    DataManager* data = DataManager::Instance();
    EquipmentElement* selected = Selection();
    if (!data || !selected || !selected->weaponItem) {
        // Nothing selected that the player can see: nothing is bought.
        engine::Log::Warning("no weapon is selected to buy");
        return;
    }
    WeaponItem& item = *selected->weaponItem;
    if (item.Bought()) {
        engine::Log::Warning(item.name + " is bought already");
        return;
    }
    // Everything is read and checked before anything is written.
    auto weapon = ParseEnum<WeaponName>(item.name);
    // The price charged comes from this table row; the item's price texts serve only for display.
    const WeaponRow* row = data->weaponRows.Find(item.name);
    std::string error;
    if (!weapon || !row) error = "\"" + item.name + "\" is not a weapon of the weapon table";
    std::optional<std::string> unlocked;
    std::string unlockedKey = WeaponsUnlockedKey(currentUnitType);
    // Works out the complete new list of unlocked weapons without storing it. The purse receives
    // it together with the price, so the payment and the unlocking are asked for in one command.
    if (error.empty())
        unlocked = WithWeaponUnlocked(data->ReadUserData(unlockedKey), *weapon, error);
    if (!error.empty() || !unlocked) {
        engine::Log::Error("the weapon is not bought: " + error);
        return;
    }
    PurseQuote paid = data->purse.Run(
        WeaponPurchaseCommand(item.name, unlockedKey, *unlocked, row->price_gold, row->price_gem));
    if (!paid.Accepted()) {
        PlayClickSound();
        // Short of gold or gems: the refusal voice, and the price that is short shows in red
        // for a moment. A broken balance or a refused commit is logged by the purse.
        if (paid.refusal == PurseRefusal::NotEnough) {
            PlayICant();
            // Must come before the new marks: a second press while a price is still red would
            // otherwise record red as its normal colour and leave it so.
            RestorePriceColours();
            auto gold = data->purse.Balance(NameOf(UserDataType::GoldCoin));
            auto gem = data->purse.Balance(NameOf(UserDataType::Gem));
            // Gold and gems are judged separately. With 500 gold and 20 gems against a price of
            // 800 and 10, only the gold price turns red. A balance that cannot be read marks
            // nothing.
            if (gold && *gold < row->price_gold) ShowShortPrice(purchase_goldAmount);
            if (gem && *gem < row->price_gem) ShowShortPrice(purchase_gemAmount);
        }
        return;
    }
    PlayClickCoinSound();
    PlayEquipSound();
    ShowBalances();
    engine::Log::Debug("WeaponBought: " + item.name + " for " +
                       std::string(NameOf(currentUnitType)));
    // A bought weapon is equipped at once, without a press of the equip button.
    if (playerUnitController) playerUnitController->WeaponDataUpdate(*weapon);
    selected->ShowLock(false);
    selected->Glow(true);
    // The inventory was built from the list as it stood before the purchase and is not rebuilt
    // here, so its item has to be marked as well. Otherwise selecting the weapon again would offer
    // it for sale.
    item.isUnlocked = "1";
    UpdatePlayerController();
    HideBuyAndEquip();
    ShowPanel(purchase_equipmentName, true);
    if (purchase_equipmentName) purchase_equipmentName->text = item.name;
    ShowPanel(purchase_goldAmount, false);
    ShowPanel(purchase_gemAmount, false);
}

// Remembers the present colour before changing it. All marked prices share one timer, which
// restarts with each mark, so two short prices return to normal together.
void EquipmentUICanvas::ShowShortPrice(engine::Text* price) {
    if (!price) return;
    shortPrices_.push_back({price, price->color});
    price->color = shortPriceColor;
    shortPriceTime_ = shortPriceSeconds;
}

// Harmless when nothing is marked: the loop is empty and the timer is simply zero. Clearing the
// list is also what stops the countdown in Update.
void EquipmentUICanvas::RestorePriceColours() {
    for (const auto& [text, colour] : shortPrices_)
        text->color = colour;
    shortPrices_.clear();
    shortPriceTime_ = 0.0f;
}

void EquipmentUICanvas::Update() {
    if (shortPrices_.empty()) return;
    // Real time: the window may be open while the battle's time stands still.
    shortPriceTime_ -= GetScene().GetTime().unscaledDeltaTime;
    if (shortPriceTime_ <= 0.0f) RestorePriceColours();
}

void EquipmentUICanvas::ReturnButtonClicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        // Raised before the window is destroyed, so those who react to the return still find it in
        // place.
        scenes->ReturnedFromEquipmentEventTrigger();
    }
    GetScene().Destroy(&GetObject());
}

}  // namespace game
