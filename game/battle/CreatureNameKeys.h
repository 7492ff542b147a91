#pragma once
// The language table's keys for what a creature's health bar says: its name ("Creature_Walker",
// the creature table's display name without its blanks) and its difficulty ("Difficulty_Easy").
// The table's display name and difficulty stay the English words; the bar shows the player's
// language.
#include <string>
#include <string_view>

namespace game {

std::string CreatureNameKey(std::string_view displayName);
std::string DifficultyKey(std::string_view difficulty);

}  // namespace game
