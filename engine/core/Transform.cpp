/*
 * Turns local position, rotation and scale into world values, and world-space requests back into
 * local ones. The local setters store a value and mark the subtree dirty; the matrix is rebuilt at
 * the next LocalToWorld call, which refreshes dirty ancestors first. World setters convert through
 * the parent and end in the local setters, so they share that invalidation.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

Transform* Transform::Parent() const {
    GameObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    // A dirty transform has only dirty descendants: a child's world value is computed from its
    // parent's, which cleans the parent first.
    if (dirty_) return;
    dirty_ = true;
    for (GameObject* child : owner_.Children())
        child->GetTransform().MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), local (1, 0, 0) lands at (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        Transform* parent = Parent();
        world_ = parent ? parent->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// Multiplies quaternions up the parent chain rather than extracting them from the matrix, where
// scale is mixed in.
glm::quat Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse must go on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // Within about 0.8 degrees of the up axis, either way, roll is nearly undefined, so +z becomes
    // the hint.
    glm::vec3 hint =
        std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    SetRotation(glm::quatLookAtLH(dir, hint));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace engine
