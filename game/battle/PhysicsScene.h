#pragma once
// The physics world of a scene: the colliders of its objects and the queries the battle asks of
// them. Collider components register here while they are active and enabled; after every frame
// the scene system moves each registered collider to its object's pose, so that queries in the
// next frame see where things stood at the end of this one. A collider that is enabled (or
// placed by code, see Collider::SyncNow) is posed at once.
//
// One world per scene, made with the first collider and dropped with the last.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

class Collider;

class PhysicsScene : public engine::SceneSystem {
public:
    explicit PhysicsScene(engine::Scene& scene);
    ~PhysicsScene() override;

    // The world of `scene`, made on first use.
    static PhysicsScene& Of(engine::Scene& scene);
    // The world of `scene` if it has one.
    static PhysicsScene* Find(engine::Scene& scene);

    engine::PhysicsWorld& World() { return world_; }
    const engine::PhysicsWorld& World() const { return world_; }

    // The collider component behind a query result.
    static Collider* ColliderOf(const engine::RaycastHit& hit) {
        return static_cast<Collider*>(hit.userData);
    }
    Collider* ColliderOf(engine::ColliderId id) const {
        return static_cast<Collider*>(world_.GetUserData(id));
    }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 engine::LayerMask mask, engine::RaycastHit& hit) const {
        return world_.Raycast(origin, direction, maxDistance, mask, hit);
    }
    // Colliders touching the sphere, in id order, into `out` (cleared first).
    size_t OverlapSphere(const glm::vec3& centre, float radius, engine::LayerMask mask,
                         std::vector<engine::ColliderId>& out) const {
        return world_.OverlapSphere(centre, radius, mask, out);
    }

    // Collider bookkeeping (called by Collider).
    void AddLive(Collider& c);
    void RemoveLive(Collider& c);
    void Register(Collider& c);
    void Unregister(Collider& c);

    size_t LiveCount() const { return live_.size(); }

    void AfterUpdate() override;

private:
    engine::Scene& scene_;
    engine::PhysicsWorld world_;
    std::vector<Collider*> live_;
    size_t registered_ = 0;
};

}  // namespace game
