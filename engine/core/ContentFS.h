#pragma once
// The game's content folder with an optional overlay: a file in the overlay replaces the shipped
// file of the same relative path. Relative paths never leave their root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentFS {
public:
    ContentFS() = default;
    ContentFS(std::filesystem::path shipped, std::optional<std::filesystem::path> overlay = {});

    const std::filesystem::path& ShippedRoot() const { return shipped_; }

    // Refuses absolute paths and paths with "..": content names come from data files.
    static bool IsSafeRelative(std::string_view relative);
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;
    bool Exists(std::string_view relative) const { return Resolve(relative).has_value(); }
    // The file's text; on failure nothing, with `error` naming the file.
    std::optional<std::string> ReadText(std::string_view relative, std::string* error) const;
    // Relative paths of the files directly in `folder` whose name ends with `suffix`, from both
    // roots, sorted, without duplicates.
    std::vector<std::string> List(std::string_view folder, std::string_view suffix) const;

private:
    std::filesystem::path shipped_;
    std::optional<std::filesystem::path> overlay_;
};

}  // namespace engine
