/*
 * Keeps a shape in the scene's physics world in step with its object. OnEnable creates the shape
 * once and switches it on, OnDisable only switches it off, and OnDestroy gives it up for good.
 * Pose passes on size, layer, position and rotation, each only when changed, while the box and
 * sphere classes supply the shape and its sizing.
 */
#include "game/battle/Collider.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/PhysicsScene.h"

namespace game {

void Collider::Bind(engine::Binder& b) {
    b.Field("center", center);
}

void Collider::OnEnable() {
    if (!physics_) physics_ = &PhysicsScene::Of(GetScene());
    if (!id_.IsValid()) {
        const engine::Transform& t = GetTransform();
        id_ = Create(*physics_, t.TransformPoint(center), t.Rotation());
        // Without a valid id the collider stays out of the queries, and the next OnEnable tries
        // again.
        if (!id_.IsValid()) return;
        physics_->World().SetUserData(id_, this);
        physics_->Register(*this);
    }
    physics_->World().SetEnabled(id_, true);
    physics_->AddLive(*this);
    // The object may have moved, or changed scale or layer, while the shape was off.
    Pose();
}

void Collider::OnDisable() {
    if (!physics_ || !id_.IsValid()) return;
    physics_->World().SetEnabled(id_, false);
    physics_->RemoveLive(*this);
}

void Collider::OnDestroy() {
    if (!physics_ || !id_.IsValid()) return;
    PhysicsScene* physics = physics_;
    // Cleared first, so that a later OnDisable or SyncNow returns early instead of using a shape
    // that is gone.
    physics_ = nullptr;
    physics->Unregister(*this);
    id_ = {};
}

void Collider::SyncNow() {
    if (physics_ && id_.IsValid() && IsActiveAndEnabled()) Pose();
}

void Collider::Pose() {
    const engine::Transform& t = GetTransform();
    const glm::mat4& m = t.LocalToWorld();
    // The length of each matrix column is the world scale along that axis. lastScale_ starts at 0,
    // so the first Pose normally calls Resize, which is needed because Create leaves the scale
    // out.
    glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                    glm::length(glm::vec3(m[2])));
    if (scale != lastScale_) {
        lastScale_ = scale;
        Resize(*physics_, scale);
    }
    int layer = GetObject().layer;
    if (layer != lastLayer_) {
        lastLayer_ = layer;
        physics_->World().SetLayer(id_, layer);
    }
    glm::vec3 centre = glm::vec3(m * glm::vec4(center, 1.0f));
    // Running creatures move every frame but seldom turn: the rotation is worked out again only
    // when the object's axes changed.
    glm::mat3 basis(m);
    glm::quat rotation = lastRotation_;
    if (basis != lastBasis_) {
        lastBasis_ = basis;
        rotation = t.Rotation();
    }
    if (centre != lastCentre_ || rotation != lastRotation_) {
        lastCentre_ = centre;
        lastRotation_ = rotation;
        physics_->World().SetPose(id_, centre, rotation);
    }
}

void BoxCollider::Bind(engine::Binder& b) {
    Collider::Bind(b);
    b.Field("size", size);
}

engine::ColliderId BoxCollider::Create(PhysicsScene& physics, const glm::vec3& centre,
                                       const glm::quat& rotation) {
    // The world takes half sizes: a size of 2 becomes 1. The absolute value keeps a negative size
    // usable.
    return physics.World().AddBox(centre, rotation, glm::abs(size) * 0.5f, GetObject().layer);
}

void BoxCollider::Resize(PhysicsScene& physics, const glm::vec3& scale) {
    physics.World().SetBoxHalfExtents(Id(), glm::abs(size * scale) * 0.5f);
}

void SphereCollider::Bind(engine::Binder& b) {
    Collider::Bind(b);
    b.Field("radius", radius);
}

engine::ColliderId SphereCollider::Create(PhysicsScene& physics, const glm::vec3& centre,
                                          const glm::quat&) {
    return physics.World().AddSphere(centre, std::abs(radius), GetObject().layer);
}

void SphereCollider::Resize(PhysicsScene& physics, const glm::vec3& scale) {
    // A sphere cannot stretch, so the largest axis counts: a radius of 0.5 under a scale of (1, 3,
    // 2) becomes 1.5.
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    physics.World().SetSphereRadius(Id(), std::abs(radius) * s);
}

}  // namespace game
