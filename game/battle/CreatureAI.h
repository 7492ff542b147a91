#pragma once
// A creature's behaviour: it runs with its movement group toward the wall, shouts once inside
// its alert distance, stops at its attack position and attacks the wall in step with its
// animation loop, takes the electric fence's damage while it stands at the wall, and dies.
//
// The creature's animation is baked and played by the graphics processor from three per-creature
// values (start time, time offset, loop length); the attack timing is computed from the same
// values with the same phase rule, so attacks land in step with the loop.
#include "game/core/Enums.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Singleton.h"

namespace game {

class Collider;
class CreatureController;
class CreatureLook;
class GameBattleManager;

class CreatureAI : public engine::Component, public IPooledCreature {
public:
    AIState currentState = AIState::Idle;
    CreatureController* controller = nullptr;
    float alertDistanceRandom = 0.0f;
    ObjectPooler* objectPooler = nullptr;
    GameBattleManager* gameBattleManager = nullptr;
    float animationLength = 1.0f;
    float startTime = 0.0f;
    float timeOffset = 0.0f;
    float attackTriggerTime = 0.5f;
    AIState previousState = AIState::Idle;
    int32_t previousLoopNumber = -1;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // Like its routines, the fence's timer stops when the creature is deactivated.
    void OnDisable() override { electricRunning_ = false; }

    void OnStateTransition(AIState from, AIState to);
    void SetNextState(AIState next) {
        if (currentState != next) currentState = next;
    }
    void SetAnimationLength(float v) { animationLength = v; }
    void SetStartTime(float v) { startTime = v; }
    void SetTimeOffset(float v) { timeOffset = v; }
    void GoldDisplay();

    // Given by a new creature pool: the animation phase and the look of this creature.
    void OnAddedToPool(float startTimeValue, float timeOffsetValue, int hueShift,
                       float attackPosition) override;

    // The attack timing for a given time since the level was loaded: true when an attack lands
    // in this frame (at most once per loop, once the loop's phase reaches attackTriggerTime).
    bool AttackDue(double timeSinceLevelLoad);

private:
    void Attack();
    void CorrosiveExplosion();
    engine::Routine SinkRoutine();
    // The electric fence's bite while at the wall: at once on arrival, then every second of game
    // time (a timer rather than a routine, so that thousands of creatures reaching the wall
    // start nothing that needs memory).
    void ElectricDamage(double now);
    void FindParts();

    Collider* collider_ = nullptr;
    CreatureLook* look_ = nullptr;
    engine::RoutineId dieRoutine_ = 0;
    bool electricRunning_ = false;
    double electricNext_ = 0.0;
};

}  // namespace game
