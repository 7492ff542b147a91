/*
 * Ties the component classes of the camp's scenes to text names in the engine's component
 * registry. One function makes all the calls in a straight line, with no branch and no result to
 * check, and no call uses another's outcome. The class is a template argument, so the compiler
 * checks it, but the name is plain text that it cannot check; in each call the two are spelled
 * alike.
 */
#include "game/settlement/RegisterSettlementComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/settlement/AutoPositionUI.h"
#include "game/settlement/BarrackEnvironment.h"
#include "game/settlement/BarrackManager.h"
#include "game/settlement/BarrackScreens.h"
#include "game/settlement/HireRewardCanvas.h"
#include "game/settlement/ProductionEnvironment.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/ResidentialBuilding.h"
#include "game/settlement/ResidentialCommMeeting.h"
#include "game/settlement/ResidentialEnvironment.h"
#include "game/settlement/ResidentialManager.h"
#include "game/settlement/ResidentialMenuCanvas.h"
#include "game/settlement/ResidentialTopCanvas.h"
#include "game/settlement/ResourceList.h"
#include "game/settlement/StorageView.h"
#include "game/settlement/TapInteraction.h"
#include "game/settlement/UIDisplay_Resource.h"
#include "game/settlement/UIUpgrade.h"
#include "game/settlement/WorkerController.h"
#include "game/settlement/WorkplaceScreens.h"

namespace game {

// A new component needs its header included above and a call here. Renaming a class does not
// change its string, so data that uses the registered name keeps matching only while the string
// stays the same.
void RegisterSettlementComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<HireRewardCanvas>("HireRewardCanvas");
    // The mine and the farm each register their own class. Their shared base ProductionManager has
    // pure virtual methods, so it cannot be created and has no entry.
    ComponentRegistry::Register<WorkplaceManager>("WorkplaceManager");
    ComponentRegistry::Register<FarmManager>("FarmManager");
    ComponentRegistry::Register<WorkplaceEnvironment>("WorkplaceEnvironment");
    ComponentRegistry::Register<FarmEnvironment>("FarmEnvironment");
    ComponentRegistry::Register<MineRockInteraction>("MineRockInteraction");
    ComponentRegistry::Register<CropInteraction>("CropInteraction");
    ComponentRegistry::Register<WorkerController>("WorkerController");
    ComponentRegistry::Register<WorkplaceMenuCanvas>("WorkplaceMenuCanvas");
    ComponentRegistry::Register<FarmMenuCanvas>("FarmMenuCanvas");
    ComponentRegistry::Register<WorkplaceTopCanvas>("WorkplaceTopCanvas");
    ComponentRegistry::Register<FarmTopCanvas>("FarmTopCanvas");
    ComponentRegistry::Register<WorkplaceResourceCanvas>("WorkplaceResourceCanvas");
    ComponentRegistry::Register<FarmResourceCanvas>("FarmResourceCanvas");
    ComponentRegistry::Register<WorkplaceResourceElement>("WorkplaceResourceElement");
    ComponentRegistry::Register<FarmResourceElement>("FarmResourceElement");
    ComponentRegistry::Register<Mine3DStorage>("Mine3DStorage");
    ComponentRegistry::Register<FarmEnvironment_Storage>("FarmEnvironment_Storage");
    ComponentRegistry::Register<Mine3DStorageTop>("Mine3DStorageTop");
    ComponentRegistry::Register<FarmTopStorageCanvas>("FarmTopStorageCanvas");
    ComponentRegistry::Register<UIUpgrade>("UIUpgrade");
    ComponentRegistry::Register<UIDisplay_Resource>("UIDisplay_Resource");
    ComponentRegistry::Register<AutoPositionUI>("AutoPositionUI");
    ComponentRegistry::Register<BarrackMenuCanvas>("BarrackMenuCanvas");
    ComponentRegistry::Register<BarrackManager>("BarrackManager");
    ComponentRegistry::Register<BarrackEnvironment>("BarrackEnvironment");
    ComponentRegistry::Register<BarrackTopCanvas>("BarrackTopCanvas");
    ComponentRegistry::Register<ResidentialMenuCanvas>("ResidentialMenuCanvas");
    // ResidentialManager::Find looks for this class on the object with the matching tag and
    // returns null when it is not there.
    ComponentRegistry::Register<ResidentialManager>("ResidentialManager");
    // ResidentialManager::Initialize looks for this class on the very object it makes from the
    // houses template, not on that object's children.
    ComponentRegistry::Register<ResidentialEnvironment>("ResidentialEnvironment");
    // Looked up on each house slot as it is shown; a slot without it appears but places no
    // refugees.
    ComponentRegistry::Register<ResidentialBuilding>("ResidentialBuilding");
    ComponentRegistry::Register<ResidentialCommMeeting>("ResidentialCommMeeting");
    ComponentRegistry::Register<ResidentialTopCanvas>("ResidentialTopCanvas");
}

}  // namespace game
