/*
 * Loads animator controllers and clip libraries through two caches keyed by content path. Both
 * loaders look in their cache first, then read the text, parse it and store the result, so later
 * calls with the same path share one read-only object.
 */
#include "game/presentation/AnimationAssets.h"

#include <map>
#include <string>

#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace game {
namespace {

// The transparent comparison lets find take a string_view without building a string.
template <class T>
using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

Cache<engine::AnimatorController>& Controllers() {
    static Cache<engine::AnimatorController> cache;
    return cache;
}

Cache<engine::ClipLibrary>& ClipSets() {
    static Cache<engine::ClipLibrary> cache;
    return cache;
}

std::optional<std::string> Read(std::string_view path) {
    const engine::ContentFS* fs = engine::Services::Get().content;
    if (!fs) {
        engine::Log::Error("no content folder to read " + std::string(path) + " from");
        return std::nullopt;
    }
    std::string error;
    auto text = fs->ReadText(path, &error);
    if (!text) engine::Log::Error(error);
    return text;
}

}  // namespace

// A failed read or parse is not cached, so the next call for that path tries again and logs again.
std::shared_ptr<const engine::AnimatorController> LoadControllerFile(std::string_view path) {
    auto& cache = Controllers();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = Read(path);
    if (!text) return nullptr;
    auto controller = std::make_shared<engine::AnimatorController>();
    std::string error;
    if (!engine::ParseAnimatorController(*text, path, *controller, error)) {
        engine::Log::Error(error);
        return nullptr;
    }
    // Stored only after parsing succeeds, so the cache never holds a half-filled controller.
    cache.emplace(std::string(path), controller);
    return controller;
}

std::shared_ptr<const engine::ClipLibrary> LoadClipsFile(std::string_view path) {
    auto& cache = ClipSets();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = Read(path);
    if (!text) return nullptr;
    auto clips = std::make_shared<engine::ClipLibrary>();
    std::string error;
    if (!engine::ParseClipEvents(*text, path, *clips, error)) {
        engine::Log::Error(error);
        return nullptr;
    }
    cache.emplace(std::string(path), clips);
    return clips;
}

// Only the caches let go here. Holders of a shared pointer keep their object, while the next load
// of the same path makes a new one.
void ClearAnimationAssets() {
    Controllers().clear();
    ClipSets().clear();
}

}  // namespace game
