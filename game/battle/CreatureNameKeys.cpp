/*
 * Turns a creature's English name or difficulty into the word shown in the player's language.
 * Every request first goes through Prepare, which empties and refills one process-wide cache when
 * the language or the data manager differs from those it was filled for, and then through Find,
 * which answers from the cache or looks the word up and adds it. A word without a translation is
 * kept as its English self, so it is not looked up again either.
 */
#include "game/battle/CreatureNameKeys.h"

#include <optional>

#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

struct Cache {
    bool prepared = false;
    LanguageMode mode = LanguageMode::English;
    const DataManager* data = nullptr;  // whose tables the words were looked up in
    std::vector<std::pair<std::string, std::string>> names, difficulties;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

// An empty translation counts as a missing one, so the bar falls back to the English word instead
// of showing nothing.
std::string Looked(std::string_view english, bool name) {
    const LanguageManager* language = LanguageManager::Instance();
    const std::string key = name ? CreatureNameKey(english) : DifficultyKey(english);
    std::optional<std::string> text = language ? language->FindName(key) : std::nullopt;
    return text && !text->empty() ? *text : std::string(english);
}

}  // namespace

// Only blanks are dropped: "Fast Walker" gives "Creature_FastWalker".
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

void CreatureWords::Prepare() {
    Cache& cache = TheCache();
    const LanguageManager* language = LanguageManager::Instance();
    const LanguageMode mode = language ? language->languageMode : LanguageMode::English;
    // Found, not made: a scene without tables (a test's) looks each word up as it comes.
    const DataManager* data = DataManager::m_Instance.Get();
    // The tables are compared by address only, so rows changed inside the same DataManager do not
    // cause a new lookup.
    if (cache.prepared && cache.mode == mode && cache.data == data) return;
    cache.prepared = true;
    cache.mode = mode;
    cache.data = data;
    cache.names.clear();
    cache.difficulties.clear();
    if (!data) return;
    for (const auto& [kind, row] : data->creaturenDataMapping) {
        Find(cache.names, row.displayName, true);
        Find(cache.difficulties, row.difficulty, false);
    }
}

const std::string& CreatureWords::Name(std::string_view displayName) {
    Prepare();
    return Find(TheCache().names, displayName, true);
}

const std::string& CreatureWords::Difficulty(std::string_view difficulty) {
    Prepare();
    return Find(TheCache().difficulties, difficulty, false);
}

// The returned reference points into the vector: it holds only until a word is added or Prepare
// clears the lists, so a caller should copy or use it at once. The search is linear.
const std::string& CreatureWords::Find(Words& words, std::string_view english, bool name) {
    for (const auto& [known, shown] : words) {
        if (known == english) return shown;
    }
    words.emplace_back(std::string(english), Looked(english, name));
    return words.back().second;
}

}  // namespace game
