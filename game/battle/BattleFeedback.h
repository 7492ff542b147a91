#pragma once
// What the player sees and hears of the battle's events, apart from the battle itself: the
// stone impact of every blow on the wall and the "+N G" floating over a death that paid gold.
// It sits with the battle manager on the battle scene and listens to its events while active.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class GameBattleManager;

class BattleFeedback : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers of the battle's events.
    void WallStruck();
    void KillGoldPaid(glm::vec3 at, int32_t paid);

private:
    void Subscribe();
    GameBattleManager* battle_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace game
