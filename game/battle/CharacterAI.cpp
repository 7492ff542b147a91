/*
 * Drives one soldier through a battle as a small state machine. Wave events move it to Search or
 * Idle; in Search it looks for a creature at intervals, and in Shoot it turns to the target and
 * offers the automatic skills until that creature is dead or gone. Update runs the current state's
 * step first and then, if the state differs from the last frame's, calls OnEnter for the new one.
 * Shots are separate from that loop: Shoot shows the shot and schedules GiveDamage, which rolls
 * for a hit and deals the damage to one creature or to a whole radius.
 */
#include "game/battle/CharacterAI.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/Collider.h"
#include "game/battle/CreatureController.h"
#include "game/battle/DetectionManager.h"
#include "game/battle/Effect_Projectile.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/PhysicsScene.h"
#include "game/battle/PlayerUnitController.h"
#include "game/battle/SkillRules.h"
#include "game/battle/StateLog.h"
#include "game/battle/Steering.h"
#include "game/battle/UnitRules.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/presentation/Animator.h"
#include "game/presentation/SceneLookup.h"

namespace game {
namespace {

constexpr float kRotationSpeed = 5.0f;
constexpr float kRotationSmoothing = 5.0f;

// One list shared by all soldiers, so a spread shot need not allocate its own. Its contents last
// only until the next query: a second SpreadHit started inside the loop of the first would
// overwrite the list being walked.
std::vector<engine::ColliderId>& SpreadHits() {
    static std::vector<engine::ColliderId> hits = [] {
        std::vector<engine::ColliderId> v;
        v.reserve(512);
        return v;
    }();
    return hits;
}

}  // namespace

void CharacterAI::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
    b.Field("targetCreature", targetCreature);
    b.Field("previousState", previousState);
    b.Field("searchStateUpdateGap", searchStateUpdateGap);
    b.Field("searchStateTimeCounter", searchStateTimeCounter);
    b.Field("randomOffset", randomOffset);
    b.Field("damageCreature", damageCreature);
    b.Field("shotsFired", shotsFired);
    b.Field("grenadesThrown", grenadesThrown);
}

void CharacterAI::Awake() {
    playerUnitController = GetComponent<PlayerUnitController>();
}

void CharacterAI::Start() {
    gameBattleManager = GameBattleManager::Current();
    // Without a scene manager no wave event arrives, and subscribed_ stays false so that OnDisable
    // has nothing to undo.
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveStartEvent.Subscribe(this, &CharacterAI::WaveStart);
        scenes->waveEndVictoryEvent.Subscribe(this, &CharacterAI::WaveEnd);
        scenes->waveEndDefeatedEvent.Subscribe(this, &CharacterAI::WaveEnd);
        subscribed_ = true;
    }
}

void CharacterAI::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &CharacterAI::WaveStart);
        scenes->waveEndVictoryEvent.Unsubscribe(this, &CharacterAI::WaveEnd);
        scenes->waveEndDefeatedEvent.Unsubscribe(this, &CharacterAI::WaveEnd);
    }
}

void CharacterAI::WaveStart() {
    SetNextState(AIState::Search);
}

void CharacterAI::WaveEnd() {
    SetNextState(AIState::Idle);
}

// Sets the handle the code reads through and the plain pointer that Bind exposes; going through
// here keeps the two the same.
void CharacterAI::SetTarget(engine::GameObject* target) {
    target_.Reset(target);
    targetCreature = target;
}

void CharacterAI::Aim(const glm::vec3& direction) {
    RotateToward(GetTransform(), direction, GetScene().GetTime().deltaTime, kRotationSpeed,
                 kRotationSmoothing);
}

void CharacterAI::Update() {
    float dt = GetScene().GetTime().deltaTime;
    switch (currentState) {
        case AIState::Search: {
            // With no target the soldier turns back to face +z, the horde's side.
            Aim({0.0f, 0.0f, 1.0f});
            searchStateTimeCounter += dt;
            // Looks only now and then, not every frame: with a gap of 0.5 and an offset of 0.3,
            // once more than 0.8 seconds have gathered. The counter restarts whether or not a
            // target was found.
            if (searchStateTimeCounter > searchStateUpdateGap + randomOffset) {
                DetectionManager* detection =
                    gameBattleManager ? gameBattleManager->detectionManager : nullptr;
                // Without a unit controller the reach is 0.
                float reach = playerUnitController
                                  ? static_cast<float>(playerUnitController->maxDistance)
                                  : 0.0f;
                engine::GameObject* found =
                    detection ? detection->GetNextTarget(GetObject(), reach) : nullptr;
                if (found) {
                    SetTarget(found);
                    SetNextState(AIState::Shoot);
                }
                searchStateTimeCounter = 0.0f;
            }
            break;
        }
        case AIState::Shoot: {
            engine::GameObject* target = target_.Get();
            auto* creature = target ? target->GetComponent<CreatureController>() : nullptr;
            if (target) Aim(target->GetTransform().Position() - GetTransform().Position());
            // Covers a target that is gone, one that is no creature, and one killed by anybody,
            // this soldier or another.
            if (!creature || creature->hp <= 0) {
                SetNextState(AIState::Search);
            } else {
                OfferSkills();
            }
            break;
        }
        default:
            break;
    }
    // Comparing after the step means a state chosen in this frame is entered in this frame. If the
    // state changed more than once since the last check, only the final one is entered.
    if (currentState != previousState) {
        LogTransition(previousState, currentState);
        OnEnter(currentState);
    }
    previousState = currentState;
}

