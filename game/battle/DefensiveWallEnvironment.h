#pragma once
// The wall scene around the battle: its fog, the electric-fence object (shown while the fence is
// on) and the camera rig that the battle screen's two camera buttons move between the viewpoints
// of two lists. A viewpoint whose name contains "Static" holds the camera still; the others let
// it sway.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class CameraPosOffset;

class DefensiveWallEnvironment : public engine::Component {
public:
    glm::vec4 fogColor{0.5f, 0.55f, 0.6f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 300.0f;
    engine::GameObject* electricFence = nullptr;
    engine::GameObject* cameraObject = nullptr;
    std::vector<engine::GameObject*> cameraTransformPoints;
    int32_t cameraTransformIndex = -1;
    std::vector<engine::GameObject*> cameraTransformPoints_2;
    int32_t cameraTransformIndex_2 = -1;
    CameraPosOffset* cameraPosOffset = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void SetNextCameraTransform();
    void SetNextCameraTransform_2();
    void ToggleElectricFence();
    void TurnOffElectricFence();
    void SetFog();

private:
    void Step(std::vector<engine::GameObject*>& points, int32_t& index, bool log);
    bool subscribedBattle_ = false;
    bool subscribedScenes_ = false;
};

}  // namespace game
