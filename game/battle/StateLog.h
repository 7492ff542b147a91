#pragma once
// The debug line every behaviour-state change of a soldier, creature or engineer writes:
// "Transition from " + old + " to " + new, with the states' names.
#include <string>

#include "engine/core/Log.h"
#include "game/core/Enums.h"

namespace game {

inline void LogTransition(AIState from, AIState to) {
    std::string line = "Transition from ";
    line += NameOf(from);
    line += " to ";
    line += NameOf(to);
    engine::Log::Debug(line);
}

}  // namespace game
