#pragma once
// Colliders in world space and the queries the game asks of them: the first hit of a ray, every
// hit of a ray, and every collider touching a sphere. Colliders are boxes (centre, rotation, half
// extents) or spheres (centre, radius), each on one of 32 layers, enabled or not, and carrying an
// opaque pointer for its owner.
//
// A uniform hash grid indexes the colliders; colliders spanning too many cells (or lying beyond
// the grid's reach) go on an "oversized" list that every query tests. Queries reuse the world's
// scratch state and the caller's output capacity, so steady-state queries and pose updates do not
// allocate. Queries are not safe to call from several threads at once.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderId.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SpatialHashGrid.h"

namespace engine {

enum class ColliderShape : uint8_t { Box, Sphere };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider;
    void* userData = nullptr;
};

struct PhysicsWorldSettings {
    float cellSize = 4.0f;
    // Starting bucket count; the grid doubles it as registrations grow past twice the count.
    uint32_t initialBucketCount = 1024;
    // A collider touching more cells than this is kept on the oversized list instead.
    uint32_t maxCellsPerCollider = 64;
};

// What a collider is, as last set.
struct ColliderInfo {
    ColliderShape shape = ColliderShape::Sphere;
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};  // boxes
    float radius = 0.0f;          // spheres
    int layer = 0;
    bool enabled = true;
    void* userData = nullptr;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});

    // Adding fails (invalid id, reason in LastError) for non-finite values, negative sizes or a
    // layer outside 0..31.
    ColliderId AddBox(const glm::vec3& centre, const glm::quat& rotation,
                      const glm::vec3& halfExtents, int layer, void* userData = nullptr);
    ColliderId AddSphere(const glm::vec3& centre, float radius, int layer,
                         void* userData = nullptr);
    bool Remove(ColliderId id);
    void Clear();

    // Setters return false (and change nothing) for a stale id or bad values. A sphere ignores
    // the rotation.
    bool SetPose(ColliderId id, const glm::vec3& centre, const glm::quat& rotation);
    bool SetCentre(ColliderId id, const glm::vec3& centre);
    bool SetBoxHalfExtents(ColliderId id, const glm::vec3& halfExtents);
    bool SetSphereRadius(ColliderId id, float radius);
    bool SetEnabled(ColliderId id, bool enabled);
    bool SetLayer(ColliderId id, int layer);
    bool SetUserData(ColliderId id, void* userData);

    bool Contains(ColliderId id) const;
    bool GetInfo(ColliderId id, ColliderInfo& info) const;
    void* GetUserData(ColliderId id) const;
    uint32_t ColliderCount() const { return liveCount_; }

    // First hit along the ray within maxDistance (inclusive; may be infinity) on a layer of the
    // mask, among enabled colliders: smallest distance, ties to the lower id. An origin inside a
    // collider hits it at distance 0. The direction need not be unit length but must not be zero.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask layerMask, RaycastHit& hit) const;
    // The first hit of each of several parallel rays of one direction and length: `hits[i]` is
    // what Raycast gives for `origins[i]` alone (the same collider and distance, ties to the lower
    // id), with an invalid collider where that ray hits nothing; `hits` holds at least as many
    // entries as there are origins. The cells under the rays are visited once for all of them,
    // near to far, stopping once every ray has its hit, and each collider met is tested only
    // against the rays that pass across it; so the cost follows the colliders near the rays
    // rather than the rays times their length. Returns the number of rays that hit.
    size_t RaycastParallel(std::span<const glm::vec3> origins, const glm::vec3& direction,
                           float maxDistance, LayerMask layerMask,
                           std::span<RaycastHit> hits) const;
    // Every hit along the ray, nearest first (ties by id); `hits` is cleared first. Returns the
    // number of hits.
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, std::vector<RaycastHit>& hits) const;
    // Every enabled collider on a layer of the mask that touches the sphere, in ascending id
    // order; `colliders` is cleared first. Returns the number found.
    size_t OverlapSphere(const glm::vec3& centre, float radius, LayerMask layerMask,
                         std::vector<ColliderId>& colliders) const;

    const Layers& LayerNames() const { return layers_; }
    Layers& LayerNames() { return layers_; }

    const std::string& LastError() const { return lastError_; }

    // For tests and benchmarks: how the index is doing.
    uint32_t OversizedCount() const { return static_cast<uint32_t>(oversized_.size()); }
    const SpatialHashGrid& Grid() const { return grid_; }

private:
    static constexpr uint32_t kNotOversized = 0xFFFFFFFFu;

    struct Slot {
        ColliderShape shape = ColliderShape::Sphere;
        bool alive = false;
        bool enabled = true;
        int layer = 0;
        uint32_t generation = 0;
        glm::vec3 centre{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
        void* userData = nullptr;
        CellRange cells;                          // cells registered in the grid (empty if none)
        uint32_t oversizedIndex = kNotOversized;  // place on the oversized list
    };

    ColliderId AddSlot(const Slot& shape);
    Slot* Find(ColliderId id);
    const Slot* Find(ColliderId id) const;
    Aabb BoundsOf(const Slot& slot) const;
    // Puts the slot in the grid or on the oversized list for its current bounds.
    void Place(uint32_t index);
    void Unplace(uint32_t index);
    void Replace(uint32_t index);
    void GrowGridIfCrowded();

    uint32_t NextStamp() const;
    bool RayHitsSlot(uint32_t index, const glm::vec3& origin, const glm::vec3& direction,
                     float maxDistance, LayerMask mask, ShapeRayHit& hit) const;
    bool SphereTouchesSlot(uint32_t index, const glm::vec3& centre, float radius,
                           LayerMask mask) const;
    // Walks the grid cells along the ray from distance tStart to tEnd (clipped to the occupied
    // cells) in order; `visit(bucket, tCellExit)` returns false to stop.
    template <typename Visitor>
    void WalkRay(const glm::vec3& origin, const glm::vec3& direction, float tEnd,
                 Visitor&& visit) const;
    template <typename Visitor>
    void ForEachCandidateInSphere(const glm::vec3& centre, float radius, Visitor&& visit) const;

    PhysicsWorldSettings settings_;
    SpatialHashGrid grid_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> oversized_;
    uint32_t liveCount_ = 0;
    Layers layers_;
    std::string lastError_;

    // RaycastParallel's rays in order across their direction: (position across, ray index).
    mutable std::vector<std::pair<float, uint32_t>> rayOrder_;
    // Its nearest hit so far per ray.
    struct RayBest {
        ShapeRayHit hit;
        uint32_t index = 0;
        bool found = false;
    };
    mutable std::vector<RayBest> rayBest_;

    // Per-query "seen" marks, one per slot; a query takes a fresh stamp value.
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;
};

}  // namespace engine
