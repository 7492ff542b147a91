/*
 * Keeps box and sphere colliders in reusable slots and answers ray and sphere queries over them.
 * Adding or changing a shape files its slot index in a hash grid of cells or, when it covers too
 * many cells, in a plain list that queries scan in full. A query gathers candidates from both,
 * drops repeats through a stamp per slot, and lets the exact shape tests decide, since a bucket
 * may also hold colliders from other cells. Queries are const yet write shared stamps and scratch
 * buffers, so one must end before the next begins on the same world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Normalises the rotation; false when it is not finite or has no length.
bool NormalisedRotation(const glm::quat& rotation, glm::quat& out) {
    const float length = glm::length(rotation);
    // A length near zero would blow up in the division, so it is refused before `out` is written.
    // As an example, (2, 0, 0, 0) has length 2 and becomes (1, 0, 0, 0).
    if (!std::isfinite(length) || length < 1e-6f) return false;
    out = rotation / length;
    return true;
}

// GrowGridIfCrowded stops doubling at 4,194,304 buckets; past that the buckets just hold more
// entries.
constexpr uint32_t kMaxBucketCount = 1u << 22;

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings)
    : settings_(settings), grid_(settings.cellSize, settings.initialBucketCount) {
    // Reads back the cell size the grid settled on, so that the settings and the grid agree.
    settings_.cellSize = grid_.CellSize();
    // With a limit of 0 no collider would fit the grid, and queries would have to test them all
    // through the oversized list.
    settings_.maxCellsPerCollider = std::max<uint32_t>(settings_.maxCellsPerCollider, 1u);
}

// ---- Colliders ---------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddBox(const glm::vec3& centre, const glm::quat& rotation,
                                const glm::vec3& halfExtents, int layer, void* userData) {
    // The shape is built in a local slot, so a rejected collider changes nothing but lastError_. A
    // later success does not clear that text, so the returned id is what tells whether the add
    // worked.
    Slot slot;
    slot.shape = ColliderShape::Box;
    if (!IsFinite(centre) || !NormalisedRotation(rotation, slot.rotation) ||
        !IsFinite(halfExtents) || glm::any(glm::lessThan(halfExtents, glm::vec3(0.0f)))) {
        lastError_ =
            "box collider rejected: centre, rotation and half extents must be finite, "
            "the rotation non-zero and the half extents not negative";
        return {};
    }
    if (layer < 0 || layer >= kLayerCount) {
        lastError_ = "box collider rejected: layer " + std::to_string(layer) + " is outside 0..31";
        return {};
    }
    slot.centre = centre;
    // Kept beside the quaternion so that the shape tests need no conversion; SetPose has to
    // refresh both together.
    slot.axes = glm::mat3_cast(slot.rotation);
    slot.halfExtents = halfExtents;
    slot.layer = layer;
    slot.userData = userData;
    return AddSlot(slot);
}

ColliderId PhysicsWorld::AddSphere(const glm::vec3& centre, float radius, int layer,
                                   void* userData) {
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        lastError_ =
            "sphere collider rejected: centre and radius must be finite and the radius "
            "not negative";
        return {};
    }
    if (layer < 0 || layer >= kLayerCount) {
        lastError_ =
            "sphere collider rejected: layer " + std::to_string(layer) + " is outside 0..31";
        return {};
    }
    Slot slot;
    slot.shape = ColliderShape::Sphere;
    slot.centre = centre;
    slot.radius = radius;
    slot.layer = layer;
    slot.userData = userData;
    return AddSlot(slot);
}

ColliderId PhysicsWorld::AddSlot(const Slot& shape) {
    uint32_t index;
    // A freed slot is taken before the array grows. seen_ grows together with slots_ because
    // queries index both by slot.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        seen_.push_back(0);
    }
    Slot& slot = slots_[index];
    // Copying the shape overwrites the whole slot, so the generation is saved and put back. If a
    // removal raised it from 4 to 5, the new handle carries 5 and the old one with 4 stays stale.
    const uint32_t generation = slot.generation;
    slot = shape;
    slot.generation = generation;
    // Has to be set before Place: that may rebuild the grid, and the rebuild skips slots that are
    // not alive.
    slot.alive = true;
    slot.cells = CellRange{};
    slot.oversizedIndex = kNotOversized;
    ++liveCount_;
    Place(index);
    return {index, generation};
}

bool PhysicsWorld::Remove(ColliderId id) {
    Slot* slot = Find(id);
    if (!slot) return false;
    // Takes the index out of the grid or the oversized list while the slot still says where it is
    // filed. Raising the generation afterwards makes old copies of the id fail in Find. The
    // userData pointer is only dropped; what it points to is left alone.
    Unplace(id.index);
    slot->alive = false;
    slot->userData = nullptr;
    ++slot->generation;
    freeSlots_.push_back(id.index);
    --liveCount_;
    return true;
}

void PhysicsWorld::Clear() {
    // Slots stay (with new generations) so that handles from before the clear stay stale.
    freeSlots_.clear();
    // Runs downwards so that slot 0 ends at the back of freeSlots_ and is reused first: three
    // slots are pushed as 2, 1, 0.
    for (uint32_t index = static_cast<uint32_t>(slots_.size()); index-- > 0;) {
        Slot& slot = slots_[index];
        // A slot that is already free had its generation raised when it died, so only live ones
        // need it here.
        if (slot.alive) ++slot.generation;
        slot.alive = false;
        slot.userData = nullptr;
        slot.cells = CellRange{};
        slot.oversizedIndex = kNotOversized;
        freeSlots_.push_back(index);
    }
    oversized_.clear();
    grid_.Clear();
    liveCount_ = 0;
}

PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) {
    // The range check also turns away a default id, whose index is the largest uint32_t. The
    // returned pointer leads into slots_, so it must not be kept across an add, which may move the
    // array.
    if (id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return (slot.alive && slot.generation == id.generation) ? &slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return Find(id) != nullptr;
}

bool PhysicsWorld::GetInfo(ColliderId id, ColliderInfo& info) const {
    // A stale id leaves `info` as it was.
    const Slot* slot = Find(id);
    if (!slot) return false;
    info.shape = slot->shape;
    info.centre = slot->centre;
    info.rotation = slot->rotation;
    info.halfExtents = slot->halfExtents;
    info.radius = slot->radius;
    info.layer = slot->layer;
    info.enabled = slot->enabled;
    info.userData = slot->userData;
    return true;
}

void* PhysicsWorld::GetUserData(ColliderId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->userData : nullptr;
}

bool PhysicsWorld::SetPose(ColliderId id, const glm::vec3& centre, const glm::quat& rotation) {
    Slot* slot = Find(id);
    glm::quat normalised;
    // The checks come before the first write, so a failed call leaves the pose unchanged. A sphere
    // takes only the centre, yet a zero quaternion still fails the call for it.
    if (!slot || !IsFinite(centre) || !NormalisedRotation(rotation, normalised)) return false;
    slot->centre = centre;
    if (slot->shape == ColliderShape::Box) {
        slot->rotation = normalised;
        slot->axes = glm::mat3_cast(normalised);
    }
    // Runs after the new values are written, because the new cells are worked out from the slot
    // itself.
    Replace(id.index);
    return true;
}

bool PhysicsWorld::SetCentre(ColliderId id, const glm::vec3& centre) {
    Slot* slot = Find(id);
    if (!slot || !IsFinite(centre)) return false;
    slot->centre = centre;
    Replace(id.index);
    return true;
}

bool PhysicsWorld::SetBoxHalfExtents(ColliderId id, const glm::vec3& halfExtents) {
    Slot* slot = Find(id);
    if (!slot || slot->shape != ColliderShape::Box || !IsFinite(halfExtents) ||
        glm::any(glm::lessThan(halfExtents, glm::vec3(0.0f)))) {
        return false;
    }
    slot->halfExtents = halfExtents;
    Replace(id.index);
    return true;
}

bool PhysicsWorld::SetSphereRadius(ColliderId id, float radius) {
    Slot* slot = Find(id);
    if (!slot || slot->shape != ColliderShape::Sphere || !std::isfinite(radius) || radius < 0.0f) {
        return false;
    }
    slot->radius = radius;
    Replace(id.index);
    return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* slot = Find(id);
    if (!slot) return false;
    // The collider stays filed where it is; the query tests read this flag, so switching it needs
    // no index work.
    slot->enabled = enabled;
    return true;
}

bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Slot* slot = Find(id);
    if (!slot || layer < 0 || layer >= kLayerCount) return false;
    // Layers are likewise matched against the mask at query time, so the grid is not touched.
    slot->layer = layer;
    return true;
}

bool PhysicsWorld::SetUserData(ColliderId id, void* userData) {
    Slot* slot = Find(id);
    if (!slot) return false;
    slot->userData = userData;
    return true;
}

// ---- Index upkeep ------------------------------------------------------------------------------

Aabb PhysicsWorld::BoundsOf(const Slot& slot) const {
    if (slot.shape == ColliderShape::Sphere) return SphereBounds(slot.centre, slot.radius);
    return BoxBounds({slot.centre, slot.axes, slot.halfExtents});
}

// Expects a slot that is filed nowhere yet. It goes to the oversized list when the grid gives no
// range for its bounds or the range is over the limit: with a limit of 64, a box over 5 x 5 x 3 =
// 75 cells goes there.
void PhysicsWorld::Place(uint32_t index) {
    Slot& slot = slots_[index];
    CellRange range;
    if (grid_.RangeOf(BoundsOf(slot), range) &&
        range.CellCount() <= settings_.maxCellsPerCollider) {
        // Stored before the insert, since a rebuild in GrowGridIfCrowded files the slot from this
        // range and Unplace later removes it by the same range.
        slot.cells = range;
        grid_.Insert(index, range);
        GrowGridIfCrowded();
    } else {
        slot.cells = CellRange{};
        slot.oversizedIndex = static_cast<uint32_t>(oversized_.size());
        oversized_.push_back(index);
    }
}

void PhysicsWorld::Unplace(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.oversizedIndex != kNotOversized) {
        // Fills the hole with the last entry and tells that entry's slot its new position, so
        // nothing is searched or shifted. Taking 7 out of [7, 4, 9] leaves [9, 4], and slot 9 now
        // has position 0. If the entry is itself the last, the swap writes its own position back,
        // which is why kNotOversized is set at the end.
        const uint32_t last = oversized_.back();
        oversized_[slot.oversizedIndex] = last;
        slots_[last].oversizedIndex = slot.oversizedIndex;
        oversized_.pop_back();
        slot.oversizedIndex = kNotOversized;
    } else {
        grid_.Remove(index, slot.cells);
        slot.cells = CellRange{};
    }
}

void PhysicsWorld::Replace(uint32_t index) {
    // At this point the slot has its new shape, but slot.cells still holds the range it was filed
    // under.
    Slot& slot = slots_[index];
    CellRange range;
    const bool fits =
        grid_.RangeOf(BoundsOf(slot), range) && range.CellCount() <= settings_.maxCellsPerCollider;
    const bool wasOversized = slot.oversizedIndex != kNotOversized;
    if (fits && !wasOversized && range == slot.cells) return;  // same cells: nothing to move
    // The oversized list holds bare indices, so a collider that stays oversized has nothing to
    // update.
    if (!fits && wasOversized) return;
    // Unplace needs the old range, which Place then overwrites.
    Unplace(index);
    Place(index);
}

void PhysicsWorld::GrowGridIfCrowded() {
    // Kept within what the grid sized its pool for, so that moving colliders never allocates.
    constexpr uint64_t kPerBucket = SpatialHashGrid::kEntriesPerBucket;
    uint32_t buckets = grid_.BucketCount();
    if (grid_.EntryCount() <= kPerBucket * buckets || buckets >= kMaxBucketCount) return;
    // Doubles until the load is back within the limit. If that were 2 entries per bucket, 1,100
    // entries in 256 buckets would pass 512 (room for 1,024) and stop at 1,024 (room for 2,048).
    while (grid_.EntryCount() > kPerBucket * buckets && buckets < kMaxBucketCount)
        buckets *= 2;
    grid_.Reset(buckets);
    // Fills the grid again from the ranges kept in the slots; dead and oversized slots have no
    // grid entry to restore.
    for (uint32_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        if (slot.alive && slot.oversizedIndex == kNotOversized) grid_.Insert(index, slot.cells);
    }
}

// ---- Queries -----------------------------------------------------------------------------------

uint32_t PhysicsWorld::NextStamp() const {
    // A fresh stamp per query saves clearing seen_ in between. New slots start at 0, so 0 must not
    // be used as a stamp: when the counter wraps, the old marks are wiped and counting restarts at
    // 1. Otherwise a mark left before the wrap could match again and hide a collider.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

bool PhysicsWorld::RayHitsSlot(uint32_t index, const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, LayerMask mask, ShapeRayHit& hit) const {
    const Slot& slot = slots_[index];
    // The index holds disabled colliders and every layer, so these cheap filters come before the
    // geometry.
    if (!slot.alive || !slot.enabled || !mask.Contains(slot.layer)) return false;
    if (slot.shape == ColliderShape::Sphere) {
        return RaycastSphere(origin, direction, maxDistance, slot.centre, slot.radius, hit);
    }
    return RaycastBox(origin, direction, maxDistance, {slot.centre, slot.axes, slot.halfExtents},
                      hit);
}

bool PhysicsWorld::SphereTouchesSlot(uint32_t index, const glm::vec3& centre, float radius,
                                     LayerMask mask) const {
    const Slot& slot = slots_[index];
    if (!slot.alive || !slot.enabled || !mask.Contains(slot.layer)) return false;
    if (slot.shape == ColliderShape::Sphere) {
        return SphereOverlapsSphere(centre, radius, slot.centre, slot.radius);
    }
    return SphereOverlapsBox(centre, radius, {slot.centre, slot.axes, slot.halfExtents});
}

template <typename Visitor>
void PhysicsWorld::WalkRay(const glm::vec3& origin, const glm::vec3& direction, float tEnd,
                           Visitor&& visit) const {
    if (grid_.EntryCount() == 0) return;
    const CellRange& occupied = grid_.OccupiedCells();
    float tStart = 0.0f;
    // Limits the walk to the region that holds colliders, and turns an infinite tEnd into a finite
    // distance, which the cell of the end point below needs.
    if (!ClipRayToAabb(origin, direction, grid_.OccupiedBounds(), tStart, tEnd)) return;

    const float cellSize = grid_.CellSize();
    // Rounding on the edge of the occupied box can put the point one cell outside it; the clamp
    // pulls it back in.
    glm::ivec3 cell =
        glm::clamp(grid_.CellOf(origin + direction * tStart), occupied.min, occupied.max);

    // A long walk (a collider parked far away stretches the occupied cells) would visit more
    // cells than there are buckets: looking at every bucket once is then cheaper, and bounded.
    const glm::ivec3 last =
        glm::clamp(grid_.CellOf(origin + direction * tEnd), occupied.min, occupied.max);
    // Taken in 64 bits so that the difference of two distant cells cannot overflow. From cell (0,
    // 0, 0) to (5, 2, 0) the walk visits 5 + 2 + 0 + 1 = 8 cells.
    const glm::i64vec3 crossed = glm::abs(glm::i64vec3(last) - glm::i64vec3(cell));
    if (crossed.x + crossed.y + crossed.z + 1 > int64_t{grid_.BucketCount()}) {
        for (uint32_t bucket = 0; bucket < grid_.BucketCount(); ++bucket) {
            // Buckets come in no order along the ray, so there is no point at which to stop early
            // and the visitor's answer is ignored.
            visit(grid_.Bucket(bucket), std::numeric_limits<float>::infinity());
        }
        return;
    }
    glm::ivec3 step(0);
    glm::vec3 tNext(std::numeric_limits<float>::infinity());
    auto boundaryDistance = [&](int axis) {
        // Cell k runs from k * cellSize to (k + 1) * cellSize, and the ray leaves by the upper
        // face when moving up and the lower one when moving down. With size 2 and cell 3, origin 1
        // and direction 0.5 give (8 - 1) / 0.5 = 14, while origin 9 and direction -1 give (6 - 9)
        // / -1 = 3.
        const int boundary = step[axis] > 0 ? cell[axis] + 1 : cell[axis];
        return (static_cast<float>(boundary) * cellSize - origin[axis]) / direction[axis];
    };
    for (int axis = 0; axis < 3; ++axis) {
        // An axis without movement keeps step 0 and an infinite tNext, so it is not picked below
        // and never divides by zero.
        if (direction[axis] > 0.0f) step[axis] = 1;
        if (direction[axis] < 0.0f) step[axis] = -1;
        if (step[axis] != 0) tNext[axis] = boundaryDistance(axis);
    }

    // A straight walk crosses each cell column at most once per axis; the cap only guards
    // against rounding ever making it loop.
    const glm::ivec3 span = occupied.max - occupied.min + 1;
    const int64_t maxSteps = int64_t{span.x} + span.y + span.z + 4;
    for (int64_t n = 0; n < maxSteps; ++n) {
        const float tExit = std::min({tNext.x, tNext.y, tNext.z});
        // The visitor learns how far along the ray this cell ends, and returns false once later
        // cells cannot change its result.
        if (!visit(grid_.BucketOfCell(cell), tExit)) return;
        if (tExit > tEnd) return;
        // Crosses the nearest boundary. On a tie x goes before y and y before z; the other axis
        // follows on the next turn at the same distance.
        int axis = 0;
        if (tNext.y < tNext[axis]) axis = 1;
        if (tNext.z < tNext[axis]) axis = 2;
        cell[axis] += step[axis];
        if (cell[axis] < occupied.min[axis] || cell[axis] > occupied.max[axis]) return;
        // Worked out from the cell number rather than by adding a fixed step, so rounding errors
        // do not pile up over a long walk.
        tNext[axis] = boundaryDistance(axis);
    }
}

template <typename Visitor>
void PhysicsWorld::ForEachCandidateInSphere(const glm::vec3& centre, float radius,
                                            Visitor&& visit) const {
    if (grid_.EntryCount() == 0) return;
    const CellRange& occupied = grid_.OccupiedCells();
    CellRange range;
    // Without a range the cells cannot be listed, so the whole grid is scanned instead.
    bool everyBucket = !grid_.RangeOf(SphereBounds(centre, radius), range);
    if (!everyBucket) {
        range.min = glm::max(range.min, occupied.min);
        range.max = glm::min(range.max, occupied.max);
        if (range.IsEmpty()) return;
        // A range of 20 x 20 x 20 = 8,000 cells over 4,096 buckets would read buckets repeatedly;
        // one pass over the buckets is cheaper.
        everyBucket = range.CellCount() > grid_.BucketCount();
    }
    if (everyBucket) {
        for (uint32_t bucket = 0; bucket < grid_.BucketCount(); ++bucket) {
            for (uint32_t index : grid_.Bucket(bucket))
                visit(index);
        }
        return;
    }
    for (int z = range.min.z; z <= range.max.z; ++z) {
        for (int y = range.min.y; y <= range.max.y; ++y) {
            for (int x = range.min.x; x <= range.max.x; ++x) {
                // A collider spanning several cells arrives several times, so the visitor has to
                // drop repeats itself.
                for (uint32_t index : grid_.BucketOfCell({x, y, z}))
                    visit(index);
            }
        }
    }
}

namespace {

bool ValidRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              glm::vec3& unitDirection) {
    if (!IsFinite(origin) || !IsFinite(direction)) return false;
    // Infinity is a valid maxDistance; NaN and negative values are not.
    if (std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    // Distances are measured along this vector, so they do not depend on the length passed in: (0,
    // 0, 5) becomes (0, 0, 1).
    unitDirection = glm::normalize(direction);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit) const {
    glm::vec3 unit;
    if (!ValidRay(origin, direction, maxDistance, unit) || layerMask.IsEmpty()) return false;
    const uint32_t stamp = NextStamp();

    bool found = false;
    uint32_t bestIndex = 0;
    ShapeRayHit best;
    auto consider = [&](uint32_t index) {
        if (seen_[index] == stamp) return;
        seen_[index] = stamp;
        ShapeRayHit candidate;
        if (!RayHitsSlot(index, origin, unit, maxDistance, layerMask, candidate)) return;
        // Equal distances go to the lower slot index, so the result does not depend on the order
        // in which the buckets deliver colliders.
        if (!found || candidate.distance < best.distance ||
            (candidate.distance == best.distance && index < bestIndex)) {
            found = true;
            best = candidate;
            bestIndex = index;
        }
    };
    // Oversized colliders go first, because a hit among them shortens the grid walk.
    for (uint32_t index : oversized_)
        consider(index);
    // A collider spanning several cells can be hit beyond the cell being walked. With the best hit
    // at 4.0 and the cell ending at 3.5 the walk goes on, as the next cell may hold a hit at 3.7;
    // with the cell ending at 5.0 it stops. An exact tie goes on too, so that the index can settle
    // it.
    WalkRay(origin, unit, found ? best.distance : maxDistance,
            [&](std::span<const uint32_t> bucket, float tCellExit) {
                for (uint32_t index : bucket)
                    consider(index);
                // Anything nearer than the best hit would have been met in a cell walked already.
                return !(found && best.distance < tCellExit);
            });
    if (!found) return false;

    const Slot& slot = slots_[bestIndex];
    hit.point = origin + unit * best.distance;
    hit.normal = best.normal;
    hit.distance = best.distance;
    hit.collider = {bestIndex, slot.generation};
    hit.userData = slot.userData;
    return true;
}

size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, LayerMask layerMask,
                                std::vector<RaycastHit>& hits) const {
    hits.clear();
    glm::vec3 unit;
    if (!ValidRay(origin, direction, maxDistance, unit) || layerMask.IsEmpty()) return 0;
    const uint32_t stamp = NextStamp();
    auto consider = [&](uint32_t index) {
        // Without this a collider would be listed once for each of its cells that the ray meets.
        if (seen_[index] == stamp) return;
        seen_[index] = stamp;
        ShapeRayHit candidate;
        if (!RayHitsSlot(index, origin, unit, maxDistance, layerMask, candidate)) return;
        const Slot& slot = slots_[index];
        hits.push_back({origin + unit * candidate.distance,
                        candidate.normal,
                        candidate.distance,
                        {index, slot.generation},
                        slot.userData});
    };
    for (uint32_t index : oversized_)
        consider(index);
    WalkRay(origin, unit, maxDistance, [&](std::span<const uint32_t> bucket, float) {
        for (uint32_t index : bucket)
            consider(index);
        // Farther hits count as well, so the walk runs its full length.
        return true;
    });
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider < b.collider;
    });
    return hits.size();
}

size_t PhysicsWorld::RaycastParallel(std::span<const glm::vec3> origins, const glm::vec3& direction,
                                     float maxDistance, LayerMask layerMask,
                                     std::span<RaycastHit> hits) const {
    // The shorter span decides: 5 origins with room for 3 hits trace 3 rays. They are reset first,
    // so a ray that misses leaves a default hit in its place.
    const size_t rays = std::min(origins.size(), hits.size());
    for (size_t i = 0; i < rays; ++i)
        hits[i] = RaycastHit{};
    glm::vec3 unit;
    // The zero origin only satisfies the check; the real origins are checked one by one below.
    if (rays == 0 || !ValidRay(glm::vec3(0.0f), direction, maxDistance, unit) ||
        layerMask.IsEmpty()) {
        return 0;
    }

    // Across the rays: a unit vector square to their direction, along which they spread. A ray
    // can only meet a collider whose extent along it covers the ray's position along it, since
    // every point of the ray has that same position.
    glm::vec3 across(0.0f);
    const glm::vec3 spread = origins[rays - 1] - origins[0];
    // Removes the part of the spread that runs along the rays. Any unit vector square to them
    // gives right results; this one separates the rays best when they lie in a row.
    const glm::vec3 flat = spread - glm::dot(spread, unit) * unit;
    if (IsFinite(flat) && glm::length(flat) > 1e-6f) {
        across = glm::normalize(flat);
    } else {
        // Used for a single ray or origins lined up along the direction. The axis must not be
        // nearly parallel to the rays, or the cross product would shrink towards zero.
        const glm::vec3 axis = std::abs(unit.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        across = glm::normalize(glm::cross(unit, axis));
    }

    // The rays in order across, and the box that holds all of them (within the occupied cells).
    rayOrder_.clear();
    rayBest_.assign(rays, RayBest{});
    Aabb box{glm::vec3(std::numeric_limits<float>::infinity()),
             glm::vec3(-std::numeric_limits<float>::infinity())};
    for (size_t i = 0; i < rays; ++i) {
        const glm::vec3& o = origins[i];
        if (!IsFinite(o)) continue;  // as Raycast: such a ray hits nothing
        rayOrder_.emplace_back(glm::dot(o, across), static_cast<uint32_t>(i));
        for (int axis = 0; axis < 3; ++axis) {
            // On an axis without movement, 0 times an infinite maxDistance would be NaN, so the
            // origin's coordinate is used as it is.
            const float far = unit[axis] == 0.0f ? o[axis] : o[axis] + unit[axis] * maxDistance;
            box.min[axis] = std::min({box.min[axis], o[axis], far});
            box.max[axis] = std::max({box.max[axis], o[axis], far});
        }
    }
    if (rayOrder_.empty()) return 0;
    // The binary search in `consider` needs this order; origins that arrive sorted skip the work.
    if (!std::is_sorted(rayOrder_.begin(), rayOrder_.end()))
        std::sort(rayOrder_.begin(), rayOrder_.end());

    const uint32_t stamp = NextStamp();
    auto consider = [&](uint32_t index) {
        if (seen_[index] == stamp) return;
        seen_[index] = stamp;
        const Slot& slot = slots_[index];
        if (!slot.alive || !slot.enabled || !layerMask.Contains(slot.layer)) return;
        const float centre = glm::dot(slot.centre, across);
        float extent = slot.radius;
        if (slot.shape == ColliderShape::Box) {
            // Half the box's width along `across`, summed over its three axes. With half extents
            // of 1 and a 45 degree turn in that plane it is 0.707 + 0.707 = 1.414.
            extent = std::abs(glm::dot(slot.axes[0], across)) * slot.halfExtents.x +
                     std::abs(glm::dot(slot.axes[1], across)) * slot.halfExtents.y +
                     std::abs(glm::dot(slot.axes[2], across)) * slot.halfExtents.z;
        }
        // A little wider than exact, so that rounding never leaves out a ray the exact test hits.
        const float slack = 1e-4f * (1.0f + std::abs(centre) + extent);
        // With centre 100 and extent 1 the slack is 0.0102, so rays positioned from 98.9898 to
        // 101.0102 get the exact test.
        const float low = centre - extent - slack;
        const float high = centre + extent + slack;
        auto ray = std::lower_bound(
            rayOrder_.begin(), rayOrder_.end(), low,
            [](const std::pair<float, uint32_t>& r, float key) { return r.first < key; });
        for (; ray != rayOrder_.end() && ray->first <= high; ++ray) {
            ShapeRayHit candidate;
            if (!RayHitsSlot(index, origins[ray->second], unit, maxDistance, layerMask,
                             candidate)) {
                continue;
            }
            // The collider is visited once and offered to each ray in its span, with the same rule
            // for ties as in Raycast.
            RayBest& best = rayBest_[ray->second];
            if (!best.found || candidate.distance < best.hit.distance ||
                (candidate.distance == best.hit.distance && index < best.index)) {
                best = {candidate, index, true};
            }
        }
    };
    for (uint32_t index : oversized_)
        consider(index);

    if (grid_.EntryCount() > 0) {
        const CellRange& occupied = grid_.OccupiedCells();
        CellRange range;
        bool everyBucket = !grid_.RangeOf(box, range);
        if (!everyBucket) {
            range.min = glm::max(range.min, occupied.min);
            range.max = glm::min(range.max, occupied.max);
            // An empty range means that the rays pass no occupied cell, so neither branch below
            // runs.
            everyBucket = !range.IsEmpty() && range.CellCount() > grid_.BucketCount();
        }
        if (everyBucket) {
            for (uint32_t bucket = 0; bucket < grid_.BucketCount(); ++bucket) {
                for (uint32_t index : grid_.Bucket(bucket))
                    consider(index);
            }
        } else if (!range.IsEmpty()) {
            // Slabs of cells along the direction's main axis, near to far. A collider not met in
            // the slabs walked lies wholly beyond the last of them, so a ray whose hit is nearer
            // than that boundary has its nearest hit already.
            int along = 0;
            // The largest part of a unit vector is at least 0.577 in size, so the later division
            // by unit[along] is well behaved.
            for (int axis = 1; axis < 3; ++axis) {
                if (std::abs(unit[axis]) > std::abs(unit[along])) along = axis;
            }
            const int a1 = (along + 1) % 3;
            const int a2 = (along + 2) % 3;
            const bool forward = unit[along] > 0.0f;
            const int first = forward ? range.min[along] : range.max[along];
            const int last = forward ? range.max[along] : range.min[along];
            const int step = forward ? 1 : -1;
            const float cellSize = grid_.CellSize();
            for (int slab = first;; slab += step) {
                glm::ivec3 cell;
                cell[along] = slab;
                for (cell[a2] = range.min[a2]; cell[a2] <= range.max[a2]; ++cell[a2]) {
                    for (cell[a1] = range.min[a1]; cell[a1] <= range.max[a1]; ++cell[a1]) {
                        for (uint32_t index : grid_.BucketOfCell(cell))
                            consider(index);
                    }
                }
                if (slab == last) break;
                // The face by which the rays leave this slab. With cell size 2, slab 3 and forward
                // rays it is at 8; an origin at 1 and a direction part of 1 give `beyond` = 7, and
                // a hit at 5 is settled because 5 < 7 - 0.0008.
                const float boundary = static_cast<float>(forward ? slab + 1 : slab) * cellSize;
                bool settled = true;
                for (const auto& [position, i] : rayOrder_) {
                    const RayBest& best = rayBest_[i];
                    const float beyond = (boundary - origins[i][along]) / unit[along];
                    // A ray without a hit counts as settled once its whole length ends before the
                    // boundary. One unsettled ray keeps the walk going for the group.
                    const float reached = best.found ? best.hit.distance : maxDistance;
                    if (!(reached < beyond - 1e-4f * (1.0f + std::abs(beyond)))) {
                        settled = false;
                        break;
                    }
                }
                if (settled) break;
            }
        }
    }

    size_t found = 0;
    for (size_t i = 0; i < rays; ++i) {
        const RayBest& best = rayBest_[i];
        if (!best.found) continue;
        const Slot& slot = slots_[best.index];
        hits[i] = {origins[i] + unit * best.hit.distance,
                   best.hit.normal,
                   best.hit.distance,
                   {best.index, slot.generation},
                   slot.userData};
        ++found;
    }
    return found;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, LayerMask layerMask,
                                   std::vector<ColliderId>& colliders) const {
    colliders.clear();
    // An infinite radius passes this check, while NaN does not.
    if (!IsFinite(centre) || std::isnan(radius) || radius < 0.0f || layerMask.IsEmpty()) return 0;
    const uint32_t stamp = NextStamp();
    auto consider = [&](uint32_t index) {
        if (seen_[index] == stamp) return;
        seen_[index] = stamp;
        if (SphereTouchesSlot(index, centre, radius, layerMask)) {
            colliders.push_back({index, slots_[index].generation});
        }
    };
    for (uint32_t index : oversized_)
        consider(index);
    ForEachCandidateInSphere(centre, radius, consider);
    // Buckets deliver colliders in hash order; sorting by slot index makes the result repeatable.
    std::sort(colliders.begin(), colliders.end());
    return colliders.size();
}

}  // namespace engine
