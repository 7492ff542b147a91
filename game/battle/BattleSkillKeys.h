#pragma once
// Keys that use the battle's skills while no skill bar is on screen (a headless battle driven by
// a script, or a desktop run before the battle screens exist): F1 grenade, F2 repair, F3 mortar,
// F4 airstrike, F5 electric fence. Each runs the skill's action as the skill bar does once the
// skill is bought; the price and the cooldown belong to the skill bar and are not applied here.
// Keys are ignored between waves and whenever the battle has a skill bar.
#include "engine/core/Component.h"

namespace game {

class AirstrikeSkillManager;
class ElectricFenceSkillManager;
class MortarSkillManager;

class BattleSkillKeys : public engine::Component {
public:
    MortarSkillManager* mortarSkillManager = nullptr;
    AirstrikeSkillManager* airstrikeSkillManager = nullptr;
    ElectricFenceSkillManager* electricFenceSkillManager = nullptr;
    int32_t skillsUsed = 0;

    void Bind(engine::Binder& b) override;
    void Update() override;
    // The skill of a key name, used now; false when the key is not a skill key or the battle
    // is not running a wave.
    bool Use(std::string_view key);
};

}  // namespace game
