/*
 * Chooses the marked button a back press goes to, and tells which states ask to quit instead.
 */
#include "game/core/BackKeyRules.h"

namespace game::BackKeyRules {

std::optional<size_t> Choose(std::span<const BackCandidate> candidates) {
    std::optional<size_t> front;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // With orders 0, 5 and 5, >= moves front on to index 2.
        if (!front || candidates[i].sortingOrder >= candidates[*front].sortingOrder) front = i;
    }
    if (!front || !candidates[*front].interactable) return std::nullopt;
    return front;
}

bool AsksToQuit(SceneState state) {
    return state == SceneState::Login || state == SceneState::MainMenu;
}

}  // namespace game::BackKeyRules
