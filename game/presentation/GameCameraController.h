#pragma once
// A free-flight camera for looking around a scene with mouse and keyboard: the right button
// held turns it (`rotateSpeed` degrees per unit of mouse movement), the wheel flies it along its
// forward direction (`zoomSpeed` per step), the middle button drags it sideways and up
// (`panSpeed`), and W A S D fly it forward, left, back and right (`moveSpeed` per second). When
// it first becomes active it drives the scene's main camera, or its own object when there is none.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class GameCameraController : public engine::Component {
public:
    float rotateSpeed = 120.0f;
    float zoomSpeed = 0.5f;
    float panSpeed = 5.0f;
    float moveSpeed = 5.0f;
    engine::GameObject* target = nullptr;  // the object it moves
    glm::vec3 pan{0.0f};
    glm::vec3 move{0.0f};
    glm::vec3 angles{0.0f};  // pitch, heading and roll of the target, degrees

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update() override;

    // One frame: mouse movement (pixels scaled to the axis units), wheel steps, buttons and the
    // movement axes (-1 .. 1: forward/back, right/left) as the input gave them.
    struct Frame {
        glm::vec2 mouse{0.0f};
        float wheel = 0.0f;
        bool rightButton = false;
        bool middleButton = false;
        bool moveKeys = false;  // one of W, A, S, D is held
        glm::vec2 axes{0.0f};   // x: right (+) / left (-), y: forward (+) / back (-)
    };
    void Step(const Frame& input, float dt);
};

}  // namespace game
