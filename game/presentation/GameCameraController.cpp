/*
 * Flies a target object from mouse and keyboard input. Start picks the target and reads its
 * angles, Update gathers the input into a Frame, and Step applies that to the transform. Step
 * reads no input itself, so it can be driven with made-up frames.
 */
#include "game/presentation/GameCameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/scene/Camera.h"

namespace game {

void GameCameraController::Bind(engine::Binder& b) {
    b.Field("rotateSpeed", rotateSpeed);
    b.Field("zoomSpeed", zoomSpeed);
    b.Field("panSpeed", panSpeed);
    b.Field("moveSpeed", moveSpeed);
    b.Field("target", target);
}

void GameCameraController::Start() {
    engine::Camera* main = engine::Camera::Main();
    target = main ? &main->GetObject() : &GetObject();
    const glm::vec3 f = target->GetTransform().Forward();
    // Taking the angles from the current view lets the first turn continue from it without a jump
    // in pitch or heading. A forward of (1, 0, 0) gives heading 90, and one with y = -0.5 gives
    // pitch 30. The clamp keeps a rounding excess over 1 from making asin return NaN.
    angles = {glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))),
              glm::degrees(std::atan2(f.x, f.z)), 0.0f};
}

void GameCameraController::Step(const Frame& in, float dt) {
    if (!target) return;
    engine::Transform& t = target->GetTransform();
    if (in.rightButton) {
        angles.x -= in.mouse.y * rotateSpeed;
        angles.y += in.mouse.x * rotateSpeed;
        // Roll applies first, then pitch, then heading about the world's up axis, so turning
        // sideways does not tilt the horizon.
        t.SetRotation(glm::angleAxis(glm::radians(angles.y), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(angles.x), glm::vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(angles.z), glm::vec3(0, 0, 1)));
    }
    // This follows the turn, so the wheel flies along the new direction. Wheel steps are amounts,
    // not rates, hence no dt.
    t.SetPosition(t.Position() + t.Forward() * (in.wheel * zoomSpeed));
    if (in.middleButton || in.moveKeys) {
        // Subtracted so that the view is dragged: moving the mouse right shifts the camera left.
        pan -= t.Right() * (in.mouse.x * panSpeed * dt);
        pan -= t.Up() * (in.mouse.y * panSpeed * dt);
        move += t.Forward() * (in.axes.y * moveSpeed * dt);
        move += t.Right() * (in.axes.x * moveSpeed * dt);
    }
    t.SetPosition(t.Position() + pan);
    t.SetPosition(t.Position() + move);
    // Both offsets have been applied, and left in place they would be added again next frame.
    pan = glm::vec3(0.0f);
    move = glm::vec3(0.0f);
}

void GameCameraController::Update() {
    const engine::Input& input = engine::Input::Get();
    Frame in;
    // Mouse movement in screen heights (up is +), so a sweep across the screen is one unit.
    const float height = input.screenSize.y > 0.0f ? input.screenSize.y : 1.0f;
    // On a screen 1080 high, 540 pixels become 0.5, which at a rotateSpeed of 120 turns the camera
    // by 60 degrees.
    in.mouse = glm::vec2(input.held.mouseMotion.x, -input.held.mouseMotion.y) / height;
    in.rightButton = input.held.rightButton;
    in.middleButton = input.held.middleButton;
    for (const engine::InputEvent& e : input.Events())
        if (e.kind == engine::InputEvent::Kind::Wheel) in.wheel += e.amount;
    const bool w = input.held.Key("W"), a = input.held.Key("A"), s = input.held.Key("S"),
               d = input.held.Key("D");
    in.moveKeys = w || a || s || d;
    // Opposite keys cancel: A with D gives 0.
    in.axes = {(d ? 1.0f : 0.0f) - (a ? 1.0f : 0.0f), (w ? 1.0f : 0.0f) - (s ? 1.0f : 0.0f)};
    Step(in, GetScene().GetTime().deltaTime);
}

}  // namespace game
