#pragma once
// The asset catalogue: assets carry names and labels (content/catalogue.json). Loading every
// asset of a label is asynchronous: the load completes on the main loop in a later frame and
// can fail as a whole. A load is released as a whole. Built-in resources load synchronously by
// path from content/resources/.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentFS.h"
#include "engine/core/Scene.h"

namespace engine {

struct Asset {
    std::string name;
    std::string kind;  // "template", "sprite", "audio", "text", "data", "model", "font", ...
    std::string path;  // relative content path
    std::shared_ptr<const void> data;

    template <class T>
    const T* As() const {
        return static_cast<const T*>(data.get());
    }
};

// Turns a content file into the in-memory form of one asset kind.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // File name endings this loader reads, used to find built-in resources by path.
    virtual std::vector<std::string> Extensions() const = 0;
    // The loaded data, or nothing with `error` saying what is wrong with which file.
    virtual std::shared_ptr<const void> Load(const ContentFS& fs, const std::string& path,
                                             std::string& error) = 0;
};

class AssetCatalogue : public SceneSystem {
public:
    using LoadId = uint64_t;
    struct LoadResult {
        bool succeeded = false;
        std::vector<std::shared_ptr<const Asset>> assets;  // in catalogue order
        std::string error;
    };
    using Completion = std::function<void(const LoadResult&)>;

    explicit AssetCatalogue(const ContentFS& fs);

    // Reads the label manifest; false with `error` naming the file, entry and problem.
    bool LoadManifest(std::string_view manifestPath, std::string& error);
    void RegisterLoader(std::string kind, std::shared_ptr<AssetLoader> loader);
    bool HasLoader(std::string_view kind) const;

    // Starts loading every asset labelled `label` (of `kind` when given). The completion runs
    // on the main loop in a later frame. A label that no asset carries fails.
    LoadId LoadByLabel(std::string_view label, Completion onComplete, std::string_view kind = "");
    // The completion of a load will not be called (the load itself stays held).
    void Detach(LoadId id);
    // Drops a load and what it holds.
    void Release(LoadId id);
    bool IsHeld(LoadId id) const;
    size_t PendingCount() const { return pending_.size(); }

    // A built-in resource by path without extension ("Creature/M_Zombie_01"), loaded now and
    // cached; nothing when no file of a known kind is there (or it fails to load, logged).
    std::shared_ptr<const Asset> LoadByPath(std::string_view path, std::string_view kind = "");
    // An asset file by its content path ("templates/ui/Button.json"), loaded now and cached.
    std::shared_ptr<const Asset> LoadFile(std::string_view contentPath, std::string_view kind);

    // An asset named in data: a content path with extension, a catalogue name, or a built-in
    // resource path, tried in that order.
    std::shared_ptr<const Asset> Resolve(std::string_view name, std::string_view kind);

    // Labels of the manifest with their asset names (for the content check).
    std::vector<std::string> Labels() const;
    std::vector<std::string> NamesIn(std::string_view label) const;

    const ContentFS& Files() const { return fs_; }

    void BeforeUpdate() override;

private:
    struct Entry {
        std::string name;
        std::string kind;
        std::string path;
        std::vector<std::string> labels;
    };
    struct Load {
        LoadId id = 0;
        std::string label;
        std::string kind;
        Completion onComplete;
        bool detached = false;
        bool completed = false;
        std::vector<std::shared_ptr<const Asset>> assets;
    };
    std::shared_ptr<const Asset> Make(const std::string& name, const std::string& kind,
                                      const std::string& path, std::string& error);
    std::string KindOfFile(std::string_view path) const;

    const ContentFS& fs_;
    std::vector<Entry> entries_;
    std::map<std::string, std::shared_ptr<AssetLoader>, std::less<>> loaders_;
    std::vector<Load> pending_;
    std::map<LoadId, Load> held_;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> byPath_;
    LoadId nextId_ = 1;
};

}  // namespace engine
