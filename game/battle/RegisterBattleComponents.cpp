/*
 * Fills the engine's ComponentRegistry with the battle's types, from units and skills to effects,
 * colliders and screens. Each call ties a C++ type to a text that matches its class name, and that
 * text is what a lookup by name has to use. The function keeps no state of its own and creates no
 * components; it only makes the types known, so it has to run before anything asks the registry
 * for one of these names.
 */
#include "game/battle/RegisterBattleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/AirstrikeSkill.h"
#include "game/battle/Barrier.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/BattleSkillKeys.h"
#include "game/battle/CharacterAI.h"
#include "game/battle/CharacterParts.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureAI.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DefensiveWallEnvironment.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/Effect_Explosion.h"
#include "game/battle/Effect_Motion.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/ElectricFenceSkill.h"
#include "game/battle/Engineer.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/MortarSkill.h"
#include "game/battle/PlayerUnitController.h"
#include "game/battle/UIDisplay.h"
#include "game/battle/WeaponAssets.h"
#include "game/battle/ui/BattleEndDefeatedPopupCanvas.h"
#include "game/battle/ui/BattleEndVictoryPopupCanvas.h"
#include "game/battle/ui/BattleStartPopupCanvas.h"
#include "game/battle/ui/ForceEndBattlePopupCanvas.h"
#include "game/battle/ui/InBattleMenuCanvas.h"
#include "game/battle/ui/InBattleTopCanvas.h"
#include "game/battle/ui/PausePopupCanvas.h"
#include "game/battle/ui/PreBattleCanvas.h"
#include "game/battle/ui/TutorialLink.h"

namespace game {

// A new battle component needs its header above and a line here. The type and the text are
// separate arguments, so renaming a class in C++ does not change the name it is registered under;
// data that uses the old text keeps working only while the text stays.
void RegisterBattleComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameBattleManager>("GameBattleManager");
    ComponentRegistry::Register<BattleFeedback>("BattleFeedback");
    ComponentRegistry::Register<CreatureController>("CreatureController");
    ComponentRegistry::Register<CreatureAI>("CreatureAI");
    // PlayerUnitController looks for CharacterAI on its own object in Awake, so the two are meant
    // to sit side by side on a unit.
    ComponentRegistry::Register<PlayerUnitController>("PlayerUnitController");
    ComponentRegistry::Register<CharacterAI>("CharacterAI");
    ComponentRegistry::Register<DetectionManager>("DetectionManager");
    ComponentRegistry::Register<CharacterAnimationEventHelper>("CharacterAnimationEventHelper");
    // PlayerUnitController finds this and Weapon by type inside the models it builds: the
    // container marks the mount, and Weapon gives the muzzle from which shots start.
    ComponentRegistry::Register<CharacterWeaponContainer>("CharacterWeaponContainer");
    ComponentRegistry::Register<Weapon>("Weapon");
    ComponentRegistry::Register<WeaponAudioSet>("WeaponAudioSet");
    ComponentRegistry::Register<WeaponEffectSet>("WeaponEffectSet");
    ComponentRegistry::Register<AnimatorControllerAsset>("AnimatorControllerAsset");
    ComponentRegistry::Register<EngineerAI>("EngineerAI");
    ComponentRegistry::Register<EngineerController>("EngineerController");
    ComponentRegistry::Register<BarrierController>("BarrierController");
    ComponentRegistry::Register<BarrierDisplay>("BarrierDisplay");
    // The skill takes two types: the manager handles one use, and each emplacement is a
    // MortarSpawn with its own timing.
    ComponentRegistry::Register<MortarSkillManager>("MortarSkillManager");
    ComponentRegistry::Register<MortarSpawn>("MortarSpawn");
    ComponentRegistry::Register<AirstrikeSkillManager>("AirstrikeSkillManager");
    ComponentRegistry::Register<AirstrikeSpawn>("AirstrikeSpawn");
    ComponentRegistry::Register<ElectricFenceSkillManager>("ElectricFenceSkillManager");
    ComponentRegistry::Register<Effect_Projectile>("Effect_Projectile");
    ComponentRegistry::Register<Effect_Explosion>("Effect_Explosion");
    ComponentRegistry::Register<Effect_Delay>("Effect_Delay");
    ComponentRegistry::Register<Effect_Destroy>("Effect_Destroy");
    ComponentRegistry::Register<Effect_Motion>("Effect_Motion");
    // The component that PlayerUnitController expects on objects from the UIDisplay pool; without
    // it the floating text is skipped.
    ComponentRegistry::Register<UIDisplay>("UIDisplay");
    ComponentRegistry::Register<UICreatureDisplay>("UICreatureDisplay");
    ComponentRegistry::Register<DefensiveWallEnvironment>("DefensiveWallEnvironment");
    ComponentRegistry::Register<BattleSkillKeys>("BattleSkillKeys");
    // The concrete shapes are registered, while PhysicsScene deals with them through Collider
    // pointers.
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<InBattleMenuCanvas>("InBattleMenuCanvas");
    ComponentRegistry::Register<InBattleTopCanvas>("InBattleTopCanvas");
    ComponentRegistry::Register<BattleStartPopupCanvas>("BattleStartPopupCanvas");
    ComponentRegistry::Register<BattleEndVictoryPopupCanvas>("BattleEndVictoryPopupCanvas");
    ComponentRegistry::Register<BattleEndDefeatedPopupCanvas>("BattleEndDefeatedPopupCanvas");
    ComponentRegistry::Register<ForceEndBattlePopupCanvas>("ForceEndBattlePopupCanvas");
    ComponentRegistry::Register<PausePopupCanvas>("PausePopupCanvas");
    ComponentRegistry::Register<PreBattleCanvas>("PreBattleCanvas");
    ComponentRegistry::Register<BattleTutorialLink>("BattleTutorialLink");
}

}  // namespace game
