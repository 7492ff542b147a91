/*
 * Builds and runs a workplace's list of loot rows. The canvas makes the rows in Awake from the
 * manager's production tables, and later passes them new amounts by index. A row reads amounts,
 * capacities and storage levels through the manager found by its subclass's tag, sells or opens an
 * upgrade dialogue on a click, and swaps its two views when the manager raises upgradeModeEvent.
 * Selling everything is a routine that presses the rows' own sell handlers one after another.
 */
#include "game/settlement/ResourceList.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AddressableManager.h"
#include "game/core/LanguageManager.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/UIUpgrade.h"

namespace game {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Without a LanguageManager the key itself is returned, so a label still has some text.
std::string LanguageText(std::string_view key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetName(key) : std::string(key);
}

}  // namespace

void ResourceRow::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("icon", icon);
    b.Field("name_amount", name_amount);
    b.Field("sellButton", sellButton);
    b.Field("levelInfo", levelInfo);
    b.Field("upgradeButton", upgradeButton);
    b.Field("resourceModeCanvasGroup", resourceModeCanvasGroup);
    b.Field("storageModeCanvasGroup", storageModeCanvasGroup);
    b.Field("upgradeDialogue", upgradeDialogue, "template");
    b.Field("displayName", displayName);
    b.Field("levelTextString", levelTextString);
    b.Field("position", position);
    b.Field("red", red);
}

// The manager is looked up on every call and not kept, and it can be null, so callers check it
// before use.
ProductionManager* ResourceRow::Manager() const {
    return ProductionManager::Find(GetScene(), ManagerTag());
}

// Alpha alone would leave an invisible group still catching presses, so interaction and raycasts
// are switched together with it. The object itself stays active.
void ResourceRow::ShowView(engine::CanvasGroup* group, bool on) {
    if (!group) return;
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
}

void ResourceRow::Awake() {
    ShowView(storageModeCanvasGroup, false);
    ShowView(resourceModeCanvasGroup, true);
    // This flag has to agree with the two groups set above, because SwitchMode works out the next
    // view by flipping it.
    storageShown_ = false;
}

void ResourceRow::Start() {
    ConnectButtons<ResourceRow>(this,
                                {{sellButton, &ResourceRow::SellButton_Clicked},
                                 {upgradeButton, &ResourceRow::UpgradeButton_Clicked}},
                                true);
    if (ProductionManager* manager = Manager()) {
        manager->upgradeModeEvent.Subscribe(this, &ResourceRow::SwitchMode);
        subscribed_ = true;
    }
}

void ResourceRow::OnDisable() {
    ConnectButtons<ResourceRow>(this,
                                {{sellButton, &ResourceRow::SellButton_Clicked},
                                 {upgradeButton, &ResourceRow::UpgradeButton_Clicked}},
                                false);
    // Start may have found no manager, so the flag limits the unsubscribe to a row that did
    // subscribe, and clearing it keeps a second disable from repeating it.
    if (subscribed_) {
        if (ProductionManager* manager = Manager())
            manager->upgradeModeEvent.Unsubscribe(this, &ResourceRow::SwitchMode);
        subscribed_ = false;
    }
    StopSellGlow();
}

void ResourceRow::InitializeData(size_t lootPosition) {
    // The position is stored first because both update methods below read it to find their loot.
    position = static_cast<int32_t>(lootPosition);
    ProductionManager* manager = Manager();
    if (!manager) return;
    const std::string& key = manager->production.KeyAt(lootPosition);
    if (icon) {
        AddressableManager* assets = AddressableManager::Instance();
        icon->sprite = assets ? assets->GetUISprite(key) : nullptr;
    }
    // Both label texts must be set before the updates below, which join them with the amount and
    // the level.
    displayName = LanguageText(key);
    levelTextString = LanguageText("Level") + ": ";
    UpdateData_local(manager->production.AmountAt(lootPosition));
    UpdateData_Storage();
}

void ResourceRow::UpdateData_local(int32_t newValue) {
    ProductionManager* manager = Manager();
    int32_t capacity = manager ? manager->production.CapacityAt(static_cast<size_t>(position)) : 0;
    // Reaching the capacity is enough: with a capacity of 50, an amount of 50 is red and 49 is
    // white. Without a manager the capacity counts as 0, so 0 is red too. The flag is set even
    // when there is no text to colour.
    red = newValue >= capacity;
    if (!name_amount) return;
    name_amount->text = displayName + " " + std::to_string(newValue);
    name_amount->color = red ? kRed : kWhite;
}

