/*
 * Runs an engineer's trip to the wall as a small state machine: walk to the target, repair once a
 * second, walk back, hide. EngineerController reads the numbers of the current level each time the
 * pool hands the engineer out and then restarts EngineerAI, which uses those numbers while
 * repairing. The spawner has to set targetPos as well, since the walk ends there. The end of a
 * wave cuts the trip short from any state.
 */
#include "game/battle/Engineer.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/StateLog.h"
#include "game/battle/Steering.h"
#include "game/battle/UIDisplay.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/presentation/Animator.h"
#include "game/presentation/SceneLookup.h"

namespace game {

void EngineerAI::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
    b.Field("targetPos", targetPos);
    b.Field("repairTextString", repairTextString);
    b.Field("durationTimeCounter", durationTimeCounter);
    b.Field("repairTimeCounter", repairTimeCounter);
    b.Field("repairsDone", repairsDone);
}

void EngineerAI::Awake() {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->waveEndEvent.Subscribe(this, &EngineerAI::WaveEnd);
        subscribed_ = true;
    }
}

void EngineerAI::OnDestroy() {
    // The flag keeps an engineer that never subscribed from unsubscribing.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveEndEvent.Unsubscribe(this, &EngineerAI::WaveEnd);
    }
}

void EngineerAI::Start() {
    // Run once now for the current language and handed to Follow for later changes, so that Repair
    // can use the stored word without a lookup.
    auto fetch = [this] {
        if (LanguageManager* language = LanguageManager::Instance()) {
            repairTextString = language->GetName("Repair");
        }
    };
    fetch();
    language_.Follow(fetch);
    currentState = AIState::MoveToTarget_Engineer;
}

void EngineerAI::SetNextState(AIState next) {
    // This is the only place that fills in the controller. Until it has run, Update and Repair
    // work with a duration and an amount of 0.
    if (!controller) controller = GetComponent<EngineerController>();
    if (next != currentState) LogTransition(currentState, next);
    currentState = next;
    Animator* anim = controller ? controller->anim : nullptr;
    switch (next) {
        case AIState::MoveToTarget_Engineer:
        case AIState::Return_Enginner:
            if (anim) anim->SetTrigger("Run");
            break;
        case AIState::Repair_Engineer:
            if (anim) anim->SetTrigger("Idle");
            // Both clocks start again for each repair phase, because a pooled engineer still
            // carries the values of its last trip.
            durationTimeCounter = 0.0f;
            repairTimeCounter = 0.0f;
            break;
        default:
            break;
    }
}

void EngineerAI::RotateToDir(const glm::vec3& direction, float rotationSpeed,
                             float rotationSmoothing) {
    RotateToward(GetTransform(), direction, GetScene().GetTime().deltaTime, rotationSpeed,
                 rotationSmoothing);
}

void EngineerAI::Update() {
    float dt = GetScene().GetTime().deltaTime;
    engine::Transform& t = GetTransform();
    switch (currentState) {
        case AIState::MoveToTarget_Engineer: {
            t.SetPosition(t.Position() + t.Forward() * (kWalkSpeed * dt));
            // Arrival is judged by z alone, so the engineer must start at a smaller z than its
            // target. The snap to targetPos removes the overshoot of the last step. From 5 units
            // away at 2 units a second the walk takes 2.5 seconds.
            if (t.Position().z >= targetPos.z) {
                t.SetPosition(targetPos);
                SetNextState(AIState::Repair_Engineer);
            }
            break;
        }
        case AIState::Repair_Engineer:
            durationTimeCounter += dt;
            repairTimeCounter += dt;
            if (repairTimeCounter >= 1.0f) {
                Repair();
                repairTimeCounter = 0.0f;
                // Tested only right after a repair, so at least one repair is made and the phase
                // ends on one. With a duration of 2.5, repairs come at about 1, 2 and 3 seconds,
                // and the third sends the engineer back.
                if (durationTimeCounter > (controller ? controller->unitData.duration : 0.0f)) {
                    SetNextState(AIState::Return_Enginner);
                }
            }
            break;
        case AIState::Return_Enginner:
            // Moves along world -z rather than its own forward, since it is still turning round
            // while it walks.
            t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, -kWalkSpeed * dt));
            RotateToDir({0.0f, 0.0f, -1.0f}, 5.0f, 5.0f);
            // Hiding the object ends the trip; OnObjectSpawn starts the next one.
            if (t.Position().z < kLeaveZ) GetObject().SetActive(false);
            break;
        default:
            break;
    }
}

void EngineerAI::Repair() {
    int32_t amount = controller ? controller->unitData.repairAmount : 0;
    if (GameBattleManager* battle = GameBattleManager::Current()) battle->RepairBarrier(amount);
    ++repairsDone;
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* o =
        pooler ? pooler->SpawnFromPool(ObjectTag::UIDisplay, GetTransform().Position(),
                                       glm::quat(1, 0, 0, 0), 1.0f)
               : nullptr;
    if (auto* text = o ? o->GetComponent<UIDisplay>() : nullptr) {
        ShortText line("%s +%d", repairTextString.c_str(), amount);
        text->Initialize(line.view, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
    }
}

// Sets the state directly instead of through SetNextState, as the object is hidden at once and
// needs no run animation.
void EngineerAI::WaveEnd() {
    engine::Log::Debug("EngineerWaveEnd");
    if (currentState != AIState::Return_Enginner)
        LogTransition(currentState, AIState::Return_Enginner);
    currentState = AIState::Return_Enginner;
    GetObject().SetActive(false);
}

void EngineerController::EngineerData::Bind(engine::Binder& b) {
    b.Field("duration", duration);
    b.Field("repairAmount", repairAmount);
}

void EngineerController::Bind(engine::Binder& b) {
    b.Field("unitData", unitData);
    b.Field("anim", anim);
}

void EngineerController::Awake() {
    dataManager = DataManager::Instance();
    objectPooler = ObjectPooler::Instance();
    if (!anim) anim = GetObject().GetComponentInChildren<Animator>(true);
}

void EngineerController::Start() {
    if (anim) anim->SetFloat("CycleOffset", GameRandom().Range(0.0f, 2.0f));
}

// Runs at every take from the pool, unlike Awake and Start, so a level bought between two trips
// takes effect on the next one. When the level is unknown, the numbers of the previous trip stay.
void EngineerController::OnObjectSpawn() {
    if (!dataManager) dataManager = DataManager::Instance();
    if (dataManager) {
        std::string level = dataManager->ReadUserData(UserDataType::EngineerLevel);
        if (const EngineerLevelRow* row = dataManager->engineerLevelRows.Find(level)) {
            unitData.duration = row->duration;
            unitData.repairAmount = row->repairAmount;
        } else {
            engine::Log::Error("EngineerLevelData has no level \"" + level + "\"");
        }
    }
    if (auto* ai = GetComponent<EngineerAI>()) {
        ai->repairsDone = 0;
        // A reused engineer was left in its returning state and has to be put back to walking
        // toward the wall.
        ai->SetNextState(AIState::MoveToTarget_Engineer);
    }
}

}  // namespace game
