#pragma once
// The upgrade list of the upgrade screen: six rows (the wall, the engineers' repair and the
// grenade, mortar, airstrike and electric-fence skills), each with the next level, its gold and
// gem cost, what the level brings and an upgrade button. Gold and gems buy the next level; a row
// at its table's last level shows its level with "MAX" and no button.
#include <string>

#include "game/core/UIBase.h"
#include "game/preparation/UpgradeRules.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DataManager;
class DefensiveWallUpgradeManager;
class LanguageManager;

class DefensiveWallUpgrade : public UIBase {
public:
    DataManager* dataManager = nullptr;
    LanguageManager* languageManager = nullptr;
    DefensiveWallUpgradeManager* upgradeManager = nullptr;

    engine::Text* wallNextLevel = nullptr;
    engine::Text* wallGold = nullptr;
    engine::Text* wallGem = nullptr;
    engine::Text* wallInfo = nullptr;
    engine::Button* wallUpgradeButton = nullptr;
    engine::Text* repairNextLevel = nullptr;
    engine::Text* repairGold = nullptr;
    engine::Text* repairGem = nullptr;
    engine::Text* repairInfo = nullptr;
    engine::Button* repairUpgradeButton = nullptr;
    engine::Text* grenadeNextLevel = nullptr;
    engine::Text* grenadeGold = nullptr;
    engine::Text* grenadeGem = nullptr;
    engine::Text* grenadeInfo = nullptr;
    engine::Button* grenadeUpgradeButton = nullptr;
    engine::Text* mortarNextLevel = nullptr;
    engine::Text* mortarGold = nullptr;
    engine::Text* mortarGem = nullptr;
    engine::Text* mortarInfo = nullptr;
    engine::Button* mortarUpgradeButton = nullptr;
    engine::Text* airstrikeNextLevel = nullptr;
    engine::Text* airstrikeGold = nullptr;
    engine::Text* airstrikeGem = nullptr;
    engine::Text* airstrikeInfo = nullptr;
    engine::Button* airstrikeUpgradeButton = nullptr;
    engine::Text* electricFenceNextLevel = nullptr;
    engine::Text* electricFenceGold = nullptr;
    engine::Text* electricFenceGem = nullptr;
    engine::Text* electricFenceInfo = nullptr;
    engine::Button* electricFenceUpgradeButton = nullptr;

    // The localised words, fetched once at start.
    UpgradeWords words;

    DefensiveWallUpgrade();

    void Bind(engine::Binder& b) override;
    void Start() override;

    void UpdateAllDisplay();
    void UpdateWallDisplay() { Show(UpgradeRow::Wall); }
    void UpdateRepair() { Show(UpgradeRow::Repair); }
    void UpdateGrenade() { Show(UpgradeRow::Grenade); }
    void UpdateMortar() { Show(UpgradeRow::Mortar); }
    void UpdateAirstrike() { Show(UpgradeRow::Airstrike); }
    void UpdateElectricFence() { Show(UpgradeRow::ElectricFence); }

    void WallUpgradeButton_Clicked() { Buy(UpgradeRow::Wall); }
    void RepairUpgradeButton_Clicked() { Buy(UpgradeRow::Repair); }
    void GrandeUpgradeButton_Clicked() { Buy(UpgradeRow::Grenade); }
    void MortarUpgradeButton_Clicked() { Buy(UpgradeRow::Mortar); }
    void AirstrikeUpgradeButton_Clicked() { Buy(UpgradeRow::Airstrike); }
    void ElectricFenceUpgradeButton_Clicked() { Buy(UpgradeRow::ElectricFence); }

private:
    struct RowWidgets {
        engine::Text** nextLevel;
        engine::Text** gold;
        engine::Text** gem;
        engine::Text** info;
        engine::Button** button;
    };
    void Show(UpgradeRow row);
    void Buy(UpgradeRow row);
    RowWidgets rows_[upgradeRowCount];
};

}  // namespace game
