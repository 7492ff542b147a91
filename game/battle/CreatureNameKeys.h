#pragma once
// The language table's keys for what a creature's health bar says: its name ("Creature_Walker",
// the creature table's display name without its blanks) and its difficulty ("Difficulty_Easy").
// The table's display name and difficulty stay the English words; the bar shows the player's
// language. CreatureWords looks every name and difficulty of the creature table up once per
// language, so a bar shown in the middle of a wave finds its words without making a key.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/LanguageMode.h"

namespace game {

std::string CreatureNameKey(std::string_view displayName);
std::string DifficultyKey(std::string_view difficulty);

class CreatureWords {
public:
    // Looks the creature table's words up in the current language, unless that was done already.
    static void Prepare();
    // The word shown for a table name or difficulty: the language's, else the English as given.
    static const std::string& Name(std::string_view displayName);
    static const std::string& Difficulty(std::string_view difficulty);

private:
    using Words = std::vector<std::pair<std::string, std::string>>;  // English, shown
    static const std::string& Find(Words& words, std::string_view english, bool name);
};

}  // namespace game