void CharacterAI::OfferSkills() {
    // Skills are offered only with the auto mode on, its skill switch on and a bar to press;
    // without a bar nothing is used automatically.
    if (!gameBattleManager || gameBattleManager->autoMode != AutoMode::Auto ||
        !gameBattleManager->isSkillAuto || !gameBattleManager->SkillBar()) {
        return;
    }
    engine::GameObject* target = target_.Get();
    if (!target) return;
    float d = glm::distance(GetTransform().Position(), target->GetTransform().Position());
    BattleSkillBar* bar = gameBattleManager->SkillBar();
    // Runs on every frame of the Shoot state and leaves it to the bar whether a button can be
    // pressed. At a distance of 10 all three skills are offered, at 20 only the mortar, at 30
    // none.
    if (d < 15.0f) {
        bar->Grenade_Auto();
        bar->Airstrike_Auto();
    }
    if (d < 30.0f) bar->Mortar_Auto();
}

void CharacterAI::OnEnter(AIState state) {
    Animator* anim = playerUnitController ? playerUnitController->anim : nullptr;
    if (anim) {
        // Clears all three first, so that a trigger set for an earlier state and not yet used
        // cannot play after the new one.
        anim->ResetTrigger("Idle");
        anim->ResetTrigger("Grenade");
        anim->ResetTrigger("Shoot");
    }
    switch (state) {
        case AIState::Idle:
            SetTarget(nullptr);
            if (anim) anim->SetTrigger("Idle");
            break;
        case AIState::Search:
            SetTarget(nullptr);
            // A new offset on each entry spreads out soldiers who begin searching together, so
            // they do not all look in the same frame.
            randomOffset = GameRandom().Range(0.0f, 0.8f);
            if (anim) anim->SetTrigger("Idle");
            break;
        case AIState::Shoot:
            if (anim) anim->SetTrigger("Shoot");
            break;
        case AIState::Grenade: {
            // Up to half a second of random delay keeps soldiers told to throw together from
            // throwing at the same moment.
            float delay = GameRandom().Range(0.0f, 0.5f);
            Invoke([this] { ThrowGrenadeNow(); }, delay);
            break;
        }
        default:
            break;
    }
}

void CharacterAI::ThrowGrenadeNow() {
    if (playerUnitController && playerUnitController->anim) {
        playerUnitController->anim->SetTrigger("Grenade");
    }
    engine::Random& random = GameRandom();
    glm::vec3 r = InsideUnitSphere(random);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string level = data->ReadUserData(UserDataType::GrenadeSkillLevel);
    const GrenadeSkillRow* row = data->grenadeSkillRows.Find(level);
    if (!row) {
        engine::Log::Error("GrenadeSkillData has no level \"" + level + "\"");
        return;
    }
    // Strength scales the throw: a row distance of 20 and a strength of 1.5 give a range of 30.
    // Without a controller the factor is 1.
    float strength = playerUnitController ? playerUnitController->Strength() : 1.0f;
    float range = row->distance * strength;
    glm::vec3 from = GetTransform().Position();
    // Stays empty when there is no target, and GrenadeAimPoint then has only the soldier's
    // position and the range to work from. The position is read at the throw, after the delay, so
    // it is where the target stands now.
    std::optional<glm::vec3> at;
    if (engine::GameObject* target = target_.Get()) at = target->GetTransform().Position();
    glm::vec3 aim = GrenadeAimPoint(from, at, range);
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* o = pooler ? pooler->SpawnFromPool(ObjectTag::Effect_GrenadeProjectile,
                                                           from + glm::vec3(0.0f, 0.5f, 0.0f),
                                                           glm::quat(1, 0, 0, 0), 1.0f)
                                   : nullptr;
    auto* projectile = o ? o->GetComponent<Effect_Projectile>() : nullptr;
    if (!projectile) return;
    // The grenade lands off the aim point by up to 3 units on x and z, as r lies inside the unit
    // sphere: an r.x of 0.5 shifts it by 1.5. It always comes down at height 0.
    projectile->Activate({aim.x + 3.0f * r.x, 0.0f, aim.z + 3.0f * r.z}, 500, 1.5f);
    projectile->InitializeValues(row->damage, row->prefabScale, row->spreadDistance);
    ++grenadesThrown;
}

