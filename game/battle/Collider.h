#pragma once
// Colliders of scene objects: a box or a sphere around the object's position (plus a centre
// offset in its own axes), on the object's layer. While the component is active and enabled its
// shape takes part in the scene's queries; disabling it (or deactivating its object) takes it
// out at once.
#include "engine/core/Component.h"
#include "engine/physics/ColliderId.h"

namespace game {

class PhysicsScene;

class Collider : public engine::Component {
public:
    glm::vec3 center{0.0f};

    void Bind(engine::Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Moves the shape to the object's pose now (for code that places an object and queries in
    // the same frame).
    void SyncNow();
    engine::ColliderId Id() const { return id_; }

protected:
    // Makes the shape in the world at the given pose; the subclass knows its size.
    virtual engine::ColliderId Create(PhysicsScene& physics, const glm::vec3& centre,
                                      const glm::quat& rotation) = 0;
    // Brings the shape's size up to the object's scale.
    virtual void Resize(PhysicsScene& physics, const glm::vec3& scale) = 0;

private:
    friend class PhysicsScene;
    void Pose();
    PhysicsScene* physics_ = nullptr;
    engine::ColliderId id_;
    size_t liveSlot_ = static_cast<size_t>(-1);
    glm::vec3 lastScale_{0.0f};
    glm::vec3 lastCentre_{1e30f};
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 lastBasis_{0.0f};
    int lastLayer_ = -1;
};

// A box of `size` (before the object's scale) around the centre.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    void Bind(engine::Binder& b) override;

protected:
    engine::ColliderId Create(PhysicsScene& physics, const glm::vec3& centre,
                              const glm::quat& rotation) override;
    void Resize(PhysicsScene& physics, const glm::vec3& scale) override;
};

// A sphere of `radius` (times the object's largest scale axis) around the centre.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    void Bind(engine::Binder& b) override;

protected:
    engine::ColliderId Create(PhysicsScene& physics, const glm::vec3& centre,
                              const glm::quat& rotation) override;
    void Resize(PhysicsScene& physics, const glm::vec3& scale) override;
};

}  // namespace game
