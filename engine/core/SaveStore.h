#pragma once
// The save store: text values under a root name, one JSON document per root
// ("<dir>/<root>.json", a flat object of key → text, keys in order).
//
// A commit is atomic and durable: the document is written to a temporary file of its own
// ("<root>.json.tmp-<process>-<n>"), flushed to disk and renamed over the old one, and the folder
// is flushed, so a crash leaves either the old or the new document. The previous good document is
// kept as "<root>.json.bak". A commit that would write the bytes already on disk writes nothing.
// A document that does not parse is moved aside as "<root>.json.broken-<time>" (never
// overwritten), and the last good copy is used instead when there is one; an unreadable last good
// copy is kept aside the same way; what happened is kept (RecoveryOf) so the game can tell the
// player. When a broken document cannot be moved aside, the store refuses to commit over it.
//
// A refused commit says which step failed and the system's reason (LastFailure); the values
// set stay in memory, and the next commit writes them all. CommitBatch writes several keys in that
// same one commit: a reader, in this process or after a crash, sees every key of the batch or
// none of them. Values and keys must be UTF-8 text; anything else is refused when it is set.
//
// Tests aim faults at each step of a commit through a hook (SetFaultHook): it runs before the
// step and may fail it with a system error, or end the process there.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SaveStore {
public:
    // The steps of a commit, in order.
    enum class Step {
        CreateTemp,  // open the temporary file
        WriteTemp,   // write the document into it
        SyncTemp,    // flush it to the disk
        CloseTemp,
        KeepBackup,  // link the document being replaced as the last good copy
        Rename,      // the new document takes the old one's place
        SyncFolder,  // flush the folder, so the rename itself is on disk
        // Not a step of a commit: moving a document that cannot be read out of the way.
        KeepAside,
    };
    static const char* StepName(Step step);

    // Runs before each step: 0 lets the step run, an errno value fails it with that error.
    using FaultHook = std::function<int(Step)>;

    struct Failure {
        Step step = Step::CreateTemp;
        int code = 0;  // the errno of the refused step; 0 for a refusal of the store's own
        std::string message;
    };

    // What loading a root found.
    struct Recovery {
        enum class Kind { None, LastGoodCopy, Defaults };
        Kind kind = Kind::None;
        std::filesystem::path keptAside;  // where the broken document now is
        bool blocked = false;             // it could not be moved aside: commits are refused
    };

    explicit SaveStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path DocumentPath(std::string_view root) const;

    bool HasKey(std::string_view root, std::string_view key);
    std::optional<std::string> Get(std::string_view root, std::string_view key);
    // False (logged, nothing set) when the key or value is not UTF-8 text.
    bool Set(std::string_view root, std::string_view key, std::string_view value);
    void Remove(std::string_view root, std::string_view key);
    void RemoveAll(std::string_view root);
    // Writes the root's document; false (with `error`, and LastFailure) when the disk refused
    // it. True without writing when the disk already holds exactly this document.
    bool Commit(std::string_view root, std::string* error = nullptr);
    // Key → value pairs written together; a later pair of the same key wins.
    using Batch = std::vector<std::pair<std::string, std::string>>;
    // Sets every pair and commits the root in one durable write. When the disk refuses it
    // (false, with `error`), nothing of the batch is set: readers keep seeing the old values.
    bool CommitBatch(std::string_view root, const Batch& batch, std::string* error = nullptr);
    const std::map<std::string, std::string>& Values(std::string_view root);

    // The value under `key` in the root's document as it is on disk now (nothing kept aside or
    // changed); nothing when the file or the key is not there or does not parse. Once this store
    // has read or written the document it answers from those bytes, which are what the disk
    // holds as long as only this store writes the folder (one game holds it); before, it reads
    // the file.
    std::optional<std::string> ReadCommitted(std::string_view root, std::string_view key) const;

    // The last commit's refusal, or nothing when the last commit (of any root) succeeded.
    const std::optional<Failure>& LastFailure() const { return lastFailure_; }
    // What loading the root found (loads it if need be).
    const Recovery& RecoveryOf(std::string_view root);
    // How many commits wrote a document, and how many were skipped as identical.
    uint64_t Writes() const { return writes_; }
    uint64_t SkippedWrites() const { return skippedWrites_; }

    void SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }
    // Told the outcome of every commit, whoever asked for it: the failure, or null when the
    // document is on disk.
    using CommitObserver = std::function<void(std::string_view root, const Failure* failure)>;
    void SetCommitObserver(CommitObserver observer) { commitObserver_ = std::move(observer); }

    // Forgets what was read, so the next access reads the files again.
    void Reload();

private:
    struct Document {
        std::map<std::string, std::string> values;
        bool loaded = false;
        Recovery recovery;
        std::optional<std::string> onDisk;  // the bytes last read or written, when known
        // `onDisk` parsed, made when ReadCommitted first asks after a read or a write.
        mutable std::optional<std::map<std::string, std::string>> committed;
    };
    Document& Load(std::string_view root);
    std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) const;
    // Writes `values` as the root's document (temporary file, flush, rename; the old one kept
    // as the last good copy).
    bool WriteDocument(std::string_view root, Document& doc,
                       const std::map<std::string, std::string>& values, std::string* error);
    bool Fail(Step step, int code, std::string message, std::string* error);
    bool Succeed(std::string_view root);
    int Inject(Step step) const { return faultHook_ ? faultHook_(step) : 0; }
    void RemoveStaleTemporaries(std::string_view root) const;
    static bool ParseDocument(const std::string& bytes, const std::filesystem::path& path,
                              std::map<std::string, std::string>& out, std::string& error);
    static bool ReadDocument(const std::filesystem::path& path,
                             std::map<std::string, std::string>& out, std::string& error,
                             std::string* bytes = nullptr);

    std::filesystem::path folder_;
    std::map<std::string, Document, std::less<>> roots_;
    std::optional<Failure> lastFailure_;
    FaultHook faultHook_;
    CommitObserver commitObserver_;
    std::string committingRoot_;  // the root of the commit under way, for the observer
    uint64_t writes_ = 0;
    uint64_t skippedWrites_ = 0;
};

}  // namespace engine
