#pragma once
// The electric fence: for a while every creature standing at the wall takes damage each second.
// The fence's state lives in the battle manager; the wall scene shows the fence object.
#include "engine/core/Component.h"

namespace game {

class DataManager;
class GameBattleManager;

class ElectricFenceSkillManager : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    GameBattleManager* gameBattleManager = nullptr;
    float duration = 0.0f;

    void Bind(engine::Binder& b) override;
    // One use of the skill (the skill bar has charged its cost).
    void Initialize();

private:
    engine::Routine TurnOffLater(float seconds);
};

}  // namespace game
