/*
 * Runs six upgrade rows through one shared pair of methods, Show and Buy, with rows_ leading from
 * a row's number to its widgets. Start fetches the data manager and the words before the first
 * display, because composing a row needs both. Buy plans the purchase from the stored level, lets
 * the purse carry it out and calls Show, which reads the level again. The stored level is thus the
 * only record of progress; no copy of it is kept here.
 */
#include "game/preparation/DefensiveWallUpgrade.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/preparation/DefensiveWallUpgradeManager.h"

namespace game {

// Each entry holds the address of a member pointer, not its value, because the widgets are still
// null here and Bind fills them in later. The entries must follow the order of UpgradeRow, since
// Show uses the row as the index. A copy of this object would still point into the one it was
// copied from.
DefensiveWallUpgrade::DefensiveWallUpgrade()
    : rows_{{&wallNextLevel, &wallGold, &wallGem, &wallInfo, &wallUpgradeButton},
            {&repairNextLevel, &repairGold, &repairGem, &repairInfo, &repairUpgradeButton},
            {&grenadeNextLevel, &grenadeGold, &grenadeGem, &grenadeInfo, &grenadeUpgradeButton},
            {&mortarNextLevel, &mortarGold, &mortarGem, &mortarInfo, &mortarUpgradeButton},
            {&airstrikeNextLevel, &airstrikeGold, &airstrikeGem, &airstrikeInfo,
             &airstrikeUpgradeButton},
            {&electricFenceNextLevel, &electricFenceGold, &electricFenceGem, &electricFenceInfo,
             &electricFenceUpgradeButton}} {}

void DefensiveWallUpgrade::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("dataManager", dataManager);
    b.Field("languageManager", languageManager);
    b.Field("upgradeManager", upgradeManager);
    // Same order as rows_: index 1 gives "repair" + "Gold", so the field "repairGold" is bound
    // through rows_[1].gold into the member of that name.
    static constexpr const char* kPrefixes[upgradeRowCount] = {
        "wall", "repair", "grenade", "mortar", "airstrike", "electricFence"};
    for (int i = 0; i < upgradeRowCount; ++i) {
        std::string p = kPrefixes[i];
        b.Field(p + "NextLevel", *rows_[i].nextLevel);
        b.Field(p + "Gold", *rows_[i].gold);
        b.Field(p + "Gem", *rows_[i].gem);
        b.Field(p + "Info", *rows_[i].info);
        b.Field(p + "UpgradeButton", *rows_[i].button);
    }
    b.Field("numberString", words.number);
    b.Field("nextLevelString", words.nextLevel);
    b.Field("mortarString", words.mortar);
    b.Field("airstrikeString", words.airstrike);
    b.Field("electricFenceString", words.electricFence);
    b.Field("wallNextLevelString", words.wallNextLevel);
    b.Field("repairNextLevelString", words.repairNextLevel);
    b.Field("grenadeNextLevelString", words.grenadeNextLevel);
    b.Field("damageString", words.damage);
    b.Field("repairString", words.repair);
}

void DefensiveWallUpgrade::Start() {
    using Handler = void (DefensiveWallUpgrade::*)();
    // This order must match rows_ as well; with two entries swapped, a button would buy the
    // upgrade of another row.
    constexpr Handler handlers[upgradeRowCount] = {
        &DefensiveWallUpgrade::WallUpgradeButton_Clicked,
        &DefensiveWallUpgrade::RepairUpgradeButton_Clicked,
        &DefensiveWallUpgrade::GrandeUpgradeButton_Clicked,
        &DefensiveWallUpgrade::MortarUpgradeButton_Clicked,
        &DefensiveWallUpgrade::AirstrikeUpgradeButton_Clicked,
        &DefensiveWallUpgrade::ElectricFenceUpgradeButton_Clicked};
    for (int i = 0; i < upgradeRowCount; ++i) {
        if (engine::Button* button = *rows_[i].button) button->onClick.Subscribe(this, handlers[i]);
    }
    dataManager = DataManager::Instance();
    upgradeManager = DefensiveWallUpgradeManager::Find(GetScene());
    languageManager = LanguageManager::Instance();
    // Without a language manager the words stay as they were bound, and the rows are still shown.
    if (languageManager) {
        words.number = languageManager->GetName("Number");
        words.nextLevel = languageManager->GetName("NextLevel");
        words.mortar = languageManager->GetName("Mortar");
        words.airstrike = languageManager->GetName("Airstrike");
        words.electricFence = languageManager->GetName("ElectricFence");
        words.wallNextLevel = languageManager->GetName("WallNextLevel");
        words.repairNextLevel = languageManager->GetName("RepairNextLevel");
        words.grenadeNextLevel = languageManager->GetName("GrenadeNextLevel");
        words.damage = languageManager->GetName("Damage");
        words.repair = languageManager->GetName("Repair");
    }
    // Has to come last: Show returns at once without dataManager, and it passes the words fetched
    // above into each row's text.
    UpdateAllDisplay();
}

