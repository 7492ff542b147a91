/*
 * Writes joint rotations into a Pose, either from angles or by solving two-bone limbs toward
 * model-space targets, and supplies the easing curves that time such poses. Rotations are relative
 * to the parent joint, so the hips and torso should be set before feet or hands are placed;
 * turning them later carries the limbs off their targets. The setters replace what a joint held
 * before rather than adding to it.
 */
#include "HumanoidPose.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

using glm::quat;
using glm::vec3;

// The joint lookup reads the skeleton member, as sk has been moved from by then; this relies on
// skeleton being declared before j, and sk must not be null.
HumanoidPoser::HumanoidPoser(std::shared_ptr<const Skeleton> sk, const BodyShape& s)
    : skeleton(std::move(sk)), shape(s), j(FindHumanoidJoints(*skeleton)) {}

void HumanoidPoser::Hips(Pose& p, vec3 offset, float pitch, float yaw, float roll) const {
    p.rootOffset = offset;
    p.rotations[static_cast<size_t>(j.hips)] = Euler(pitch, yaw, roll);
}

void HumanoidPoser::Torso(Pose& p, float pitch, float yaw, float roll) const {
    // The chest is a child of the spine, so the shares add up: a pitch of 30 gives 12 here and 18
    // more at the chest.
    p.rotations[static_cast<size_t>(j.spine)] = Euler(pitch * 0.4f, yaw * 0.4f, roll * 0.4f);
    p.rotations[static_cast<size_t>(j.chest)] = Euler(pitch * 0.6f, yaw * 0.6f, roll * 0.6f);
}

void HumanoidPoser::Head(Pose& p, float pitch, float yaw, float roll) const {
    p.rotations[static_cast<size_t>(j.neck)] = Euler(pitch * 0.4f, yaw * 0.4f, roll * 0.4f);
    p.rotations[static_cast<size_t>(j.head)] = Euler(pitch * 0.6f, yaw * 0.6f, roll * 0.6f);
}

vec3 HumanoidPoser::Ankle(Side side) const {
    return Bind(side == Side::Left ? j.footL : j.footR);
}

void HumanoidPoser::Feet(Pose& p, vec3 left, vec3 right, float leftPitch, float rightPitch,
                         float yaw) const {
    const vec3 knee(0, 0, 1);
    const vec3 bendBack(0, 0, -1);
    // Knees point where the body faces, then 0.15 outward along the model's x axis, which yaw does
    // not turn.
    vec3 yawKnee = RotY(yaw) * knee;
    SolveTwoBone(*skeleton, p, j.upperLegL, j.lowerLegL, j.footL, left, yawKnee + vec3(0.15f, 0, 0),
                 bendBack);
    SolveTwoBone(*skeleton, p, j.upperLegR, j.lowerLegR, j.footR, right,
                 yawKnee + vec3(-0.15f, 0, 0), bendBack);
    // Must follow the solve, because the foot inherits the shin's new rotation.
    SetWorldRotation(*skeleton, p, j.footL, RotY(yaw) * RotX(leftPitch));
    SetWorldRotation(*skeleton, p, j.footR, RotY(yaw) * RotX(rightPitch));
}

void HumanoidPoser::Reach(Pose& p, Side side, vec3 wrist, vec3 pole, const quat& rot) const {
    const vec3 bendForward(0, 0, 1);
    if (side == Side::Left) {
        SolveTwoBone(*skeleton, p, j.upperArmL, j.lowerArmL, j.handL, wrist, pole, bendForward);
        SetWorldRotation(*skeleton, p, j.handL, rot);
    } else {
        SolveTwoBone(*skeleton, p, j.upperArmR, j.lowerArmR, j.handR, wrist, pole, bendForward);
        SetWorldRotation(*skeleton, p, j.handR, rot);
    }
}

void HumanoidPoser::ReachFree(Pose& p, Side side, vec3 wrist, vec3 pole) const {
    const vec3 bendForward(0, 0, 1);
    bool left = side == Side::Left;
    SolveTwoBone(*skeleton, p, left ? j.upperArmL : j.upperArmR, left ? j.lowerArmL : j.lowerArmR,
                 left ? j.handL : j.handR, wrist, pole, bendForward);
    // Set relative to the forearm, so the hand follows it with a slight fixed bend.
    p.rotations[static_cast<size_t>(left ? j.handL : j.handR)] = RotX(-10.0f);
}

void HumanoidPoser::Grip(Pose& p, vec3 pos, const quat& rot, vec3 pole) const {
    // Solves hand * GripRotation() = rot, then steps back from the grip to the wrist. With rot as
    // identity and scale 1, the wrist lands 0.075 behind pos and 0.01 below it.
    quat hand = glm::normalize(rot * glm::inverse(GripRotation()));
    vec3 wrist = pos - hand * GripOffset(shape);
    Reach(p, Side::Right, wrist, pole, hand);
}

void HumanoidPoser::Support(Pose& p, vec3 point, const quat& gripRot, vec3 pole) const {
    // Palm under the weapon, fingers along it and curled round the left side.
    quat hand = glm::normalize(gripRot * RotX(-90.0f) * RotY(-40.0f));
    vec3 palm = vec3(0.0f, -0.07f, 0.03f) * shape.scale;
    vec3 wrist = point - hand * palm;
    Reach(p, Side::Left, wrist, pole, hand);
}

void HumanoidPoser::Swing(Pose& p, Side side, float forward, float outward, float elbow) const {
    float out = side == Side::Left ? outward : -outward;
    int ua = side == Side::Left ? j.upperArmL : j.upperArmR;
    int la = side == Side::Left ? j.lowerArmL : j.lowerArmR;
    // A hanging arm points down -y, so a negative turn about x swings it forward; the spread is
    // applied after the swing.
    p.rotations[static_cast<size_t>(ua)] = RotZ(out) * RotX(-forward);
    p.rotations[static_cast<size_t>(la)] = RotX(-elbow);
}

float Smooth(float e0, float e1, float x) {
    // The edges must differ. A quarter of the way along returns about 0.156.
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Bump(float t0, float t1, float x) {
    if (x <= t0 || x >= t1) return 0.0f;
    float u = (x - t0) / (t1 - t0);
    return 0.5f - 0.5f * std::cos(u * kTau);
}

float Kick(float t0, float duration, float x) {
    if (x < t0 || x > t0 + duration) return 0.0f;
    float u = (x - t0) / duration;
    // Full rise comes at a sixth of the duration, where the decay is already (5/6)^2, so the peak
    // is about 0.69, not 1.
    float rise = std::min(1.0f, u * 6.0f);
    return rise * (1.0f - u) * (1.0f - u);
}

vec3 Lerp(vec3 a, vec3 b, float t) {
    return a + (b - a) * t;
}

namespace {

template <typename T>
T KeyedImpl(const std::vector<Key<T>>& keys, float t) {
    // Keys must not be empty; times outside their range hold the end values. Two keys with equal
    // times make a step, since the zero-length span between them is never chosen.
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float u = Smooth(keys[i - 1].time, keys[i].time, t);
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    }
    return keys.back().value;
}

}  // namespace

float Keyed(const std::vector<Key<float>>& keys, float t) {
    return KeyedImpl(keys, t);
}
vec3 Keyed(const std::vector<Key<vec3>>& keys, float t) {
    return KeyedImpl(keys, t);
}

}  // namespace modelgen
