/*
 * Steps a creature through its states once per update, from its hit points and its z position,
 * which falls as it nears the wall. Update first picks the next state, then compares it with
 * previousState and hands a change to OnStateTransition, where a state's one-time work is done.
 * Damage only lowers the controller's hp, so death is noticed at a later state check rather than
 * at the hit. Attacks are timed by animation loops and the fence's damage by seconds of scene
 * time, both polled from Update.
 */
#include "game/battle/CreatureAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleRules.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/StateLog.h"
#include "game/battle/UIDisplay.h"
#include "game/core/ObjectPooler.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

glm::quat Heading(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

}  // namespace

void CreatureAI::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
    b.Field("alertDistanceRandom", alertDistanceRandom);
    b.Field("animationLength", animationLength);
    b.Field("startTime", startTime);
    b.Field("timeOffset", timeOffset);
    b.Field("attackTriggerTime", attackTriggerTime);
    b.Field("previousState", previousState);
    b.Field("previousLoopNumber", previousLoopNumber);
}

// Looks up only what is still null, so it can be called from several entry points without caring
// which of them runs first.
void CreatureAI::FindParts() {
    if (!controller) controller = GetComponent<CreatureController>();
    if (!collider_) collider_ = GetComponent<Collider>();
    if (!look_) look_ = GetObject().GetComponentInChildren<CreatureLook>(true);
}

void CreatureAI::Awake() {
    FindParts();
    if (look_) animationLength = look_->length;
}

// The same start time and offset go to the look and to this component; if they differed, AttackDue
// would drift from the animation on screen.
void CreatureAI::OnAddedToPool(float startTimeValue, float timeOffsetValue, int hueShift,
                               float attackPosition) {
    FindParts();
    startTime = startTimeValue;
    timeOffset = timeOffsetValue;
    if (look_) {
        look_->startTime = startTimeValue;
        look_->timeOffset = timeOffsetValue;
        look_->hueShift = hueShift;
        look_->attackPos = attackPosition;
        look_->electric = 0.0f;
        look_->deathTime = 0.0f;
        animationLength = look_->length;
    }
}

void CreatureAI::Start() {
    FindParts();
    objectPooler = ObjectPooler::Instance();
    gameBattleManager = GameBattleManager::Current();
    currentState = AIState::Idle;
    alertDistanceRandom = GameRandom().Range(5.0f, 35.0f);
}

void CreatureAI::Update() {
    if (!controller) return;
    const bool dead = controller->hp <= 0;
    switch (currentState) {
        case AIState::Idle:
            SetNextState(dead ? AIState::Die : AIState::Run);
            break;
        case AIState::Run:
            // Run leads only to Shout or Die, so a creature already within attack range still
            // spends an update in Shout before it attacks.
            if (dead) {
                SetNextState(AIState::Die);
            } else if (GetTransform().Position().z < alertDistanceRandom) {
                SetNextState(AIState::Shout);
            }
            break;
        case AIState::Shout:
            if (dead) {
                SetNextState(AIState::Die);
            } else if (GetTransform().Position().z < controller->GetAttackRange()) {
                SetNextState(AIState::Attack);
            }
            break;
        case AIState::Attack:
            if (dead) {
                SetNextState(AIState::Die);
            } else if (AttackDue(GetScene().GetTime().timeSinceLevelLoad)) {
                Attack();
            }
            break;
        default:
            break;
    }
    // Comparing after the switch also catches states set from outside since the last update. If a
    // living creature is put from Die back to Idle, the switch moves it on to Run at once and the
    // transition seen is Die to Run.
    if (currentState != previousState) OnStateTransition(previousState, currentState);
    previousState = currentState;
    if (electricRunning_) {
        double now = GetScene().GetTime().time;
        // The small tolerance keeps rounding in the clock from pushing a bite that is due back by
        // a frame.
        if (now >= electricNext_ - 1e-6) ElectricDamage(now);
    }
}

void CreatureAI::ElectricDamage(double now) {
    if (gameBattleManager && gameBattleManager->electricFenceActive && controller) {
        controller->GetDamaged(gameBattleManager->electricFenceDamage);
        if (ObjectPooler* p = ObjectPooler::Instance())
            p->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Creature, "Electric_Zap", 0.4f, 0.0f,
                                   0.1f, false);
    }
    // Counted from the actual time, so a slow frame brings no burst of catch-up bites: one due at
    // 5.0 but taken at 5.3 puts the next at 6.3. The timer also advances while the fence is off.
    electricNext_ = now + 1.0;
}

bool CreatureAI::AttackDue(double timeSinceLevelLoad) {
    if (animationLength <= 0.0f) return false;
    double x = (timeSinceLevelLoad - startTime - timeOffset) / animationLength;
    double loops = std::floor(x);
    auto loopNumber = static_cast<int32_t>(loops);
    if (loopNumber == previousLoopNumber) return false;
    double phase = x - loops;
    if (phase < attackTriggerTime) return false;
    previousLoopNumber = loopNumber;
    return true;
}

