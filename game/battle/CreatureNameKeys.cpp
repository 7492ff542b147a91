#include "game/battle/CreatureNameKeys.h"

namespace game {

std::string CreatureNameKey(std::string_view displayName) {
    std::string key = "Creature_";
    for (char c : displayName) {
        if (c != ' ') key += c;
    }
    return key;
}

std::string DifficultyKey(std::string_view difficulty) {
    return "Difficulty_" + std::string(difficulty);
}

}  // namespace game
