/*
 * Keeps a process-wide list of hooks, one from each manager type that registered, and calls them
 * with true on quit, false for a new run.
 */
#include "game/core/Singleton.h"

namespace game {
namespace {
std::vector<SingletonRegistry::Hook>& Hooks() {
    static std::vector<SingletonRegistry::Hook> hooks;
    return hooks;
}
}  // namespace

void SingletonRegistry::Add(Hook hook) {
    Hooks().push_back(hook);
}

void SingletonRegistry::ApplicationQuit() {
    for (Hook h : Hooks())
        h(true);
}

void SingletonRegistry::ResetForNewRun() {
    for (Hook h : Hooks())
        h(false);
}

}  // namespace game
