/*
 * Holds the joint hierarchy, turns local poses into model-space matrices and bends two-bone limbs
 * onto a target. Evaluate walks the joints once in index order, and the setters work backwards
 * from its result: they take a wanted model-space rotation and store the local one in the pose. A
 * joint's ancestors must therefore be posed before the joint itself.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace modelgen {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec3;

// The parent must already have been added, since Evaluate reads its matrix before reaching the
// child; a negative parent marks a root.
int Skeleton::Add(std::string name, int parent, vec3 offset) {
    joints.push_back({std::move(name), parent, offset});
    return Count() - 1;
}

int Skeleton::Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (joints[static_cast<size_t>(i)].name == name) return i;
    throw std::runtime_error("skeleton has no joint named " + name);
}

vec3 Skeleton::BindPosition(int i) const {
    vec3 p(0.0f);
    for (int j = i; j >= 0; j = joints[static_cast<size_t>(j)].parent)
        p += joints[static_cast<size_t>(j)].offset;
    return p;
}

Pose RestPose(const Skeleton& skeleton) {
    Pose p;
    p.rotations.assign(static_cast<size_t>(skeleton.Count()), quat(1, 0, 0, 0));
    return p;
}

quat WorldPose::Rotation(int joint) const {
    return glm::normalize(glm::quat_cast(mat3(world[static_cast<size_t>(joint)])));
}

WorldPose Evaluate(const Skeleton& skeleton, const Pose& pose) {
    WorldPose w;
    w.world.resize(static_cast<size_t>(skeleton.Count()));
    for (int i = 0; i < skeleton.Count(); ++i) {
        const Joint& j = skeleton[i];
        vec3 t = j.offset + (j.parent < 0 ? pose.rootOffset : vec3(0.0f));
        mat4 local =
            glm::translate(mat4(1.0f), t) * glm::mat4_cast(pose.rotations[static_cast<size_t>(i)]);
        w.world[static_cast<size_t>(i)] =
            j.parent < 0 ? local : w.world[static_cast<size_t>(j.parent)] * local;
    }
    return w;
}

void SetWorldRotation(const Skeleton& skeleton, Pose& pose, int joint, const quat& q) {
    int parent = skeleton[joint].parent;
    quat parentRot(1, 0, 0, 0);
    // Uses the ancestors' rotations as they are now; turning one of them later also turns this
    // joint.
    if (parent >= 0) parentRot = Evaluate(skeleton, pose).Rotation(parent);
    pose.rotations[static_cast<size_t>(joint)] = glm::normalize(glm::inverse(parentRot) * q);
}

namespace {

// Rotation taking the frame (dir, hinge) of the bind pose to (dir', hinge').
mat3 Frame(vec3 dir, vec3 hinge) {
    // Columns are the hinge squared up to dir, dir itself, and the side the bone swings toward.
    // They are orthonormal, so the transpose is the inverse.
    vec3 y = glm::normalize(dir);
    vec3 z = glm::normalize(glm::cross(hinge, y));
    vec3 x = glm::cross(y, z);
    return mat3(x, y, z);
}

}  // namespace

void SolveTwoBone(const Skeleton& skeleton, Pose& pose, int upper, int lower, int end, vec3 target,
                  vec3 pole, vec3 bendBind) {
    WorldPose w = Evaluate(skeleton, pose);
    vec3 s = w.Position(upper);
    float a = glm::length(skeleton[lower].offset);
    float b = glm::length(skeleton[end].offset);
    vec3 toT = target - s;
    float d = glm::length(toT);
    // Keeps the triangle solvable: bones of 0.3 and 0.25 with a target 0.7 away give 0.5499, so
    // the limb points at the target but stops short.
    d = std::clamp(d, std::fabs(a - b) + 1e-3f, a + b - 1e-4f);
    vec3 u = glm::length(toT) > 1e-6f ? glm::normalize(toT) : vec3(0, -1, 0);
    vec3 v = pole - u * glm::dot(pole, u);
    if (glm::length(v) < 1e-5f) v = glm::cross(u, vec3(1, 0, 0));
    v = glm::normalize(v);
    // Law of cosines for the angle at the upper joint. With a = b = 1 and d = 1.2, cosA is 0.6 and
    // sinA 0.8, so the middle joint lies 0.6 along u and 0.8 toward the pole.
    float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    vec3 elbow = s + a * (u * cosA + v * sinA);
    vec3 wrist = s + u * d;
    vec3 du = glm::normalize(elbow - s);
    vec3 dl = glm::normalize(wrist - elbow);
    vec3 bindU = glm::normalize(skeleton[lower].offset);
    vec3 bindL = glm::normalize(skeleton[end].offset);
    // bendBind must not be parallel to the upper bone, or this cross product has no direction.
    vec3 hingeBind = glm::normalize(glm::cross(bindU, bendBind));
    vec3 hinge = glm::cross(du, dl);
    // The lower bone folds back toward -v, so this keeps the hinge's sign the same as in a bent
    // limb.
    if (glm::length(hinge) < 1e-4f) hinge = glm::cross(du, -v);  // straight limb
    hinge = glm::normalize(hinge);
    quat worldU =
        glm::normalize(glm::quat_cast(Frame(du, hinge) * glm::transpose(Frame(bindU, hingeBind))));
    quat worldL =
        glm::normalize(glm::quat_cast(Frame(dl, hinge) * glm::transpose(Frame(bindL, hingeBind))));
    SetWorldRotation(skeleton, pose, upper, worldU);
    // Relative to worldU directly, which requires lower to be a direct child of upper.
    pose.rotations[static_cast<size_t>(lower)] = glm::normalize(glm::inverse(worldU) * worldL);
}

quat RotX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(1, 0, 0));
}
quat RotY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(0, 1, 0));
}
quat RotZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(0, 0, 1));
}
quat Euler(float x, float y, float z) {
    return RotY(y) * RotX(x) * RotZ(z);
}

}  // namespace modelgen
