/*
 * Applies a scene's fog to the shared render settings and steps a camera through a list of
 * viewpoints. Awake runs the fog and then the derived scene's hook; SetNextCameraTransform is
 * called from outside and remembers its place in cameraTransformIndex between calls.
 */
#include "game/settlement/EnvironmentBase.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/render/scene/Light.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraPosOffset.h"

namespace game {

void EnvironmentBase::Bind(engine::Binder& b) {
    b.Field("fogColor", fogColor);
    b.Field("fogStartDistance", fogStartDistance);
    b.Field("fogEndDistance", fogEndDistance);
    b.Field("cameraObject", cameraObject);
    b.Field("cameraTransformPoints", cameraTransformPoints);
    b.Field("cameraTransformIndex", cameraTransformIndex);
}

void EnvironmentBase::Awake() {
    SetFog();
    OnEnvironmentStart();
}

void EnvironmentBase::SetFog() {
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogColor = fogColor;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

void EnvironmentBase::SetNextCameraTransform() {
    // From the default index of -1 the first call lands on viewpoint 0. With three viewpoints the
    // calls give 0, 1, 2 and then 0 again; with none the index stays at 0 and nothing moves.
    ++cameraTransformIndex;
    if (cameraTransformIndex >= static_cast<int32_t>(cameraTransformPoints.size()))
        cameraTransformIndex = 0;
    if (cameraTransformPoints.empty() || !cameraObject) return;
    engine::GameObject* view = cameraTransformPoints[static_cast<size_t>(cameraTransformIndex)];
    // A null viewpoint uses up its press: the index has moved on, but the camera stays where it
    // was.
    if (!view) return;
    cameraObject->GetTransform().SetPositionAndRotation(view->GetTransform().Position(),
                                                        view->GetTransform().Rotation());
    if (auto* sway = cameraObject->GetComponentInChildren<CameraController>(true)) {
        sway->Activate(cameraTransformIndex != 0);
    }
    // A view shifted by a drag starts from the new viewpoint itself.
    if (auto* offset = cameraObject->GetComponentInChildren<CameraPosOffset>(true))
        offset->Initialize();
}

}  // namespace game
