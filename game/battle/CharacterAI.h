#pragma once
// A soldier's behaviour: search for a target with the shared rays, turn toward it and shoot in
// the rhythm of its shoot animation (whose events call Shoot), deal each shot's damage after the
// weapon's delay, and throw a grenade on command.
#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace game {

class GameBattleManager;
class PlayerUnitController;

class CharacterAI : public engine::Component {
public:
    AIState currentState = AIState::Idle;
    engine::GameObject* targetCreature = nullptr;
    PlayerUnitController* playerUnitController = nullptr;
    GameBattleManager* gameBattleManager = nullptr;
    AIState previousState = AIState::Idle;
    float searchStateUpdateGap = 0.3f;
    float searchStateTimeCounter = 0.0f;
    float randomOffset = 0.0f;
    engine::GameObject* damageCreature = nullptr;
    // Shots fired and damages dealt (for the driver and tests).
    int32_t shotsFired = 0;
    int32_t grenadesThrown = 0;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void SetNextState(AIState next) {
        if (currentState != next) currentState = next;
    }
    // Fires once (the shoot animation's event).
    void Shoot();
    void ToSearchStateFromAnimator() { SetNextState(AIState::Search); }
    // Deals the latest shot's damage to the creature it was aimed at.
    void GiveDamage();
    // Throws one grenade now (the end of the grenade delay).
    void ThrowGrenadeNow();

    void WaveStart();
    void WaveEnd();

    engine::GameObject* Target() const { return target_.Get(); }

private:
    void OnEnter(AIState state);
    void Aim(const glm::vec3& direction);
    void OfferSkills();
    void OneOnOneHit(class CreatureController& creature);
    void SpreadHit(class CreatureController& creature);
    void SetTarget(engine::GameObject* target);

    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> damageTarget_;
    bool subscribed_ = false;
};

}  // namespace game
