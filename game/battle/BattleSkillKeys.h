#pragma once
// Keys for the battle's skills: F1 grenade, F2 repair, F3 mortar, F4 airstrike, F5 electric
// fence. With a skill bar on screen a key presses the bar's button as a touch would (price,
// lock and cooldown apply). Without one (a headless battle driven by a script) a key runs the
// skill's action directly, with no price or cooldown. Keys are ignored between waves.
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
