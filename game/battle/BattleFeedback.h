#pragma once
// What the player sees and hears of the battle's events, apart from the battle itself: the
// stone impact and the flash of every blow on the wall, splinters where a creature's blow lands,
// the wall smouldering redder as its hit points fall and shedding splinters the more often the more
// it is broken and burning when nearly broken, the burst and crack of a killing blow, and the "+N
// G" floating over a death that paid gold. It sits with the battle manager on the battle scene and
// listens to its events while active.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class GameBattleManager;

class BattleFeedback : public engine::Component {
public:
    // The sound of a killing blow, over the creature's own death cry.
    static constexpr const char* killBlowClip = "Kill_Hit";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Handlers of the battle's events.
    void WallStruck();
    void WallHitAt(glm::vec3 at);
    void CreatureFell(glm::vec3 at);
    void KillGoldPaid(glm::vec3 at, int32_t paid);

    // Seconds since the last blow on the wall (negative before the first).
    float SinceLastBlow() const { return sinceBlow_; }

private:
    void Subscribe();
    // The wall's colour for its hit points and the flash of the last blow.
    void TintWall();
    // Splinters from the broken wall at a random point of its face, as often as its damage says.
    void ShedSplinters(float dt);

    GameBattleManager* battle_ = nullptr;
    bool subscribed_ = false;
    float sinceBlow_ = -1.0f;
    float sinceSplinters_ = 0.0f;
    int32_t bursts_ = 0;
    bool tinted_ = false;
};

}  // namespace game
