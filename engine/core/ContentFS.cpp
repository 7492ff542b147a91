/*
 * Turns relative content names into real files, looking in the overlay first and then in the
 * shipped folder. Resolve makes that choice and ReadText builds on it, while List scans both roots
 * and merges the results. Names are checked by IsSafeRelative before any disk access, and a
 * refused name gives the same empty result as a missing file.
 */
#include "engine/core/ContentFS.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

ContentFS::ContentFS(std::filesystem::path shipped, std::optional<std::filesystem::path> overlay)
    : shipped_(std::move(shipped)), overlay_(std::move(overlay)) {}

bool ContentFS::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    std::filesystem::path p{std::string(relative)};
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    // An embedded NUL would end the name early in system calls that take C strings, so the file
    // opened could differ from the name checked.
    return relative.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> ContentFS::Resolve(std::string_view relative) const {
    if (!IsSafeRelative(relative)) return std::nullopt;
    std::error_code ec;
    if (overlay_) {
        auto p = *overlay_ / std::string(relative);
        // With an error code passed in, a failed lookup counts as "not a file" instead of
        // throwing, and the search falls through to the shipped root.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    auto p = shipped_ / std::string(relative);
    if (std::filesystem::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

std::optional<std::string> ContentFS::ReadText(std::string_view relative,
                                               std::string* error) const {
    auto path = Resolve(relative);
    if (!path) {
        if (error) *error = "content file not found: " + std::string(relative);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, without line-ending conversion.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read content file: " + path->string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ContentFS::List(std::string_view folder, std::string_view suffix) const {
    std::vector<std::string> out;
    // An empty folder name is refused as well, so it lists nothing rather than the root.
    if (!IsSafeRelative(folder)) return out;
    auto scan = [&](const std::filesystem::path& root) {
        std::error_code ec;
        auto dir = root / std::string(folder);
        if (!std::filesystem::is_directory(dir, ec)) return;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            std::string name = entry.path().filename().string();
            // The size test comes first because the subtraction is unsigned and would wrap. For
            // "menu.json" and ".json", 9 - 5 = 4, and the text from index 4 matches.
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(std::string(folder) + "/" + name);
            }
        }
    };
    scan(shipped_);
    if (overlay_) scan(*overlay_);
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring duplicates, so the sort must come first. A file present in
    // both roots has one relative name and is listed once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
