#pragma once
// Engineers repair the wall: one is taken from the pool 5 units behind a repair point, walks
// forward to it, repairs once per second for the duration of the current engineer level, walks
// back and disappears.
#include <string>

#include "game/core/Enums.h"
#include "game/core/LanguageFollow.h"
#include "game/core/ObjectPooler.h"

namespace game {

class Animator;
class DataManager;
class EngineerController;

class EngineerAI : public engine::Component {
public:
    AIState currentState = AIState::Idle;
    EngineerController* controller = nullptr;
    glm::vec3 targetPos{0.0f};
    std::string repairTextString;
    float durationTimeCounter = 0.0f;
    float repairTimeCounter = 0.0f;
    // Repairs made since it was taken from the pool (for the driver and tests).
    int32_t repairsDone = 0;

    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kLeaveZ = -10.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetNextState(AIState next);
    void RotateToDir(const glm::vec3& direction, float rotationSpeed, float rotationSmoothing);
    void WaveEnd();

private:
    LanguageFollow language_;  // the "Repair" word follows the language
    void Repair();
    bool subscribed_ = false;
};

class EngineerController : public engine::Component, public IPooledObject {
public:
    struct EngineerData {
        float duration = 0.0f;
        int32_t repairAmount = 0;
        void Bind(engine::Binder& b);
    };
    EngineerData unitData;
    Animator* anim = nullptr;
    DataManager* dataManager = nullptr;
    ObjectPooler* objectPooler = nullptr;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void Start() override;
    void OnObjectSpawn() override;
};

}  // namespace game
