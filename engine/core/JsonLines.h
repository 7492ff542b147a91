#pragma once
// JSON documents that remember the line of every value, so that data errors can name
// "file:line". Comments (// and /* */) are allowed in content files.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonDoc {
    Json root;
    std::map<const Json*, int> lines;
    int LineOf(const Json* node) const {
        auto it = lines.find(node);
        return it == lines.end() ? 0 : it->second;
    }
};

// Parses `text`; on failure gives false with `error` as "line N: what is wrong".
bool ParseJsonWithLines(std::string_view text, JsonDoc& out, std::string& error);

}  // namespace engine
