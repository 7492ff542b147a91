/*
 * Gives a lost wave its text key, with "Defeat" for a fallen wall and also for a value outside the
 * enum.
 */
#include "game/battle/BattleRules.h"

namespace game {

std::string_view LossTextKey(WaveLoss loss) {
    switch (loss) {
        case WaveLoss::GivenUp:
            return "DefeatGivenUp";
        case WaveLoss::Stalled:
            return "DefeatStalled";
        case WaveLoss::WallFallen:
            break;
    }
    return "Defeat";
}

}  // namespace game
