#include "game/data/DataManager.h"

#include <charconv>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "engine/core/TextAsset.h"

namespace game {
namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

engine::SaveStore& Store() { return *engine::Services::Get().saveStore; }

std::string_view Column1(std::string_view line, size_t c0) {
    size_t c1 = line.find(',', c0 + 1);
    return line.substr(c0 + 1, c1 == std::string_view::npos ? std::string_view::npos : c1 - c0 - 1);
}

}  // namespace

void DataManager::Bind(engine::Binder& b) {
    b.Field("userData_game_text", userData_game_text, "text");
    b.Field("userData_character_text", userData_character_text, "text");
    b.Field("userData_resource_text", userData_resource_text, "text");
    b.Field("userData_mine_text", userData_mine_text, "text");
    b.Field("userData_farm_text", userData_farm_text, "text");
    b.Field("userData_residential_text", userData_residential_text, "text");
}

std::vector<DataManager::UserData> DataManager::ParseDefaults(std::string_view text) {
    std::vector<UserData> out;
    size_t lineNumber = 0;
    while (true) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (lineNumber++ > 0 && !line.empty() && line.find(",,,,") == std::string_view::npos) {
            size_t c0 = line.find(',');
            if (c0 == std::string_view::npos) {
                engine::Log::Error("defaults line " + std::to_string(lineNumber - 1) +
                                   " has no comma: \"" + std::string(line) + "\"");
            } else {
                out.push_back({std::string(line.substr(0, c0)), std::string(Column1(line, c0))});
            }
        }
        if (end == std::string_view::npos) break;
        text = text.substr(end + 1);
    }
    return out;
}

void DataManager::Start() {
    userDataList_default.clear();
    for (const auto* asset : {&userData_game_text, &userData_character_text,
                              &userData_resource_text, &userData_mine_text, &userData_farm_text,
                              &userData_residential_text}) {
        if (!*asset) continue;
        const auto* text = (*asset)->As<engine::TextAsset>();
        if (!text) continue;
        auto entries = ParseDefaults(text->text);
        userDataList_default.insert(userDataList_default.end(), entries.begin(), entries.end());
    }
    EvaluateDefaults();
}

void DataManager::EvaluateDefaults() {
    engine::SaveStore& store = Store();
    for (const UserData& d : userDataList_default) {
        if (store.HasKey(userDataCategory, d.dataName)) continue;
        store.Set(userDataCategory, d.dataName, d.dataValue);
        store.Commit(userDataCategory);
    }
}

std::string DataManager::ReadUserData(std::string_view key) const {
    auto value = Store().Get(userDataCategory, key);
    if (!value) {
        engine::Log::Error("player data has no key \"" + std::string(key) + "\"");
        return {};
    }
    return std::string(Trim(*value));
}

void DataManager::UpdateUserData(std::string_view key, std::string_view value) {
    engine::SaveStore& store = Store();
    store.Set(userDataCategory, key, value);
    store.Commit(userDataCategory);
}

void DataManager::ResetUserData(const engine::Asset& defaults) {
    const auto* text = defaults.As<engine::TextAsset>();
    if (!text) return;
    std::string_view rest = text->text;
    bool header = true;
    while (true) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!header) {
            size_t c0 = line.find(',');
            if (c0 == std::string_view::npos) return;
            UpdateUserData(line.substr(0, c0), Column1(line, c0));
        }
        header = false;
        if (end == std::string_view::npos) return;
        rest = rest.substr(end + 1);
    }
}

std::optional<int32_t> ParseStoredInt(std::string_view key, std::string_view value) {
    int32_t out = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) {
        engine::Log::Error("stored value of \"" + std::string(key) + "\" is not a whole number: \"" +
                           std::string(value) + "\"");
        return std::nullopt;
    }
    return out;
}

}  // namespace game
