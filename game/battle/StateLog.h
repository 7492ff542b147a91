#pragma once
// The debug line every behaviour-state change of a soldier, creature or engineer writes:
// "Transition from " + old + " to " + new, with the states' names.
#include <string_view>

#include "engine/core/Log.h"
#include "game/battle/ShortText.h"
#include "game/core/Enums.h"

namespace game {

// Formatted on the stack: a wave's creatures change state many times a second.
inline void LogTransition(AIState from, AIState to) {
    const std::string_view a = NameOf(from);
    const std::string_view b = NameOf(to);
    const ShortText line("Transition from %.*s to %.*s", static_cast<int>(a.size()), a.data(),
                         static_cast<int>(b.size()), b.data());
    engine::Log::Debug(line.view);
}

}  // namespace game
