/*
 * Reads the manifest into a flat list of entries, queues loads by label and turns files into
 * shared assets on demand. Label loads wait in pending_ until BeforeUpdate runs them and moves
 * them to held_, while the path and name lookups load at once. Both ways end in Make, which keeps
 * one outcome per file path, either the asset in byPath_ or the error text in failed_, so a file
 * goes through its loader once. Loaders therefore have to be registered before the first load that
 * needs them.
 */
#include "engine/core/AssetCatalogue.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// The demangler returns a buffer from malloc, hence std::free; freeing null after a failure is
// harmless. When it fails, the raw type name is returned instead.
std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}

// The flag is mutable so that As, a const read, can set it. A renamed copy from Make takes over
// the flag's value and from then on reports for itself.
void Asset::ReportWrongType(const std::type_info& asked) const {
    if (wrongTypeReported_) return;
    wrongTypeReported_ = true;
    Log::Error("asset \"" + name + "\" (" + kind + ", " + path + ") holds " +
               TypeNameOf(data.Type()) + ", not the " + TypeNameOf(asked) + " asked for");
}

AssetData UndecodedFileLoader::Load(const ContentFS& fs, const std::string& path,
                                    std::string& error) {
    if (!fs.Exists(path)) {
        error = "file not found: " + path;
        return nullptr;
    }
    return std::make_shared<UndecodedFile>(UndecodedFile{path});
}

AssetCatalogue::AssetCatalogue(const ContentFS& fs) : fs_(fs) {}

bool AssetCatalogue::LoadManifest(std::string_view manifestPath, std::string& error) {
    std::string readError;
    auto text = fs_.ReadText(manifestPath, &readError);
    if (!text) {
        error = readError;
        return false;
    }
    nlohmann::json doc;
    try {
        // The last two arguments make a syntax error throw, for the catch below, and let the
        // manifest contain comments.
        doc = nlohmann::json::parse(*text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string(manifestPath) + ": " + e.what();
        return false;
    }
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        error = std::string(manifestPath) + ": expected an object with an \"assets\" list";
        return false;
    }
    // Cleared only after the document's outer shape is accepted, so a file that cannot be read or
    // parsed leaves the earlier entries in place.
    entries_.clear();
    size_t index = 0;
    for (const auto& item : doc["assets"]) {
        std::string where = std::string(manifestPath) + ": assets[" + std::to_string(index++) + "]";
        if (!item.is_object() || !item.contains("kind") || !item.contains("labels")) {
            error = where + ": needs \"kind\" and \"labels\"";
            return false;
        }
        std::vector<std::string> labels;
        for (const auto& l : item["labels"])
            labels.push_back(l.get<std::string>());
        std::string kind = item["kind"].get<std::string>();
        if (item.contains("folder")) {
            std::string folder = item["folder"].get<std::string>();
            std::string suffix = item.value("suffix", std::string());
            auto files = fs_.List(folder, suffix);
            if (files.empty()) {
                Log::Warning(where + ": no files in \"" + folder + "\" ending with \"" + suffix +
                             "\"");
            }
            for (const std::string& f : files) {
                // The name is the file name without the suffix: "sounds/Click.ogg" with suffix
                // ".ogg" keeps 9 - 4 = 5 characters, "Click". An empty suffix leaves the extension
                // in the name, which Resolve would then take for a content path.
                std::string stem = std::filesystem::path(f).filename().string();
                stem = stem.substr(0, stem.size() - suffix.size());
                entries_.push_back({stem, kind, f, labels});
            }
        } else if (item.contains("name") && item.contains("path")) {
            entries_.push_back(
                {item["name"].get<std::string>(), kind, item["path"].get<std::string>(), labels});
        } else {
            error = where + ": needs \"name\" and \"path\", or \"folder\"";
            return false;
        }
    }
    return true;
}

// A second loader for the same kind replaces the first, but files already loaded or already
// recorded as failed are not tried again with it.
void AssetCatalogue::RegisterLoader(std::string kind, std::shared_ptr<AssetLoader> loader) {
    loaders_[std::move(kind)] = std::move(loader);
}

