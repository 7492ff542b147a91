/*
 * Ties the name of each presentation component to its C++ type in the engine's component registry.
 * Nothing is registered until the function is called, so the call has to come before these
 * components are looked up by name. A new component needs both its header among the includes and a
 * line in the function.
 */
#include "game/presentation/RegisterPresentationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/presentation/Animator.h"
#include "game/presentation/AnimatorTextureBaker.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/BakedSkinnedRenderer.h"
#include "game/presentation/Billboard.h"
#include "game/presentation/BossCreator.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/FPSDisplay.h"
#include "game/presentation/FormationController.h"
#include "game/presentation/GameCameraController.h"
#include "game/presentation/PlanetLayer.h"
#include "game/presentation/RandomAnimCycle.h"
#include "game/presentation/SnowInstancing.h"
#include "game/presentation/Test.h"
#include "game/presentation/TestRandomTimeOffset.h"
#include "game/presentation/UIFlicker.h"

namespace game {

void RegisterPresentationComponents() {
    using engine::ComponentRegistry;
    // The string is independent of the class name. Renaming a class leaves its registered name as
    // it was, while changing the string breaks whatever still asks for the old one.
    ComponentRegistry::Register<AnimatorTextureBaker>("AnimatorTextureBaker");
    ComponentRegistry::Register<BakedAnimationRenderer>("BakedAnimationRenderer");
    ComponentRegistry::Register<BakedSkinnedRenderer>("BakedSkinnedRenderer");
    ComponentRegistry::Register<BossCreator>("BossCreator");
    ComponentRegistry::Register<PlanetLayer>("PlanetLayer");
    ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
    ComponentRegistry::Register<GameCameraController>("GameCameraController");
    // This type and the next have no header of their own name in the include list, so removing an
    // include that looks unrelated can break these lines.
    ComponentRegistry::Register<UICanvas_Flicker>("UICanvas_Flicker");
    ComponentRegistry::Register<UITextEffect_Flicker>("UITextEffect_Flicker");
    ComponentRegistry::Register<FormationController>("FormationController");
    ComponentRegistry::Register<SnowInstancing>("SnowInstancing");
    ComponentRegistry::Register<RandomAnimCycle>("RandomAnimCycle");
    ComponentRegistry::Register<TestRandomTimeOffset>("TestRandomTimeOffset");
    ComponentRegistry::Register<Test>("Test");
    ComponentRegistry::Register<Animator>("Animator");
    // Likewise declared in a header that bears another name.
    ComponentRegistry::Register<BoneAttachment>("BoneAttachment");
    ComponentRegistry::Register<CreatureLook>("CreatureLook");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<CameraPosOffset>("CameraPosOffset");
    ComponentRegistry::Register<Billboard>("Billboard");
}

}  // namespace game