void CreatureAI::OnStateTransition(AIState from, AIState to) {
    LogTransition(from, to);
    FindParts();
    engine::Transform& t = GetTransform();
    switch (to) {
        case AIState::Run: {
            t.SetRotation(Heading(-180.0f));
            electricRunning_ = false;
            if (collider_) collider_->SetEnabled(true);
            if (gameBattleManager && controller) {
                // Indexed by speed, so the order matters: 0 is slow, 3 very fast. Any other speed
                // leaves the parent as it is.
                engine::GameObject* groups[] = {
                    gameBattleManager->movementGrp_Slow, gameBattleManager->movementGrp_Normal,
                    gameBattleManager->movementGrp_Fast, gameBattleManager->movementGrp_VeryFast};
                int s = controller->speed;
                if (s >= 0 && s <= 3 && groups[s]) GetObject().SetParent(groups[s], true);
            }
            glm::vec3 p = t.Position();
            t.SetPosition({p.x, 0.0f, p.z});
            // A sink still running would write the place of death back over the new position on
            // the next frame.
            if (dieRoutine_) {
                StopRoutine(dieRoutine_);
                dieRoutine_ = 0;
            }
            if (look_) look_->deathTime = 0.0f;  // spawned again: it runs, no longer lies dead
            // Comes after the position is set, so queries in this same frame find the creature
            // where it now stands.
            if (collider_) collider_->SyncNow();
            break;
        }
        case AIState::Attack:
            if (gameBattleManager && gameBattleManager->stoppedGrp) {
                GetObject().SetParent(gameBattleManager->stoppedGrp, true);
            }
            if (look_) look_->electric = 1.0f;
            electricRunning_ = true;
            // The first bite lands on arrival and also sets electricNext_, which keeps the check
            // at the end of Update from biting twice in this frame.
            ElectricDamage(GetScene().GetTime().time);
            break;
        case AIState::Die: {
            electricRunning_ = false;
            if (gameBattleManager) {
                gameBattleManager->CreatureFell(t.Position());
                gameBattleManager->CreatureKilledUpdateEventInvoke();
            }
            if (controller) controller->isDead = true;
            GoldDisplay();
            if (controller && controller->aiType == AIType::Corrosive) CorrosiveExplosion();
            if (look_) {
                look_->electric = 0.0f;
                // Its renderer plays the death clip once from now and keeps it lying there.
                look_->deathTime =
                    std::max(static_cast<float>(GetScene().GetTime().timeSinceLevelLoad), 1e-3f);
            }
            // Up to 30 degrees either side of the running heading, so bodies do not all lie alike.
            t.SetRotation(Heading(GameRandom().Range(-210.0f, -150.0f)));
            if (collider_) collider_->SetEnabled(false);
            if (gameBattleManager && gameBattleManager->stoppedGrp) {
                GetObject().SetParent(gameBattleManager->stoppedGrp, true);
            }
            dieRoutine_ = StartRoutine(SinkRoutine());
            if (controller) {
                controller->DeActivateUICreatureDisplay();
                controller->PlayAudio();
            }
            break;
        }
        default:
            break;
    }
}

void CreatureAI::Attack() {
    if (!controller) return;
    switch (controller->aiType) {
        case AIType::Melee:
            if (gameBattleManager) {
                gameBattleManager->GiveDamageToBarrier(controller->damage,
                                                       GetTransform().Position());
            }
            break;
        case AIType::Corrosive:
            CorrosiveExplosion();
            break;
        default:
            break;
    }
}

void CreatureAI::CorrosiveExplosion() {
    if (!controller) return;
    // When this is reached from an attack, the zero makes the next Update move the creature to
    // Die.
    controller->hp = 0;
    if (!objectPooler) objectPooler = ObjectPooler::Instance();
    if (!objectPooler) return;
    objectPooler->SpawnFromPoolExplosionEffect(
        ObjectTag::Effect_CorrosiveExplosion, GetTransform().Position() + glm::vec3(0, 1.2f, 0),
        glm::quat(1, 0, 0, 0), 2.0f, 3.0f, controller->damage, false);
}

void CreatureAI::GoldDisplay() {
    if (controller && gameBattleManager) {
        gameBattleManager->AwardKillGold(GetTransform().Position(), controller->gold);
    }
}

// Lowers the body by 0.05 over one second, always measured from the stored start: after half a
// second it is 0.025 down. Anything else that moves the creature meanwhile is overwritten. The
// last line sets the exact depth, whatever the frame times added up to.
engine::Routine CreatureAI::SinkRoutine() {
    engine::Transform& t = GetTransform();
    const glm::vec3 start = t.Position();
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        t.SetPosition(start - glm::vec3(0.0f, 0.05f * elapsed, 0.0f));
        co_await engine::NextFrame{};
        elapsed += GetScene().GetTime().deltaTime;
    }
    t.SetPosition(start - glm::vec3(0.0f, 0.05f, 0.0f));
}

}  // namespace game