void DefensiveWallUpgrade::UpdateAllDisplay() {
    UpdateWallDisplay();
    UpdateRepair();
    UpdateGrenade();
    UpdateMortar();
    UpdateAirstrike();
    UpdateElectricFence();
}

// Composes the complete row before touching any widget, so an error leaves the row on screen as it
// was. Widgets that are not bound are skipped one by one.
void DefensiveWallUpgrade::Show(UpgradeRow row) {
    if (!dataManager) return;
    const RowWidgets& w = rows_[static_cast<size_t>(row)];
    UpgradeTableView table(*dataManager, row);
    std::string error;
    // The "CurrentLevel" word is handed over as a callable, so it is looked up only if the
    // composing asks for it.
    auto shown = ComposeUpgradeRow(
        table, dataManager->ReadUserData(RowInfoOf(row).levelKey), words,
        [this] {
            return languageManager ? languageManager->GetName("CurrentLevel") : std::string();
        },
        error);
    if (!shown) {
        engine::Log::Error("the upgrade row cannot be shown: " + error);
        return;
    }
    if (*w.nextLevel) (*w.nextLevel)->text = shown->levelText;
    if (*w.info) (*w.info)->text = shown->infoText;
    // At the maximum the button (in the repair row its parent) and the cost display go.
    if (engine::Button* button = *w.button) {
        engine::GameObject* holder = &button->GetObject();
        if (row == UpgradeRow::Repair && holder->Parent()) holder = holder->Parent();
        holder->SetActive(!shown->atMax);
    }
    if (*w.gold) {
        // The cost display is reached through the gold text's parent; a gold text without a parent
        // hides nothing.
        if (engine::GameObject* costs = (*w.gold)->GetObject().Parent())
            costs->SetActive(!shown->atMax);
    }
    // The cost texts keep their old contents at the maximum, as no further level is left to price.
    if (shown->atMax) return;
    if (*w.gold) (*w.gold)->text = shown->goldText;
    if (*w.gem) (*w.gem)->text = shown->gemText;
}

// The plan is made before any sound or payment, so an unreadable level or table ends the purchase
// with only a log entry.
void DefensiveWallUpgrade::Buy(UpgradeRow row) {
    engine::Log::Debug("ButtonClicked");
    if (!dataManager) return;
    const UpgradeRowInfo& info = RowInfoOf(row);
    UpgradeTableView table(*dataManager, row);
    std::string error;
    auto plan = PlanUpgradePurchase(table, dataManager->ReadUserData(info.levelKey), error);
    if (!plan) {
        engine::Log::Error("the upgrade is not bought: " + error);
        return;
    }
    PlayClickSound();
    // The new level and both costs travel in one command, so this class never writes the level
    // apart from the payment.
    PurseQuote paid = dataManager->purse.Run(
        UpgradeCommand(info.levelKey, plan->nextLevel, plan->goldCost, plan->gemCost));
    if (!paid.Accepted()) {
        // Short of gold or gems: the player hears it. A broken balance or a refused commit is
        // logged by the purse, and nothing was spent.
        if (paid.refusal == PurseRefusal::NotEnough) PlayICant();
        return;
    }
    PlayClickCoinSound();
    engine::Log::Debug(std::string(NameOf(info.levelKey)) +
                       " bought: " + std::to_string(plan->nextLevel));
    Show(row);  // the resource bar hears of the payment from the purse, through the manager
}

}  // namespace game
