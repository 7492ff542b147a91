#pragma once
// The debug line every behaviour-state change of a soldier, creature or engineer writes:
// "Transition from " + old + " to " + new, with the states' names. Formatted on the stack, so a
// change of state costs no heap allocation.
#include "engine/core/Log.h"
#include "game/battle/ShortText.h"
#include "game/core/Enums.h"

namespace game {

inline void LogTransition(AIState from, AIState to) {
    const std::string_view a = NameOf(from);
    const std::string_view b = NameOf(to);
    engine::Log::Debug(ShortText("Transition from %.*s to %.*s", static_cast<int>(a.size()),
                                 a.data(), static_cast<int>(b.size()), b.data())
                           .view);
}

}  // namespace game