bool AssetCatalogue::HasLoader(std::string_view kind) const {
    return loaders_.find(kind) != loaders_.end();
}

void AssetCatalogue::SetOptionalKind(std::string kind) {
    if (!IsOptionalKind(kind)) optionalKinds_.push_back(std::move(kind));
}

bool AssetCatalogue::IsOptionalKind(std::string_view kind) const {
    return std::find(optionalKinds_.begin(), optionalKinds_.end(), kind) != optionalKinds_.end();
}

std::shared_ptr<const Asset> AssetCatalogue::Make(const std::string& name, const std::string& kind,
                                                  const std::string& path, std::string& error) {
    auto cached = byPath_.find(path);
    if (cached != byPath_.end()) {
        if (cached->second->name == name) return cached->second;
        // One file can be listed under two names. The second name gets its own Asset sharing the
        // loaded data; the copy is not cached, so each request under that name returns a new
        // object.
        auto copy = std::make_shared<Asset>(*cached->second);
        copy->name = name;
        return copy;
    }
    if (auto known = failed_.find(path); known != failed_.end()) {
        // The recorded text names the asset that asked first, even when another name asks now.
        error = known->second;
        return nullptr;
    }
    auto loader = loaders_.find(kind);
    AssetData data;
    if (loader == loaders_.end()) {
        error = "no loader for asset kind \"" + kind + "\"";
    } else {
        data = loader->second->Load(fs_, path, error);
        if (!data && error.empty()) error = "the " + kind + " loader made nothing of it";
    }
    if (!data) {
        error = "asset \"" + name + "\" (" + path + ") cannot be loaded: " + error;
        Log::Error(error);  // once: the next load of this file finds it in failed_
        failed_.emplace(path, error);
        return nullptr;
    }
    auto asset = std::make_shared<Asset>();
    asset->name = name;
    asset->kind = kind;
    asset->path = path;
    asset->data = std::move(data);
    byPath_[path] = asset;
    return asset;
}

// Only queues the request, so the completion never runs inside this call.
AssetCatalogue::LoadId AssetCatalogue::LoadByLabel(std::string_view label, Completion onComplete,
                                                   std::string_view kind) {
    Load load;
    load.id = nextId_++;
    load.label = std::string(label);
    load.kind = std::string(kind);
    load.onComplete = std::move(onComplete);
    pending_.push_back(std::move(load));
    return pending_.back().id;
}

void AssetCatalogue::BeforeUpdate() {
    if (pending_.empty()) return;
    std::vector<Load> due;
    // Swapping the queue out lets a completion call LoadByLabel: the new load goes into the
    // emptied pending_ without disturbing this loop and waits for the next update.
    due.swap(pending_);
    for (Load& load : due) {
        LoadResult result;
        result.succeeded = true;
        bool any = false;
        for (const Entry& e : entries_) {
            if (std::find(e.labels.begin(), e.labels.end(), load.label) == e.labels.end()) continue;
            if (!load.kind.empty() && e.kind != load.kind) continue;
            // Set before the load is tried, so a label whose assets are all optional and all
            // broken still succeeds, with no assets and their names in skipped.
            any = true;
            std::string error;
            auto asset = Make(e.name, e.kind, e.path, error);
            if (!asset && IsOptionalKind(e.kind)) {
                result.skipped.push_back(e.name);
                continue;
            }
            if (!asset) {
                result.succeeded = false;
                result.error = error;
                // The first required asset to fail ends the load and later entries are not tried.
                // Those already made are dropped from the result but stay cached in byPath_.
                break;
            }
            result.assets.push_back(std::move(asset));
        }
        // Also reached when the label exists but none of its assets is of the requested kind.
        if (!any && result.succeeded) {
            result.succeeded = false;
            result.error = "no asset carries the label \"" + load.label + "\"";
        }
        if (!result.succeeded) {
            Log::Warning("asset load of \"" + load.label + "\" failed: " + result.error);
            result.assets.clear();
        }
        load.completed = true;
        load.assets = result.assets;
        // The callback is moved out, and the load stored, before the call, so a completion can
        // Release its own id without destroying the function that is running. A failed load is
        // held too, with no assets.
        Completion done = load.detached ? Completion{} : std::move(load.onComplete);
        LoadId id = load.id;
        held_[id] = std::move(load);
        if (done) done(result);
    }
}

