#include "game/presentation/RegisterPresentationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/presentation/Animator.h"
#include "game/presentation/AnimatorTextureBaker.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/Billboard.h"
#include "game/presentation/BossCreator.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/FormationController.h"
#include "game/presentation/RandomAnimCycle.h"
#include "game/presentation/SnowInstancing.h"
#include "game/presentation/Test.h"
#include "game/presentation/TestRandomTimeOffset.h"

namespace game {

void RegisterPresentationComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AnimatorTextureBaker>("AnimatorTextureBaker");
    ComponentRegistry::Register<BakedAnimationRenderer>("BakedAnimationRenderer");
    ComponentRegistry::Register<BossCreator>("BossCreator");
    ComponentRegistry::Register<FormationController>("FormationController");
    ComponentRegistry::Register<SnowInstancing>("SnowInstancing");
    ComponentRegistry::Register<RandomAnimCycle>("RandomAnimCycle");
    ComponentRegistry::Register<TestRandomTimeOffset>("TestRandomTimeOffset");
    ComponentRegistry::Register<Test>("Test");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<BoneAttachment>("BoneAttachment");
    ComponentRegistry::Register<CreatureLook>("CreatureLook");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<CameraPosOffset>("CameraPosOffset");
    ComponentRegistry::Register<Billboard>("Billboard");
}

}  // namespace game
