/*
 * Plays one piece of an effect by working out its whole pose from its age. Update advances a clock
 * and Pose derives scale, position and turn from the base pose that Awake stored, so errors do not
 * build up from frame to frame. Besides the clock, only the age of landing is carried over between
 * frames, and OnEnable clears both.
 */
#include "game/battle/Effect_Motion.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/MeshRenderer.h"

namespace game {

void Effect_Motion::Bind(engine::Binder& b) {
    b.Field("delay", delay);
    b.Field("lifetime", lifetime);
    b.Field("startScale", startScale);
    b.Field("endScale", endScale);
    b.Field("growTime", growTime);
    b.Field("fadeFrom", fadeFrom);
    b.Field("fadeScale", fadeScale);
    b.Field("velocity", velocity);
    b.Field("gravity", gravity);
    b.Field("ground", ground);
    b.Field("spin", spin);
    b.Field("timeCounter", timeCounter);
}

void Effect_Motion::Awake() {
    renderer_ = GetComponent<engine::MeshRenderer>();
    // The base pose is taken once, because later the transform holds an animated pose that must
    // not become the new starting point.
    if (!based_) {
        basePosition_ = GetTransform().LocalPosition();
        baseRotation_ = GetTransform().LocalRotation();
        based_ = true;
    }
}

void Effect_Motion::OnEnable() {
    timeCounter = 0.0f;
    landedAt_ = -1.0f;
    // With a delay of 0.5 the age starts at -0.5 and the piece is hidden; with no delay it shows
    // at once.
    Pose(-delay);
}

void Effect_Motion::Update() {
    timeCounter += GetScene().GetTime().deltaTime;
    Pose(timeCounter - delay);
}

bool Effect_Motion::Showing() const {
    return renderer_ && renderer_->Enabled();
}

void Effect_Motion::Show(bool on) {
    if (renderer_ && renderer_->Enabled() != on) renderer_->SetEnabled(on);
}

void Effect_Motion::Pose(float age) {
    engine::Transform& t = GetTransform();
    if (age < 0.0f || age > lifetime) {
        Show(false);
        t.SetLocalPosition(basePosition_);
        t.SetLocalRotation(baseRotation_);
        t.SetLocalScale(startScale);
        return;
    }
    Show(true);
    const float life = lifetime > 0.0f ? age / lifetime : 1.0f;
    const float grown = growTime > 0.0f ? std::min(life / growTime, 1.0f) : 1.0f;
    // Cubic ease-out: halfway through the growth (0.5) the scale has already covered 0.875 of the
    // way to endScale.
    const float eased = 1.0f - (1.0f - grown) * (1.0f - grown) * (1.0f - grown);
    glm::vec3 scale = glm::mix(startScale, endScale, eased);
    // The test on fadeFrom keeps the division below from dividing by zero. With fadeFrom 0.6,
    // fadeScale 0 and life 0.8, k is 0.5 and the piece keeps 0.75 of its size.
    if (life > fadeFrom && fadeFrom < 1.0f) {
        const float k = (life - fadeFrom) / (1.0f - fadeFrom);
        scale *= glm::mix(1.0f, fadeScale, k * k);
    }
    // Once it lies on the ground it moves no more.
    const float moving = landedAt_ >= 0.0f ? std::min(age, landedAt_) : age;
    glm::vec3 position = basePosition_ + velocity * moving;
    position.y -= 0.5f * gravity * moving * moving;
    t.SetLocalPosition(position);
    // The ground is world height zero, so the world position is tested, not the local one. The
    // first age below it is kept; later frames compute the same point again and lift it back to
    // the ground.
    if (ground && t.Position().y < 0.0f) {
        if (landedAt_ < 0.0f) landedAt_ = age;
        const glm::vec3 world = t.Position();
        t.SetPosition({world.x, 0.0f, world.z});
    }
    t.SetLocalRotation(baseRotation_ * glm::quat(glm::radians(spin * moving)));
    t.SetLocalScale(scale);
}

}  // namespace game