// A load still queued is only marked: BeforeUpdate loads its assets as usual and skips the
// callback.
void AssetCatalogue::Detach(LoadId id) {
    for (Load& l : pending_) {
        if (l.id == id) l.detached = true;
    }
    auto it = held_.find(id);
    if (it != held_.end()) it->second.onComplete = nullptr;
}

// A queued load is removed before it runs. For a finished one only its own references go; byPath_
// keeps the assets for later requests.
void AssetCatalogue::Release(LoadId id) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [id](const Load& l) { return l.id == id; }),
                   pending_.end());
    held_.erase(id);
}

bool AssetCatalogue::IsHeld(LoadId id) const {
    if (held_.count(id)) return true;
    return std::any_of(pending_.begin(), pending_.end(),
                       [id](const Load& l) { return l.id == id; });
}

// Kinds are tried in alphabetical order, the order of the map, so the first one wins if two
// loaders share an ending.
std::string AssetCatalogue::KindOfFile(std::string_view path) const {
    for (const auto& [kind, loader] : loaders_) {
        for (const std::string& ext : loader->Extensions()) {
            if (path.size() >= ext.size() &&
                path.compare(path.size() - ext.size(), ext.size(), ext) == 0) {
                return kind;
            }
        }
    }
    return {};
}

std::shared_ptr<const Asset> AssetCatalogue::LoadFile(std::string_view contentPath,
                                                      std::string_view kind) {
    std::string k = kind.empty() ? KindOfFile(contentPath) : std::string(kind);
    std::string name = std::filesystem::path(std::string(contentPath)).stem().string();
    std::string error;
    // Checked before Make so that a missing file is neither logged nor remembered as failed; it
    // can still be found by a later call.
    if (!fs_.Exists(contentPath)) return nullptr;
    auto asset = Make(name, k, std::string(contentPath), error);
    return asset;  // a failure is logged by Make
}

std::shared_ptr<const Asset> AssetCatalogue::LoadByPath(std::string_view path,
                                                        std::string_view kind) {
    if (!ContentFS::IsSafeRelative(path)) return nullptr;
    for (const auto& [k, loader] : loaders_) {
        if (!kind.empty() && k != kind) continue;
        for (const std::string& ext : loader->Extensions()) {
            std::string file = "resources/" + std::string(path) + ext;
            if (!fs_.Exists(file)) continue;
            std::string error;
            std::string name = std::filesystem::path(std::string(path)).filename().string();
            // The first existing file decides: if it fails to load, no other ending or kind is
            // tried.
            return Make(name, k, file, error);  // a failure is logged by Make
        }
    }
    return nullptr;
}

std::shared_ptr<const Asset> AssetCatalogue::Resolve(std::string_view name, std::string_view kind) {
    std::string_view leaf = name.substr(
        name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
    // Only the part after the last slash counts, so a dot in a folder name does not make
    // "ui.v2/Button" a file path.
    if (leaf.find('.') != std::string_view::npos) return LoadFile(name, kind);
    for (const Entry& e : entries_) {
        if (e.name == name && (kind.empty() || e.kind == kind)) {
            std::string error;
            // The first entry in manifest order is final; a failure here does not fall through to
            // the built-in resources.
            return Make(e.name, e.kind, e.path, error);  // a failure is logged by Make
        }
    }
    return LoadByPath(name, kind);
}

std::vector<std::string> AssetCatalogue::Labels() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        for (const std::string& l : e.labels) {
            if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
        }
    }
    return out;
}

std::vector<std::string> AssetCatalogue::NamesIn(std::string_view label) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) {
            out.push_back(e.name);
        }
    }
    return out;
}

}  // namespace engine
