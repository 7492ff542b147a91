#pragma once
// The mortar: each use sets up a number of emplacements, each of which lobs shells at random
// points of the field for a while, from its own random start.
#include <string>

#include "engine/core/Component.h"

namespace game {

class DataManager;

class MortarSkillManager : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    std::string mortarSkillLevel;
    int32_t mortarNumber = 0;

    void Bind(engine::Binder& b) override;
    // One use of the skill (the skill bar has charged its cost).
    void Initialize();
};

class MortarSpawn : public engine::Component {
public:
    float duration = 0.0f;
    float cooldownPerShot = 0.0f;
    float timeCounter = 0.0f;
    float initialTimeOffset = 0.0f;
    float scale = 1.0f;
    int32_t damage = 0;
    float spreadDistance = 3.0f;
    int32_t shellsFired = 0;

    void Bind(engine::Binder& b) override;
    void OnDestroy() override;

    bool Initialize(const std::string& level);
    void Clear();

private:
    engine::Routine Fire();
    void FireShell();
    engine::RoutineId routine_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
