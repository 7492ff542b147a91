#pragma once
// What the battle needs of the screens made around it: the skill bar, the top bar, the wave's
// popups and the soldiers' rank and equip displays. Those screens implement these interfaces;
// the battle finds them among the components of the objects it made, and does without them
// when a screen is not there (a headless battle driven by a script).
#include <string_view>

#include "game/core/Enums.h"

namespace game {

// The skill bar (bottom screen).
class BattleSkillBar {
public:
    virtual ~BattleSkillBar() = default;
    virtual void UpdateDefensiveWall(std::string_view level, std::string_view max,
                                     std::string_view current) = 0;
    virtual void UpdateDefensiveWall(std::string_view current) = 0;
    // Automatic skill use: each presses its button only when it can be pressed.
    virtual void Grenade_Auto() = 0;
    virtual void Repair_Auto() = 0;
    virtual void Mortar_Auto() = 0;
    virtual void Airstrike_Auto() = 0;
    virtual void ElectricFence_Auto() = 0;
};

// The top bar.
class BattleTopBar {
public:
    virtual ~BattleTopBar() = default;
    virtual void UpdateCreatureNumber() = 0;
    // The tutorial's first battle: every button locked but the start-wave button, which glows.
    virtual void OnTutorialBattleEnter() = 0;
};

// The tutorial's current step, as the battle reads it.
class BattleTutorial {
public:
    virtual ~BattleTutorial() = default;
    virtual TutorialState CurrentTutorialState() const = 0;
    virtual void SetStateTransition(TutorialState next) = 0;
};

// The rank display over a soldier.
class UnitRankDisplay {
public:
    virtual ~UnitRankDisplay() = default;
    virtual void Initialize(std::string_view level, std::string_view name) = 0;
};

// The equip display over a soldier.
class UnitEquipDisplay {
public:
    virtual ~UnitEquipDisplay() = default;
    virtual void SetUnitType(UnitType unitType) = 0;
};

// The equipment window.
class EquipmentWindow {
public:
    virtual ~EquipmentWindow() = default;
    virtual void Initialize(UnitType unitType) = 0;
};

}  // namespace game
