/*
 * Turns the object about its local y axis by a curve read on a back-and-forth clock, using the
 * clock's value before adding the frame's time.
 */
#include "game/presentation/CameraController.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"

namespace game {

void CameraController::Bind(engine::Binder& b) {
    b.Field("rotCurve_y", rotCurve_y);
    b.Field("angle_y", angle_y);
    b.Field("speed", speed);
    b.Field("timeCounter", timeCounter);
    b.Field("activated", activated);
}

float CameraController::AngleAt(float time) const {
    return rotCurve_y.Evaluate(PingPong(time * speed, 1.0f)) * angle_y;
}

void CameraController::Update() {
    if (!activated) return;
    GetTransform().SetLocalEulerAngles({0.0f, AngleAt(timeCounter), 0.0f});
    timeCounter += GetScene().GetTime().deltaTime;
}

void CameraController::Activate(bool on) {
    activated = on;
    // At speed 5 the clock starts at 0.1, and 0.1 * 5 = 0.5 is the middle of the 0..1 sweep; speed
    // 0 would divide by zero.
    timeCounter = speed != 0.0f ? 0.5f / speed : 0.0f;
}

}  // namespace game
