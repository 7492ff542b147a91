/*
 * Shifts the object's local position while one pointer drags, within the x and z limits. Update
 * follows the first pointer pressed, keeps the frame's last move and passes it to Drag, which
 * measures from where the press began, as lastTouchPosition is not advanced by moves.
 */
#include "game/presentation/CameraPosOffset.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace game {

void CameraPosOffset::Bind(engine::Binder& b) {
    b.Field("dragSpeed", dragSpeed);
    b.Field("lerpSpeed", lerpSpeed);
    b.Field("xMin", xMin);
    b.Field("xMax", xMax);
    b.Field("zMin", zMin);
    b.Field("zMax", zMax);
    b.Field("isDragging", isDragging);
    b.Field("lastTouchPosition", lastTouchPosition);
}

void CameraPosOffset::Start() {
    Initialize();
}

void CameraPosOffset::Initialize() {
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

void CameraPosOffset::Drag(const glm::vec2& touch, float dt, float timeScale) {
    glm::vec2 d = touch - lastTouchPosition;
    if (glm::length(d) < kDeadZone || timeScale == 0.0f) return;
    glm::vec3 p = GetTransform().LocalPosition();
    // Dividing by timeScale gives back real time: at timeScale 2 a dt of 0.04 counts as 0.02. With
    // a positive dragSpeed the target moves against the drag.
    glm::vec3 target(std::clamp(p.x - dragSpeed * d.x * dt / timeScale, xMin, xMax), 0.0f,
                     std::clamp(p.z - dragSpeed * d.y * dt / timeScale, zMin, zMax));
    // Capped at 1 so that a long frame lands on the target and does not overshoot it.
    float f = std::clamp(lerpSpeed * dt / timeScale, 0.0f, 1.0f);
    GetTransform().SetLocalPosition(p + (target - p) * f);
}

void CameraPosOffset::Update() {
    const engine::Time& time = GetScene().GetTime();
    if (time.timeScale == 0.0f) return;
    bool moved = false;
    glm::vec2 movedTo(0.0f);
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        using K = engine::InputEvent::Kind;
        if (e.kind == K::PointerDown && pointer_ < 0) {
            pointer_ = e.pointerId;
            isDragging = true;
            lastTouchPosition = e.position;
            // A move left from an earlier press in this frame must not be measured from the new
            // start.
            moved = false;
        } else if (e.kind == K::PointerUp && e.pointerId == pointer_) {
            pointer_ = -1;
            isDragging = false;
            moved = false;
        } else if (e.kind == K::PointerMove && isDragging && e.pointerId == pointer_) {
            moved = true;
            movedTo = e.position;
        }
    }
    // One step per frame, at the touch's latest position.
    if (moved) Drag(movedTo, time.deltaTime, time.timeScale);
}

}  // namespace game