void ResourceRow::UpdateData_Storage() {
    ProductionManager* manager = Manager();
    if (!manager) return;
    WorkplaceLedger& ledger = CampLedger();
    size_t at = static_cast<size_t>(position);
    // The stored level is refreshed from the ledger before it is read, so the text and the button
    // below follow the current save.
    manager->production.RefreshStorage(ledger, at);
    int32_t level = manager->production.StorageLevel(ledger, at);
    // Levels count from 1 against the table's size: with 5 storage rows, level 4 still offers an
    // upgrade, while level 5 shows "(MAX)" and hides the button.
    bool last = static_cast<size_t>(level) >= manager->production.Tables().storage.size();
    if (levelInfo) {
        levelInfo->text = levelTextString + std::to_string(level) + (last ? "(MAX)" : "");
    }
    if (upgradeButton) upgradeButton->GetObject().SetActive(!last);
}

void ResourceRow::GlowButton() {
    // A glow still running from an earlier sale is stopped first, so that two do not run on the
    // same button.
    StopSellGlow();
    SellGlowAnimate();
}

bool ResourceRow::IsNotEmpty() const {
    ProductionManager* manager = Manager();
    return manager && manager->production.AmountAt(static_cast<size_t>(position)) > 0;
}

int64_t ResourceRow::ConvertValue(int32_t value) const {
    ProductionManager* manager = Manager();
    if (!manager) return 0;
    // The loot table is indexed without a bounds check, so position must be a valid row, as
    // InitializeData sets it.
    return SaleValue(value,
                     manager->production.Tables().loots[static_cast<size_t>(position)].price);
}

void ResourceRow::SellButton_Clicked() {
    ProductionManager* manager = Manager();
    if (!manager) return;
    PlayClickSound();
    // An empty row gives the click sound and nothing else; SellAll makes the same test beforehand
    // to choose its pause.
    if (!IsNotEmpty()) return;
    // Any result other than Done leaves the shown amount as it was, with no coin sound and no
    // glow.
    if (manager->production.Sell(CampLedger(), static_cast<size_t>(position)) != PayResult::Done)
        return;
    PlayClickCoinSound();
    GlowButton();
    UpdateData_local(0);
}

void ResourceRow::UpgradeButton_Clicked() {
    ProductionManager* manager = Manager();
    if (!manager) return;
    PlayClickSound();
    WorkplaceLedger& ledger = CampLedger();
    size_t at = static_cast<size_t>(position);
    auto next = NextStorage(manager->production.Tables().storage,
                            manager->production.StorageLevel(ledger, at));
    if (!next) return;  // the last level offers nothing
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!upgradeDialogue || !catalogue) return;
    engine::GameObject* o =
        engine::InstantiateTemplate(GetScene(), *upgradeDialogue, nullptr, *catalogue);
    UIUpgrade* dialogue = o ? o->GetComponentInChildren<UIUpgrade>(true) : nullptr;
    if (!dialogue) return;
    // TapInteraction::Update returns early while this is false, so taps are ignored behind the
    // dialogue. It is cleared only once the dialogue exists; the returns above leave tapping as it
    // was.
    manager->interaction = false;
    std::string capacity = LanguageText("Capacity");
    // The dialogue gets the next level's figures, not the current ones. With English labels, a
    // next level of 3 and a capacity of 200, the description reads "Level: 3 Capacity: 200". The
    // last argument is the key of this loot's storage level.
    dialogue->InitializeData(this, capacity,
                             levelTextString + std::to_string(next->nextLevel) + " " + capacity +
                                 ": " + std::to_string(next->next.capacity),
                             std::to_string(next->next.upgradeCost_Gold),
                             std::to_string(next->next.upgradeCost_Gem),
                             StorageLevelKey(manager->production.KeyAt(at)));
}

void ResourceRow::SwitchMode() {
    // Level and button are refreshed before the views swap, so the storage view appears with
    // current data.
    UpdateData_Storage();
    storageShown_ = !storageShown_;
    ShowView(resourceModeCanvasGroup, !storageShown_);
    ShowView(storageModeCanvasGroup, storageShown_);
}

void ResourceListCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("rowTemplate", rowTemplate, "template");
    b.Field("rowParent", rowParent);
    b.Field("upgradeModeButton", upgradeModeButton);
    b.Field("sellAllButton", sellAllButton);
    b.Field("resourceMode", resourceMode);
    b.Field("columns", columns);
    b.Field("rowStep", rowStep);
    b.Field("rowsSold", rowsSold);
}

void ResourceListCanvas::Awake() {
    ProductionManager* manager = ProductionManager::Find(GetScene(), ManagerTag());
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    // made_ keeps a second Awake from adding the rows again. It is set only once the manager,
    // template and catalogue are all there.
    if (!manager || !rowTemplate || !catalogue || made_) return;
    made_ = true;
    engine::GameObject* parent = rowParent ? rowParent : &GetObject();
    for (size_t i = 0; i < manager->production.LootCount(); ++i) {
        engine::GameObject* o =
            engine::InstantiateTemplate(GetScene(), *rowTemplate, parent, *catalogue);
        ResourceRow* row = o ? o->GetComponentInChildren<ResourceRow>(true) : nullptr;
        if (!row) continue;
        o->name = "Row_" + manager->production.KeyAt(i);
        if (auto* rect = o->GetComponent<engine::RectTransform>()) {
            // At least one column is used, since a columns value of 0 would divide by zero below.
            int32_t across = std::max(columns, 1);
            int32_t column = static_cast<int32_t>(i) % across;
            int32_t line = static_cast<int32_t>(i) / across;
            rect->anchoredPosition = {column * rowStep.x, -line * rowStep.y};
        }
        row->InitializeData(i);
        resourceElementList.push_back(row);
    }
}

void ResourceListCanvas::Start() {
    ConnectButtons<ResourceListCanvas>(
        this,
        {{upgradeModeButton, &ResourceListCanvas::UpgradeModeButton_Clicked},
         {sellAllButton, &ResourceListCanvas::SellAllButton_Clicked}},
        true);
}

void ResourceListCanvas::OnDestroy() {
    // The routine works on this canvas and its rows, so it must not resume after the canvas is
    // destroyed. An id of 0 means that none is running.
    if (sellAll_) StopRoutine(sellAll_);
}

void ResourceListCanvas::UpdateResource(size_t resourceIndex, int32_t newValue) {
    ProductionManager* manager = ProductionManager::Find(GetScene(), ManagerTag());
    size_t at = resourceIndex;
    if (manager && resourceIndex < manager->production.Eligible().positions.size()) {
        // The index counts eligible loots, while the rows follow the whole table, so it is
        // translated here: with eligible positions {0, 2, 5}, index 1 updates row 2. An index
        // outside that list is used as a row number directly.
        at = manager->production.Eligible().positions[resourceIndex];
    }
    if (at < resourceElementList.size()) resourceElementList[at]->UpdateData_local(newValue);
}

void ResourceListCanvas::UpgradeModeButton_Clicked() {
    PlayClickSound();
    if (ProductionManager* manager = ProductionManager::Find(GetScene(), ManagerTag()))
        manager->UpgradeMode();
    resourceMode =
        resourceMode == ResourceMode::Resource ? ResourceMode::Upgrade : ResourceMode::Resource;
}

void ResourceListCanvas::SellAllButton_Clicked() {
    PlayClickSound();
    // Sell-all works only in the resource view; in the upgrade view the press just clicks.
    if (resourceMode == ResourceMode::Upgrade) return;
    // A second press starts again from the first row instead of running two passes at once. Rows
    // already emptied cost one frame each.
    if (sellAll_) StopRoutine(sellAll_);
    sellAll_ = StartRoutine(SellAll());
}

engine::Routine ResourceListCanvas::SellAll() {
    rowsSold = 0;
    for (size_t i = 0; i < resourceElementList.size(); ++i) {
        ResourceRow* row = resourceElementList[i];
        if (row->IsNotEmpty()) {
            row->SellButton_Clicked();
            ++rowsSold;
            engine::Log::Debug("SellAll: " + row->GetObject().name);
            // The pause comes only after a row that had something to sell; empty rows pass in one
            // frame. Three filled rows among ten take about 1.5 seconds and seven frames.
            co_await engine::WaitForSeconds{0.5f};
        } else {
            co_await engine::NextFrame{};
        }
    }
    // Clearing the id marks the pass as finished, so later code does not try to stop a routine
    // that has ended.
    sellAll_ = 0;
}

}  // namespace game
