/*
 * Keeps one process-wide table of named floats: a set adds or overwrites an entry, and a read of a
 * name not set yet returns the caller's fallback.
 */
#include "game/presentation/GlobalShaderValues.h"

#include <map>
#include <string>

namespace game {
namespace {

std::map<std::string, float, std::less<>>& Values() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}

}  // namespace

void SetGlobalShaderFloat(std::string_view name, float value) {
    auto& values = Values();
    // The table's transparent comparator lets find take the view directly.
    if (auto it = values.find(name); it != values.end()) {
        it->second = value;
        return;
    }
    values.emplace(std::string(name), value);
}

float GetGlobalShaderFloat(std::string_view name, float fallback) {
    const auto& values = Values();
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

}  // namespace game
