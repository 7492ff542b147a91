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
    auto cast = [&](const glm::vec3& origin, const glm::vec3& direction) {
        engine::RaycastHit hit;
        if (!physics->Raycast(origin, direction, maxDistance, creatures, hit)) return;
        Collider* collider = PhysicsScene::ColliderOf(hit);
        if (!collider) return;
        auto* creature = collider->GetComponent<CreatureController>();
        if (!creature || creature->hp <= 0) return;
        engine::GameObject& found = creature->GetObject();
        float d = glm::distance(found.GetTransform().Position(), from);
        if (!best || d < bestDistance) {
            best = &found;
            bestDistance = d;
        }
    };
    for (engine::GameObject* origin : raycastTransforms) {
        if (!origin) continue;
        const engine::Transform& t = origin->GetTransform();
        cast(t.Position(), t.Forward());
    }
    for (const glm::vec3& origin : laneOrigins_)
        cast(origin, {0.0f, 0.0f, 1.0f});
    return best;
}

}  // namespace game
