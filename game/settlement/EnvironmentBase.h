#pragma once
// Base of a settlement's 3D scene: it sets the scene's linear fog from its own settings when it
// first becomes active (SetFog), and moves a camera between its viewpoints: each press of the
// camera button takes the next viewpoint, back to the first after the last, the camera's idle
// sway off at the first viewpoint and on at every other, and a drag's offset back to none.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

class EnvironmentBase : public engine::Component {
public:
    glm::vec4 fogColor{0.5f, 0.55f, 0.6f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 300.0f;
    engine::GameObject* cameraObject = nullptr;
    std::vector<engine::GameObject*> cameraTransformPoints;
    int32_t cameraTransformIndex = -1;

    void Bind(engine::Binder& b) override;
    void Awake() override;

    void SetFog();
    void SetNextCameraTransform();

protected:
    // The start hook of a derived scene, after the fog is set.
    virtual void OnEnvironmentStart() {}
};

}  // namespace game
