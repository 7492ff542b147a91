/*
 * Sets up the scene around the wall and answers battle events. Start applies the fog, moves the
 * camera to the first viewpoint and subscribes to two events: one makes the fence object follow
 * the battle manager's flag, the other switches the fence off when a wave ends. Both camera
 * buttons share Step, which walks a list in a circle, each list with its own index. OnDestroy
 * undoes the subscriptions that Start managed to make.
 */
#include "game/battle/DefensiveWallEnvironment.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Light.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/GameSceneManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"
#include "game/presentation/GlobalShaderValues.h"

namespace game {

void DefensiveWallEnvironment::Bind(engine::Binder& b) {
    b.Field("fogColor", fogColor);
    b.Field("fogStartDistance", fogStartDistance);
    b.Field("fogEndDistance", fogEndDistance);
    b.Field("electricFence", electricFence);
    b.Field("cameraObject", cameraObject);
    b.Field("cameraTransformPoints", cameraTransformPoints);
    b.Field("cameraTransformIndex", cameraTransformIndex);
    b.Field("cameraTransformPoints_2", cameraTransformPoints_2);
    b.Field("cameraTransformIndex_2", cameraTransformIndex_2);
    b.Field("cameraPosOffset", cameraPosOffset);
}

void DefensiveWallEnvironment::Start() {
    SetGlobalShaderFloat("_ElectricFenceActive", 0.0f);
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        battle->electricFenceToggleEvent.Subscribe(this,
                                                   &DefensiveWallEnvironment::ToggleElectricFence);
        subscribedBattle_ = true;
    }
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveEndEvent.Subscribe(this, &DefensiveWallEnvironment::TurnOffElectricFence);
        subscribedScenes_ = true;
    }
    SetNextCameraTransform();
    SetFog();
}

void DefensiveWallEnvironment::OnDestroy() {
    // Each subscription has its own flag because either manager can be absent when Start runs.
    if (subscribedBattle_) {
        if (GameBattleManager* battle = GameBattleManager::Current()) {
            battle->electricFenceToggleEvent.Unsubscribe(
                this, &DefensiveWallEnvironment::ToggleElectricFence);
        }
    }
    if (subscribedScenes_) {
        if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
            scenes->waveEndEvent.Unsubscribe(this, &DefensiveWallEnvironment::TurnOffElectricFence);
        }
    }
    subscribedBattle_ = subscribedScenes_ = false;
}

// Advances first and uses the index afterwards, so the initial -1 leads to viewpoint 0. With three
// points the index runs 0, 1, 2 and then 3, which wraps to 0; the log line shows the value before
// wrapping. The index moves on even when there is no camera or the viewpoint is null.
void DefensiveWallEnvironment::Step(std::vector<engine::GameObject*>& points, int32_t& index,
                                    bool log) {
    if (cameraPosOffset) cameraPosOffset->Initialize();
    ++index;
    if (log) engine::Log::Debug("cameraTransformIndex: " + std::to_string(index));
    if (index >= static_cast<int32_t>(points.size())) index = 0;
    // An empty list has just had its index set to 0, so this test must come before the list is
    // read.
    if (points.empty() || !cameraObject) return;
    engine::GameObject* view = points[static_cast<size_t>(index)];
    if (!view) return;
    cameraObject->GetTransform().SetPositionAndRotation(view->GetTransform().Position(),
                                                        view->GetTransform().Rotation());
    if (auto* sway = cameraObject->GetComponentInChildren<CameraController>(true)) {
        // The search is case-sensitive: "Wall_Static" holds the camera still, while "Wall_static"
        // lets it sway.
        sway->Activate(view->name.find("Static") == std::string::npos);
    }
}

void DefensiveWallEnvironment::SetNextCameraTransform() {
    Step(cameraTransformPoints, cameraTransformIndex, true);
}

// The second list keeps its own place, so changing between the buttons resumes each list where it
// was left.
void DefensiveWallEnvironment::SetNextCameraTransform_2() {
    Step(cameraTransformPoints_2, cameraTransformIndex_2, false);
}

// Flips nothing itself: it copies electricFenceActive, so the flag must be changed before the
// event is raised. Without a battle the fence is hidden.
void DefensiveWallEnvironment::ToggleElectricFence() {
    GameBattleManager* battle = GameBattleManager::Current();
    if (electricFence) electricFence->SetActive(battle && battle->electricFenceActive);
}

void DefensiveWallEnvironment::TurnOffElectricFence() {
    if (GameBattleManager* battle = GameBattleManager::Current()) {
        // Clearing the flag is what ends the damage, since CreatureAI checks it before each bite;
        // the lines below only change what is seen.
        battle->electricFenceActive = false;
    }
    SetGlobalShaderFloat("_ElectricFenceActive", 0.0f);
    if (electricFence) electricFence->SetActive(false);
}

void DefensiveWallEnvironment::SetFog() {
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    settings.fog = true;
    // The two distances describe linear fog: with the defaults of 20 and 300, fog starts at 20, is
    // half strength at 160 and complete at 300.
    settings.fogMode = engine::FogMode::Linear;
    settings.fogColor = fogColor;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

}  // namespace game