void CharacterAI::Shoot() {
    engine::GameObject* target = target_.Get();
    if (target && playerUnitController) playerUnitController->Shoot_Visual_Audio(target);
    // The shot keeps its own target, because entering Search or Idle during the delay clears
    // target_ and the damage would otherwise be lost.
    damageTarget_.Reset(target);
    damageCreature = target;
    ++shotsFired;
    // The damage follows the visible shot by the weapon's delay, so GiveDamage must check again
    // that the target still exists.
    float delay = playerUnitController ? playerUnitController->damageDelay : 0.0f;
    Invoke([this] { GiveDamage(); }, delay);
}

void CharacterAI::GiveDamage() {
    engine::GameObject* target = damageTarget_.Get();
    if (!target || !playerUnitController) return;
    auto* creature = target->GetComponent<CreatureController>();
    if (!creature) return;
    // Comes before the hit roll, so a miss on a living creature brings up its display too.
    if (creature->hp > 0) creature->ActivateUICreatureDisplay();
    int drawn = GameRandom().Range(0, 100);
    if (!ShotHits(drawn, playerUnitController->weaponAccuracy,
                  playerUnitController->unitData.accuracy)) {
        playerUnitController->UIDisplay(UI_Display::Missed, 0, 0);
        return;
    }
    // Exactly 0 marks a weapon that hits one creature; a value above 0 is the radius around the
    // target in which creatures are hit.
    float spread = playerUnitController->spreadRadius;
    if (spread == 0.0f) {
        OneOnOneHit(*creature);
    } else if (spread > 0.0f) {
        SpreadHit(*creature);
    }
    creature->UpdateCreatureHealthBar();
}

void CharacterAI::OneOnOneHit(CreatureController& creature) {
    int32_t damage = playerUnitController->weaponDamage;
    // Must be read before GetDamaged, since a kill is the step from above 0 to 0 or below. With 20
    // hit points and a damage of 30 this shot kills and earns the experience; if another shot had
    // already brought them to 0, it earns nothing.
    const int32_t hpBefore = creature.hp;
    creature.GetDamaged(damage);
    // Reads the creature after the damage, so GetDamaged must not destroy the object at once, even
    // on a kill.
    const HitOutcome outcome = OutcomeOfHit(hpBefore, creature.hp, creature.exp);
    if (outcome.killed) {
        bool levelUp = false;
        playerUnitController->UpdateExpLocally(outcome.exp, levelUp);
        playerUnitController->UIDisplay(levelUp ? UI_Display::LevelUp : UI_Display::Killed,
                                        outcome.exp, damage);
    } else {
        playerUnitController->UIDisplay(UI_Display::Hit, 0, damage);
    }
}

// Hits every creature found in the sphere around the target. The target gets no separate hit; it
// is damaged as one of the colliders on the creature layer.
void CharacterAI::SpreadHit(CreatureController& creature) {
    PhysicsScene* physics = PhysicsScene::Find(GetScene());
    if (!physics) return;
    int32_t damage = playerUnitController->weaponDamage;
    auto& hits = SpreadHits();
    physics->OverlapSphere(creature.GetTransform().Position(), playerUnitController->spreadRadius,
                           engine::LayerMask::Of(kCreatureLayer), hits);
    int32_t damageTotal = 0;
    int32_t expTotal = 0;
    for (engine::ColliderId id : hits) {
        Collider* collider = physics->ColliderOf(id);
        auto* hit = collider ? collider->GetComponent<CreatureController>() : nullptr;
        if (!hit) continue;
        const int32_t hpBefore = hit->hp;
        hit->GetDamaged(damage);
        // Adds the full weapon damage for each hit, whatever hit points were left: three hits at
        // 40 show 120.
        damageTotal += damage;
        expTotal += OutcomeOfHit(hpBefore, hit->hp, hit->exp).exp;
    }
    // The experience of the whole blast decides the display: above 0 means that something died
    // from it.
    if (expTotal <= 0) {
        playerUnitController->UIDisplay(UI_Display::Hit, 0, damageTotal);
        return;
    }
    bool levelUp = false;
    // Paid in one sum after the loop, so a blast that kills several creatures gives one experience
    // update and one display, not one for each.
    playerUnitController->UpdateExpLocally(expTotal, levelUp);
    playerUnitController->UIDisplay(levelUp ? UI_Display::LevelUp : UI_Display::Killed, expTotal,
                                    damageTotal);
}

}  // namespace game
