#pragma once
// The camera's slow sway: its local rotation about the vertical axis follows a curve of a
// ping-pong clock, back and forth.
#include "engine/core/Component.h"
#include "game/presentation/Curve.h"

namespace game {

class CameraController : public engine::Component {
public:
    Curve rotCurve_y;
    float angle_y = 10.0f;
    float speed = 5.0f;
    float timeCounter = 0.0f;
    bool activated = true;

    void Bind(engine::Binder& b) override;
    void Update() override;
    // Sway on or off; the clock restarts at the middle of the sway.
    void Activate(bool on);
    // The sway angle (degrees) at a clock value.
    float AngleAt(float time) const;
};

}  // namespace game
