/*
 * Fills a dialogue with the texts of a storage upgrade and, on confirm, has the row's production
 * buy it. InitializeData has to run first, since it ties the dialogue to its row, and both buttons
 * reach the manager through that row. A purchase or a cancel turns the manager's interaction flag
 * back on and destroys the dialogue.
 */
#include "game/settlement/UIUpgrade.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/data/TableValues.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/ResourceList.h"

namespace game {

void UIUpgrade::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("title", title);
    b.Field("nextlevelInfo", nextlevelInfo);
    b.Field("nextPriceInfo_gold", nextPriceInfo_gold);
    b.Field("nextPriceInfo_gem", nextPriceInfo_gem);
    b.Field("confirmButton", confirmButton);
    b.Field("cancelButton", cancelButton);
    b.Field("upgradeDataName", upgradeDataName);
    b.Field("nextUpgradePrice_gold", nextUpgradePrice_gold);
    b.Field("nextUpgradePrice_gem", nextUpgradePrice_gem);
}

void UIUpgrade::Start() {
    ConnectButtons<UIUpgrade>(this,
                              {{confirmButton, &UIUpgrade::ConfirmButton_Clicked},
                               {cancelButton, &UIUpgrade::CancelButton_Clicked}},
                              true);
}

void UIUpgrade::InitializeData(ResourceRow* row, std::string_view titleText,
                               std::string_view nextLevelInfo, std::string_view goldCost,
                               std::string_view gemCost, std::string_view dataName) {
    row_ = row;
    rowRef_.Reset(row);
    // A cast that does not fit gives null, so these two pointers tell which kind of row opened the
    // dialogue.
    parentResourceElement = dynamic_cast<WorkplaceResourceElement*>(row);
    parentResourceElement_farm = dynamic_cast<FarmResourceElement*>(row);
    if (title) title->text = std::string(titleText);
    if (nextlevelInfo) nextlevelInfo->text = std::string(nextLevelInfo);
    if (nextPriceInfo_gold) nextPriceInfo_gold->text = std::string(goldCost);
    if (nextPriceInfo_gem) nextPriceInfo_gem->text = std::string(gemCost);
    upgradeDataName = std::string(dataName);
    // A price text that does not parse is kept as 0. The charge does not come from these numbers:
    // BuyStorage gets only the ledger and the row's position.
    nextUpgradePrice_gold = ParseTableInt(goldCost).value_or(0);
    nextUpgradePrice_gem = ParseTableInt(gemCost).value_or(0);
}

void UIUpgrade::ConfirmButton_Clicked() {
    // row_ is a plain pointer, used only while rowRef_ holds. With the row gone, confirm just
    // clicks and the dialogue stays.
    ResourceRow* row = rowRef_ ? row_ : nullptr;
    ProductionManager* manager = row ? row->Manager() : nullptr;
    if (!manager) {
        PlayClickSound();
        return;
    }
    // The price is charged and the level raised together, or nothing changes.
    auto bought = manager->production.BuyStorage(CampLedger(), static_cast<size_t>(row->position));
    // An empty result and a refused payment both end here, before the row is refreshed.
    if (!bought || *bought != PayResult::Done) {
        PlayClickSound();
        return;
    }
    PlayClickCoinSound();
    row->UpdateData_Storage();
    row->UpdateData_local(manager->production.AmountAt(static_cast<size_t>(row->position)));
    row->GlowButton();
    manager->interaction = true;
    GetScene().Destroy(&GetObject());
}

void UIUpgrade::CancelButton_Clicked() {
    PlayClickSound();
    Close();
}

void UIUpgrade::Close() {
    // This groups as (rowRef_ && row_) ? ... : nullptr, so a lost row gives no manager and the
    // dialogue still goes.
    if (ProductionManager* manager = rowRef_ && row_ ? row_->Manager() : nullptr)
        manager->interaction = true;
    GetScene().Destroy(&GetObject());
}

}  // namespace game
