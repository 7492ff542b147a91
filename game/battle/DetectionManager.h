#pragma once
// The soldiers' shared target finder: rays that see only creatures. Every soldier asks it for
// the living creature nearest to itself among the first creatures the rays meet.
//
// The rays are lanes: parallel rays along +z, `laneSpacing` apart from -`laneHalfWidth` to
// +`laneHalfWidth` in x, `laneHeight` above the ground, starting at z = `laneStartZ` (behind the
// wall). A creature is seen wherever it stands in the field as long as the lanes are closer
// together than it is wide and run lower than its top. Ray origins placed in
// the scene (`raycastTransforms`, each casting along its own forward direction) are cast as
// well.
//
// The lanes are cast together (engine::PhysicsWorld::RaycastParallel): one walk over the cells
// under them, near to far, instead of a walk per lane, so a search costs by the creatures near
// the lanes; each lane still gets the first creature it meets, as cast on its own.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Enums.h"

namespace game {

class DetectionManager : public engine::Component {
public:
    AIState currentState = AIState::Idle;
    std::vector<engine::GameObject*> raycastTransforms;
    float timeGap = 0.05f;
    float laneHalfWidth = 0.0f;
    float laneSpacing = 0.0f;
    float laneHeight = 0.3f;
    float laneStartZ = 0.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;

    // The creature to aim at for the unit standing at `unit`, within rays of `maxDistance`.
    engine::GameObject* GetNextTarget(const engine::GameObject& unit, float maxDistance) const;

    // Where the lanes start (world positions); each runs along +z.
    const std::vector<glm::vec3>& LaneOrigins() const { return laneOrigins_; }

private:
    std::vector<glm::vec3> laneOrigins_;
    mutable std::vector<engine::RaycastHit> laneHits_;  // one per lane, reused by every search
};

}  // namespace game
