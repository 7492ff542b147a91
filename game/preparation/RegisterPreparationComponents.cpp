/*
 * Ties the component classes of the front line, upgrade, equipment and world map screens to text
 * names in the engine's ComponentRegistry. Each name is spelled exactly like its class, and one
 * call to the function below makes all the entries.
 */
#include "game/preparation/RegisterPreparationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/preparation/AssignRenderTexture.h"
#include "game/preparation/DefenceWallMenuCanvas.h"
#include "game/preparation/DefensiveWallUpgrade.h"
#include "game/preparation/DefensiveWallUpgradeManager.h"
#include "game/preparation/DefensiveWallUpgradeTopCanvas.h"
#include "game/preparation/EquipmentElement.h"
#include "game/preparation/EquipmentUICanvas.h"
#include "game/preparation/RenderTargetImage.h"
#include "game/preparation/UIEquipDisplay.h"
#include "game/preparation/UIRankDisplay.h"
#include "game/preparation/WorldMap.h"
#include "game/preparation/WorldmapManager.h"
#include "game/preparation/WorldmapTest.h"
#include "game/preparation/WorldmapTopCanvas.h"

namespace game {

// A new component needs both its header above and a line here, since Register takes the class as a
// template argument and the name as separate text. The compiler checks the class but cannot notice
// a misspelled string.
void RegisterPreparationComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DefenceWallMenuCanvas>("DefenceWallMenuCanvas");
    ComponentRegistry::Register<DefensiveWallUpgradeManager>("DefensiveWallUpgradeManager");
    ComponentRegistry::Register<DefensiveWallUpgradeTopCanvas>("DefensiveWallUpgradeTopCanvas");
    ComponentRegistry::Register<DefensiveWallUpgrade>("DefensiveWallUpgrade");
    ComponentRegistry::Register<EquipmentUICanvas>("EquipmentUICanvas");
    ComponentRegistry::Register<EquipmentElement>("EquipmentElement");
    ComponentRegistry::Register<UIEquipDisplay>("UIEquipDisplay");
    ComponentRegistry::Register<UIRankDisplay>("UIRankDisplay");
    ComponentRegistry::Register<AssignRenderTexture>("AssignRenderTexture");
    ComponentRegistry::Register<RenderTargetImage>("RenderTargetImage");
    ComponentRegistry::Register<WorldmapManager>("WorldmapManager");
    ComponentRegistry::Register<WorldmapTopCanvas>("WorldmapTopCanvas");
    ComponentRegistry::Register<WorldMap>("WorldMap");
    // No include above bears this class's name; its declaration arrives through one of the others.
    ComponentRegistry::Register<WorldmapBattleStartCanvas>("WorldmapBattleStartCanvas");
    ComponentRegistry::Register<WorldmapTest>("WorldmapTest");
}

}  // namespace game
