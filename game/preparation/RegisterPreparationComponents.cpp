/*
 * Ties the front line's component classes to name strings in the engine's ComponentRegistry, one
 * Register call for each class, with the class as template argument and its name as text. The
 * single function keeps no state of its own and has no order of steps that depends on an earlier
 * one. One entry, the front-line menu, depends on whether its header exists when this source is
 * compiled; the others are unconditional.
 */
#include "game/preparation/RegisterPreparationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/ui/BattleEndDefeatedPopupCanvas.h"
#include "game/battle/ui/BattleEndVictoryPopupCanvas.h"
#include "game/battle/ui/BattleStartPopupCanvas.h"
#include "game/battle/ui/ForceEndBattlePopupCanvas.h"
#include "game/battle/ui/InBattleMenuCanvas.h"
#include "game/battle/ui/InBattleTopCanvas.h"
#include "game/battle/ui/PausePopupCanvas.h"
#include "game/battle/ui/PreBattleCanvas.h"
#include "game/battle/ui/TutorialLink.h"
#include "game/preparation/AssignRenderTexture.h"
#include "game/preparation/DefensiveWallUpgrade.h"
#include "game/preparation/DefensiveWallUpgradeManager.h"
#include "game/preparation/DefensiveWallUpgradeTopCanvas.h"
#include "game/preparation/EquipmentElement.h"
#include "game/preparation/EquipmentUICanvas.h"
#include "game/preparation/RenderTargetImage.h"
#include "game/preparation/UIEquipDisplay.h"
#include "game/preparation/UIRankDisplay.h"
#include "game/settlement/HireRewardCanvas.h"
#if __has_include("game/preparation/DefenceWallMenuCanvas.h")
#include "game/preparation/DefenceWallMenuCanvas.h"
// Set only when the include above succeeded, so the Register call further down never names a class
// that was not declared. A build without that header still compiles and simply leaves the name
// unregistered.
#define BULWARK_HAS_FRONTLINE_MENU 1
#endif

namespace game {

void RegisterPreparationComponents() {
    using engine::ComponentRegistry;
#ifdef BULWARK_HAS_FRONTLINE_MENU
    ComponentRegistry::Register<DefenceWallMenuCanvas>("DefenceWallMenuCanvas");
#endif
    // The string and the class are independent arguments, and the compiler does not compare them.
    // Renaming a class still compiles with its old string, so change both together.
    ComponentRegistry::Register<DefensiveWallUpgradeManager>("DefensiveWallUpgradeManager");
    ComponentRegistry::Register<DefensiveWallUpgradeTopCanvas>("DefensiveWallUpgradeTopCanvas");
    ComponentRegistry::Register<DefensiveWallUpgrade>("DefensiveWallUpgrade");
    ComponentRegistry::Register<EquipmentUICanvas>("EquipmentUICanvas");
    ComponentRegistry::Register<EquipmentElement>("EquipmentElement");
    ComponentRegistry::Register<UIEquipDisplay>("UIEquipDisplay");
    ComponentRegistry::Register<UIRankDisplay>("UIRankDisplay");
    ComponentRegistry::Register<AssignRenderTexture>("AssignRenderTexture");
    ComponentRegistry::Register<RenderTargetImage>("RenderTargetImage");
    ComponentRegistry::Register<InBattleMenuCanvas>("InBattleMenuCanvas");
    ComponentRegistry::Register<InBattleTopCanvas>("InBattleTopCanvas");
    ComponentRegistry::Register<BattleStartPopupCanvas>("BattleStartPopupCanvas");
    ComponentRegistry::Register<BattleEndVictoryPopupCanvas>("BattleEndVictoryPopupCanvas");
    ComponentRegistry::Register<BattleEndDefeatedPopupCanvas>("BattleEndDefeatedPopupCanvas");
    ComponentRegistry::Register<ForceEndBattlePopupCanvas>("ForceEndBattlePopupCanvas");
    ComponentRegistry::Register<PausePopupCanvas>("PausePopupCanvas");
    ComponentRegistry::Register<PreBattleCanvas>("PreBattleCanvas");
    ComponentRegistry::Register<HireRewardCanvas>("HireRewardCanvas");
    // This class comes from TutorialLink.h; the registered string follows the class name, not the
    // header's.
    ComponentRegistry::Register<BattleTutorialLink>("BattleTutorialLink");
}

}  // namespace game
