/*
 * Finds the living creature nearest to a soldier by casting rays that see only the creature layer.
 * Awake lays out the lane origins once, and each search then casts from the scene's own ray
 * origins first and from all lanes together after that. Both kinds of hit go through the same
 * comparison, which keeps one best candidate for the whole search. The lane results are written to
 * a buffer shared by all callers, so two searches on one manager must not overlap.
 */
#include "game/battle/DetectionManager.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionRules.h"
#include "game/battle/PhysicsScene.h"

namespace game {

void DetectionManager::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
    b.Field("raycastTransforms", raycastTransforms);
    b.Field("timeGap", timeGap);
    b.Field("laneHalfWidth", laneHalfWidth);
    b.Field("laneSpacing", laneSpacing);
    b.Field("laneHeight", laneHeight);
    b.Field("laneStartZ", laneStartZ);
}

// The lanes are fixed here, so changing a lane field later has no effect until this runs again. A
// spacing of 0, the default, gives no lanes and leaves only the scene's ray origins.
void DetectionManager::Awake() {
    laneOrigins_.clear();
    for (float x : LaneOffsets(laneHalfWidth, laneSpacing))
        laneOrigins_.emplace_back(x, laneHeight, laneStartZ);
}

void DetectionManager::Start() {
    currentState = AIState::Search;
}

engine::GameObject* DetectionManager::GetNextTarget(const engine::GameObject& unit,
                                                    float maxDistance) const {
    PhysicsScene* physics = PhysicsScene::Find(GetScene());
    if (!physics) return nullptr;
    const glm::vec3 from = unit.GetTransform().Position();
    const engine::LayerMask creatures = engine::LayerMask::Of(kCreatureLayer);
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    // The first creature a ray met: a living one nearer the unit than the best so far takes its
    // place; a dead one hides what is behind it on that ray.
    auto consider = [&](const engine::RaycastHit& hit) {
        Collider* collider = PhysicsScene::ColliderOf(hit);
        if (!collider) return;
        auto* creature = collider->GetComponent<CreatureController>();
        if (!creature || creature->hp <= 0) return;
        engine::GameObject& found = creature->GetObject();
        // Distance is measured from the unit, not from the ray's origin, so the creature a ray
        // meets soonest need not win. On a tie the one found first stays.
        float d = glm::distance(found.GetTransform().Position(), from);
        if (!best || d < bestDistance) {
            best = &found;
            bestDistance = d;
        }
    };
    for (engine::GameObject* origin : raycastTransforms) {
        if (!origin) continue;
        const engine::Transform& t = origin->GetTransform();
        engine::RaycastHit hit;
        if (physics->Raycast(t.Position(), t.Forward(), maxDistance, creatures, hit)) consider(hit);
    }
    laneHits_.resize(laneOrigins_.size());
    // When no lane met anything, the best creature from the scene's ray origins still counts, so
    // that is returned rather than null.
    if (physics->World().RaycastParallel(laneOrigins_, {0.0f, 0.0f, 1.0f}, maxDistance, creatures,
                                         laneHits_) == 0) {
        return best;
    }
    for (const engine::RaycastHit& hit : laneHits_) {
        // A lane that met nothing has an invalid collider and must be skipped.
        if (hit.collider.IsValid()) consider(hit);
    }
    return best;
}

}  // namespace game
