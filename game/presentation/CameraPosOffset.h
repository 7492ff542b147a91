#pragma once
// Lets the player shift the view with one finger inside a small box: the further the finger is
// from where the touch began, the faster the offset moves toward that side; a drag under 30
// pixels does nothing, and nothing reacts while the game is paused.
#include "engine/core/Component.h"

namespace game {

class CameraPosOffset : public engine::Component {
public:
    float dragSpeed = 2.0f;
    float lerpSpeed = 5.0f;
    float xMin = -5.0f;
    float xMax = 5.0f;
    float zMin = -5.0f;
    float zMax = 5.0f;
    bool isDragging = false;
    glm::vec2 lastTouchPosition{0.0f};

    static constexpr float kDeadZone = 30.0f;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;
    // Back to the origin (start-up and every viewpoint change).
    void Initialize();
    // One frame of a drag at `touch` (pixels), `dt` seconds at time scale `timeScale`.
    void Drag(const glm::vec2& touch, float dt, float timeScale);

private:
    int pointer_ = -1;
};

}  // namespace game
