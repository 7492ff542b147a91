/*
 * Turns key presses into skill uses. Update passes the text of each key event of the frame to Use,
 * which acts only while the battle is in its Campaign state. With a skill bar, Use finds the key
 * in a table of the bar's methods; without one, it calls the battle or the skill managers itself.
 * Both ways set the skill's name, and that name decides whether the use is counted and logged.
 */
#include "game/battle/BattleSkillKeys.h"

#include "engine/core/Binder.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/battle/AirstrikeSkill.h"
#include "game/battle/BattleScreens.h"
#include "game/battle/ElectricFenceSkill.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/MortarSkill.h"

namespace game {

void BattleSkillKeys::Bind(engine::Binder& b) {
    b.Field("mortarSkillManager", mortarSkillManager);
    b.Field("airstrikeSkillManager", airstrikeSkillManager);
    b.Field("electricFenceSkillManager", electricFenceSkillManager);
    b.Field("skillsUsed", skillsUsed);
}

void BattleSkillKeys::Update() {
    for (const engine::InputEvent& e : engine::Input::Get().Events()) {
        if (e.kind == engine::InputEvent::Kind::Key) Use(e.text);
    }
}

bool BattleSkillKeys::Use(std::string_view key) {
    GameBattleManager* battle = GameBattleManager::Current();
    if (!battle || battle->CurrentState() != GameModeState::Campaign) return false;
    const char* skill = nullptr;
    // A bar takes over completely: the direct calls below are not tried, even for a key its table
    // lacks.
    if (BattleSkillBar* bar = battle->SkillBar()) {
        struct Shortcut {
            std::string_view key;
            void (BattleSkillBar::*press)();
            const char* name;
        };
        // Holds pointers to virtual methods, so a call through them reaches the override of
        // whichever bar is on screen. A new key needs an entry here and a branch below.
        static constexpr Shortcut shortcuts[] = {
            {"F1", &BattleSkillBar::Grenade_Auto, "Grenade"},
            {"F2", &BattleSkillBar::Repair_Auto, "Repair"},
            {"F3", &BattleSkillBar::Mortar_Auto, "Mortar"},
            {"F4", &BattleSkillBar::Airstrike_Auto, "Airstrike"},
            {"F5", &BattleSkillBar::ElectricFence_Auto, "ElectricFence"},
        };
        for (const Shortcut& s : shortcuts) {
            if (key != s.key) continue;
            (bar->*s.press)();
            skill = s.name;
        }
    } else if (key == "F1") {
        battle->ThrowGrenade();
        skill = "Grenade";
    } else if (key == "F2") {
        battle->SpawnEngineer();
        skill = "Repair";
    } else if (key == "F3" && mortarSkillManager) {
        mortarSkillManager->Initialize();
        skill = "Mortar";
    } else if (key == "F4" && airstrikeSkillManager) {
        airstrikeSkillManager->Initialize();
        skill = "Airstrike";
    } else if (key == "F5" && electricFenceSkillManager) {
        electricFenceSkillManager->Initialize();
        skill = "ElectricFence";
    }
    // Still null for an unknown key, and without a bar also for F3 to F5 when their manager is not
    // set.
    if (!skill) return false;
    // Counts presses handed on; a bar's button may have declined the press, as its methods return
    // nothing.
    ++skillsUsed;
    engine::Log::Debug(std::string("SkillKey: ") + skill);
    return true;
}

}  // namespace game
