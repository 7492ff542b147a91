#pragma once
// What the tutorial's current step allows in the battle. The battle's parts ask this one object
// instead of comparing tutorial steps themselves; the guided first battle is the only place the
// tutorial reaches into the battle.
//
//   step                                 the battle
//   Tutorial_DefensiveWall_Enter         entering: only the start-wave button usable, move on
//                                        to Tutorial_DefensiveWall_Enter_2
//   Tutorial_DefensiveWall_Enter_2       the skill bar made now lends the mortar and airstrike
//   Tutorial_DefensiveWall_Enter_2_2     the wave's start moves on to ..._InBattle_1
//   Tutorial_DefensiveWall_InBattle_1    kills pay no gold
//   Tutorial_DefensiveWall_InBattle_2    the wall takes no damage, kills pay no gold, the lent
//                                        skills fire at their table row; the wave's end moves
//                                        on to ..._BattleEnded
//   Tutorial_Finished                    entering: the commander's greeting
#include <optional>

#include "game/core/Enums.h"

namespace game {

class TutorialPolicy {
public:
    explicit TutorialPolicy(TutorialState step) : step_(step) {}
    TutorialState Step() const { return step_; }

    bool WallTakesDamage() const {
        return step_ != TutorialState::Tutorial_DefensiveWall_InBattle_2;
    }
    // The guided battle's wave, from its start to the end of the skills step, pays no gold.
    bool KillsPayGold() const {
        return step_ != TutorialState::Tutorial_DefensiveWall_InBattle_1 &&
               step_ != TutorialState::Tutorial_DefensiveWall_InBattle_2;
    }
    // The mortar and airstrike read the tutorial's table row instead of their stored level.
    bool SkillsUseLentRow() const {
        return step_ == TutorialState::Tutorial_DefensiveWall_InBattle_2;
    }
    // A skill bar started in this step lends the mortar and airstrike for the guided battle.
    bool LendsSkillsToNewSkillBar() const {
        return step_ == TutorialState::Tutorial_DefensiveWall_Enter_2;
    }
    // Entering the battle scene: only the start-wave button is left usable.
    bool LocksTopBarOnEntering() const {
        return step_ == TutorialState::Tutorial_DefensiveWall_Enter;
    }
    // Entering the battle scene: the commander greets the player.
    bool GreetsOnEntering() const { return step_ == TutorialState::Tutorial_Finished; }
    // The step the tutorial moves on to when the battle scene is entered, a wave starts or a
    // wave ends (none: it stays).
    std::optional<TutorialState> StepOnEntering() const {
        return Next(TutorialState::Tutorial_DefensiveWall_Enter,
                    TutorialState::Tutorial_DefensiveWall_Enter_2);
    }
    std::optional<TutorialState> StepOnWaveStart() const {
        return Next(TutorialState::Tutorial_DefensiveWall_Enter_2_2,
                    TutorialState::Tutorial_DefensiveWall_InBattle_1);
    }
    std::optional<TutorialState> StepOnWaveEnd() const {
        return Next(TutorialState::Tutorial_DefensiveWall_InBattle_2,
                    TutorialState::Tutorial_DefensiveWall_BattleEnded);
    }

private:
    std::optional<TutorialState> Next(TutorialState from, TutorialState to) const {
        if (step_ == from) return to;
        return std::nullopt;
    }

    TutorialState step_;
};

}  // namespace game
