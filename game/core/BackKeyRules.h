#pragma once
// What the back key (Escape on a desktop, the system back on a phone) does. Screens mark the
// button a back press stands for (a popup's close or cancel, a screen's back, the battle's
// pause during a wave) with a BackKeyTarget; the key presses the frontmost one, as a touch
// would. Where a screen has none (the title and the main menu), it asks whether to quit.
#include <cstddef>
#include <optional>
#include <span>

#include "game/core/Enums.h"

namespace game {

struct BackCandidate {
    int sortingOrder = 0;  // of the target's canvas
    bool interactable = true;
};

namespace BackKeyRules {

// The target to press among the active ones, given in hierarchy order: the one on the
// frontmost canvas (on a tie, the later one, drawn over the other). Nothing when there is none,
// or when the frontmost cannot be pressed (a tutorial lock, a closing popup): the key then does
// nothing, as a touch on it would.
std::optional<size_t> Choose(std::span<const BackCandidate> candidates);

// Whether a back press with no target on screen asks whether to leave the game.
bool AsksToQuit(SceneState state);

}  // namespace BackKeyRules
}  // namespace game
