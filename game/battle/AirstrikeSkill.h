#pragma once
// The airstrike: two seconds after the call a row of bombs falls, in order, from the near edge
// of the field to the far edge.
#include <string>

#include "engine/core/Component.h"

namespace game {

class DataManager;

class AirstrikeSkillManager : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    std::string airstrikeSkillLevel;
    int32_t airstrikeNumber = 0;
    int32_t damage = 0;
    float scale = 1.0f;
    int32_t bombsDropped = 0;
    static constexpr float spreadDistance = 3.0f;

    void Bind(engine::Binder& b) override;
    void OnDestroy() override;
    // One use of the skill (the skill bar has charged its cost).
    void Initialize();

private:
    engine::Routine Strike(int32_t bombs);
    void DropBomb(int32_t i, int32_t n);
    engine::RoutineId routine_ = 0;
};

// Marks where the airstrike's bombs come from; it has no behaviour.
class AirstrikeSpawn : public engine::Component {};

}  // namespace game
