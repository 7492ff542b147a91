/*
 * Finds targets by casting a ray from each listed scene object and keeping, among the living
 * creatures hit, the one nearest to the asking unit. Nothing is remembered between calls, so units
 * can share one instance.
 */
#include "game/battle/DetectionManager.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/PhysicsScene.h"

namespace game {

void DetectionManager::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
    b.Field("raycastTransforms", raycastTransforms);
    b.Field("timeGap", timeGap);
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
    for (engine::GameObject* origin : raycastTransforms) {
        if (!origin) continue;
        const engine::Transform& t = origin->GetTransform();
        engine::RaycastHit hit;
        // The range is measured from the ray's origin, not from the unit. Each ray yields at most
        // its first hit.
        if (!physics->Raycast(t.Position(), t.Forward(), maxDistance, creatures, hit)) continue;
        Collider* collider = PhysicsScene::ColliderOf(hit);
        if (!collider) continue;
        auto* creature = collider->GetComponent<CreatureController>();
        // Catches a creature that has been killed but whose collider CreatureAI has not yet
        // switched off.
        if (!creature || creature->hp <= 0) continue;
        engine::GameObject& found = creature->GetObject();
        float d = glm::distance(found.GetTransform().Position(), from);
        // With hits 12 and 7 away from the unit, the second wins; on a tie the earlier ray's
        // creature stays.
        if (!best || d < bestDistance) {
            best = &found;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace game
