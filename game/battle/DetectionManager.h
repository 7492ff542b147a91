#pragma once
// The soldiers' shared target finder: rays cast from fixed points of the battle scene, each
// along its own forward direction, that see only creatures. Every soldier asks it for the
// living creature nearest to itself among the first creatures the rays meet.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace game {

class DetectionManager : public engine::Component {
public:
    AIState currentState = AIState::Idle;
    std::vector<engine::GameObject*> raycastTransforms;
    float timeGap = 0.05f;

    void Bind(engine::Binder& b) override;
    void Start() override;

    // The creature to aim at for the unit standing at `unit`, within rays of `maxDistance`.
    engine::GameObject* GetNextTarget(const engine::GameObject& unit, float maxDistance) const;
};

}  // namespace game
