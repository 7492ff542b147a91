#pragma once
// Small helpers for reading our JSON data files with errors that say where the problem is
// ("file: states[2].speed: expected a number").
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_fields {

struct Failure {
    std::string message;
};

inline std::string Quote(std::string_view text) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "x" + std::string.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Throws Failure when `object` is not an object or has a key outside `allowed` (so that a typo
// in a data file is an error, not a silently ignored setting).
inline void CheckKeys(const nlohmann::json& object, const std::string& where,
                      std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) throw Failure{where + ": expected an object"};
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view key : allowed)
            known = known || key == it.key();
        if (!known) throw Failure{where + ": unknown key " + Quote(it.key())};
    }
}

inline const nlohmann::json* Optional(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline const nlohmann::json& Required(const nlohmann::json& object, std::string_view key,
                                      const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw Failure{where + ": missing " + Quote(key)};
    return *it;
}

inline float Number(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number()) throw Failure{where + ": expected a number"};
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw Failure{where + ": expected a finite number"};
    return static_cast<float>(number);
}

inline bool Boolean(const nlohmann::json& value, const std::string& where) {
    if (!value.is_boolean()) throw Failure{where + ": expected true or false"};
    return value.get<bool>();
}

inline std::string Text(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string()) throw Failure{where + ": expected a text"};
    std::string text = value.get<std::string>();
    if (text.empty()) throw Failure{where + ": must not be empty"};
    return text;
}

// Parses the text; throws Failure naming the source on a syntax error.
inline nlohmann::json Parse(std::string_view text, std::string_view sourceName) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw Failure{std::string(sourceName) + ": not valid JSON: " + e.what()};
    }
}

// Reads a whole file; false with an error naming the path when it cannot be read.
inline bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path.string() + ": file not found";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = path.string() + ": read failed";
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace engine::json_fields
