#pragma once
// The asset catalogue: assets carry names and labels (content/catalogue.json). Loading every
// asset of a label is asynchronous: the load completes on the main loop in a later frame and
// can fail as a whole. A load is released as a whole. Built-in resources load synchronously by
// path from content/resources/.
//
// An asset of a kind the game can do without (declared with SetOptionalKind, such as sounds)
// that fails to load is left out of its label's load instead of failing it; every broken file
// is logged once, however many loads ask for it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ContentFS.h"
#include "engine/core/Scene.h"

namespace engine {

// The in-memory form of an asset together with the type it was made as, so that reading it as
// another type is caught instead of reinterpreting its bytes. Made from a pointer to the loaded
// object (`return std::make_shared<Sprite>(...)`); there is no way to make it from an untyped one.
class AssetData {
public:
    AssetData() = default;
    AssetData(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    template <class T>
    requires(!std::is_void_v<T>)
        AssetData(std::shared_ptr<T> data)  // NOLINT: implicit, like a pointer
        : type_(data ? &typeid(std::remove_cv_t<T>) : nullptr), data_(std::move(data)) {}

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(std::nullptr_t) const { return data_ == nullptr; }
    const void* get() const { return data_.get(); }
    // The type it was made as; typeid(void) when empty.
    const std::type_info& Type() const { return type_ ? *type_ : typeid(void); }
    template <class T>
    bool Holds() const {
        return type_ && *type_ == typeid(std::remove_cv_t<T>);
    }
    // The data as a T, or nothing when it was made as another type.
    template <class T>
    const T* Get() const {
        return Holds<T>() ? static_cast<const T*>(data_.get()) : nullptr;
    }

private:
    const std::type_info* type_ = nullptr;
    std::shared_ptr<const void> data_;
};

// What a headless run keeps of a file it does not decode (sprites and models without a
// renderer): the file is known to exist, its contents are not read. Reading such an asset as
// anything else gives nothing, without an error.
struct UndecodedFile {
    std::string path;
};

struct Asset {
    std::string name;
    std::string kind;  // "template", "sprite", "audio", "text", "data", "model", "font", ...
    std::string path;  // relative content path
    AssetData data;

    // The data as a T; nothing when it was made as another type, which is logged once per asset
    // as an error naming the asset and both types (an undecoded file is not an error).
    template <class T>
    const T* As() const {
        if (const T* t = data.Get<T>()) return t;
        if (data && !data.Holds<UndecodedFile>()) ReportWrongType(typeid(T));
        return nullptr;
    }

private:
    void ReportWrongType(const std::type_info& asked) const;
    mutable bool wrongTypeReported_ = false;
};

// A readable name of a C++ type ("engine::Sprite").
std::string TypeNameOf(const std::type_info& type);

// Turns a content file into the in-memory form of one asset kind.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // File name endings this loader reads, used to find built-in resources by path.
    virtual std::vector<std::string> Extensions() const = 0;
    // The loaded data, or nothing with `error` saying what is wrong with which file.
    virtual AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) = 0;
};

// The loader of a headless run for files it only needs to know exist: each one loads as an
// UndecodedFile with its content path, or fails when the file is missing.
class UndecodedFileLoader : public AssetLoader {
public:
    explicit UndecodedFileLoader(std::vector<std::string> extensions)
        : extensions_(std::move(extensions)) {}
    std::vector<std::string> Extensions() const override { return extensions_; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;

private:
    std::vector<std::string> extensions_;
};

class AssetCatalogue : public SceneSystem {
public:
    using LoadId = uint64_t;
    struct LoadResult {
        bool succeeded = false;
        std::vector<std::shared_ptr<const Asset>> assets;  // in catalogue order
        std::string error;  // a failed load: what failed, naming the asset and its file
        // Optional assets left out because they could not be loaded (their names).
        std::vector<std::string> skipped;
    };
    using Completion = std::function<void(const LoadResult&)>;

    explicit AssetCatalogue(const ContentFS& fs);

    // Reads the label manifest; false with `error` naming the file, entry and problem.
    bool LoadManifest(std::string_view manifestPath, std::string& error);
    void RegisterLoader(std::string kind, std::shared_ptr<AssetLoader> loader);
    bool HasLoader(std::string_view kind) const;
    // Assets of this kind that fail to load are left out of label loads (logged once) instead
    // of failing them.
    void SetOptionalKind(std::string kind);
    bool IsOptionalKind(std::string_view kind) const;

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
    // Files that failed to load, with the error that was logged for them.
    std::map<std::string, std::string, std::less<>> failed_;
    std::vector<std::string> optionalKinds_;
    LoadId nextId_ = 1;
};

}  // namespace engine
