#pragma once
// The save store: text values under a root name, one JSON document per root
// ("<dir>/<root>.json", a flat object of key → text).
//
// A commit is atomic and durable: the document is written to a temporary file, flushed to disk
// and renamed over the old one, so a crash leaves either the old or the new document. The
// previous good document is kept as "<root>.json.bak". A document that does not parse is moved
// aside as "<root>.json.broken-<time>" (never overwritten), and the last good copy is used
// instead when there is one; an unreadable last good copy is kept aside the same way. When a
// broken document cannot be moved aside, the store refuses to commit over it.
//
// CommitBatch writes several keys in that same one commit: a reader, in this process or after a
// crash, sees every key of the batch or none of them.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SaveStore {
public:
    explicit SaveStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path DocumentPath(std::string_view root) const;

    bool HasKey(std::string_view root, std::string_view key);
    std::optional<std::string> Get(std::string_view root, std::string_view key);
    void Set(std::string_view root, std::string_view key, std::string_view value);
    void Remove(std::string_view root, std::string_view key);
    void RemoveAll(std::string_view root);
    // Writes the root's document; false (with `error`) when the disk refused it.
    bool Commit(std::string_view root, std::string* error = nullptr);
    // Key → value pairs written together; a later pair of the same key wins.
    using Batch = std::vector<std::pair<std::string, std::string>>;
    // Sets every pair and commits the root in one durable write. When the disk refuses it
    // (false, with `error`), nothing of the batch is set: readers keep seeing the old values.
    bool CommitBatch(std::string_view root, const Batch& batch, std::string* error = nullptr);
    const std::map<std::string, std::string>& Values(std::string_view root);

    // Forgets what was read, so the next access reads the files again.
    void Reload();

private:
    struct Document {
        std::map<std::string, std::string> values;
        bool loaded = false;
        bool blocked = false;  // an unreadable document that could not be moved aside
    };
    Document& Load(std::string_view root);
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);
    // Writes `values` as the root's document (temporary file, flush, rename; the old one kept
    // as the last good copy).
    bool WriteDocument(std::string_view root, const Document& doc,
                       const std::map<std::string, std::string>& values, std::string* error);
    bool ReadDocument(const std::filesystem::path& path, std::map<std::string, std::string>& out,
                      std::string& error) const;

    std::filesystem::path folder_;
    std::map<std::string, Document, std::less<>> roots_;
};

}  // namespace engine
