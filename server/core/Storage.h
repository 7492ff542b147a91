#pragma once
// Where accounts, sessions and the cloud database's children are kept. One interface, two
// backends: SQLite (embedded, WAL) and PostgreSQL (shared by several service instances).
//
// The database tree is stored one row per child of a region's node: (region, node, key) holds the
// child's JSON text and a version that grows with every write. Every write is committed (durable)
// before the call returns, and then reported to the change listener, in commit order.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bulwark::service {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The storage cannot be reached at all (the database server is down or the connection is lost):
// the request may succeed when tried again later.
class StorageUnavailable : public StorageError {
public:
    using StorageError::StorageError;
};

struct AccountRecord {
    std::string id;
    std::string email;     // as given at creation
    std::string emailKey;  // unique form of the address (ASCII letters lowered)
    std::string displayName;
    std::string credentialHash;  // keyed hash, hex
    std::int64_t createdMs = 0;
};

struct SessionRecord {
    std::string tokenHash;  // keyed hash, hex
    std::string accountId;
    std::int64_t expiresMs = 0;
};

struct StoredChild {
    std::string key;
    std::string value;  // JSON text
    std::int64_t version = 0;
};

struct ChildChange {
    std::string region;
    std::string node;
    std::string key;
    std::int64_t version = 0;
    std::optional<std::string> value;  // nullopt: the child was removed
    bool pushed = false;               // added by a push
};

using ChangeListener = std::function<void(const ChildChange&)>;
// Called when changes made by other instances may have been missed (the connection that hears of
// them was lost and is back); the receiver reads again what it keeps.
using ResyncListener = std::function<void()>;
// Called with the token hash of a session signed out through another instance sharing the
// storage (and through this one).
using SessionEndListener = std::function<void(const std::string& tokenHash)>;

// Computes a child's new JSON text from its current one (nullopt: absent). Returning nullopt
// removes the child. May throw to abandon the write.
using ChildUpdate = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

enum class InsertAccountResult { Inserted, EmailTaken, IdTaken };

// One request's writes on a storage that commits in groups: while it is open on the thread that
// made it, the writes of that thread return as soon as they are done in the storage's open
// transaction instead of after their durable commit. `Close` ends that on the thread and calls
// `done` once everything the request wrote, and every commit its reads could have seen, is
// durable: at once on the calling thread when nothing waits, otherwise on the storage's commit
// thread; with the error when a commit the request wrote into failed. Nothing may be answered
// before `done`, and `done` must not write to the storage (on the commit thread it would wait
// for itself).
class CommitWait {
public:
    virtual ~CommitWait() = default;
    using Done = std::function<void(std::exception_ptr error)>;
    virtual void Close(Done done) = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    virtual std::string BackendName() const = 0;
    // Throws StorageUnavailable when the storage cannot answer a trivial query.
    virtual void Ping() = 0;

    // Accounts and sessions.
    virtual InsertAccountResult InsertAccount(const AccountRecord& account) = 0;
    virtual std::optional<AccountRecord> AccountByEmailKey(const std::string& emailKey) = 0;
    virtual std::optional<AccountRecord> AccountById(const std::string& id) = 0;
    virtual bool UpdateDisplayName(const std::string& id, const std::string& displayName) = 0;
    virtual void InsertSession(const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> SessionByTokenHash(const std::string& tokenHash) = 0;
    virtual void DeleteSession(const std::string& tokenHash) = 0;
    virtual std::size_t DeleteExpiredSessions(std::int64_t nowMs) = 0;

    // Children of a region's node.
    virtual std::optional<StoredChild> GetChild(const std::string& region, const std::string& node,
                                                const std::string& key) = 0;
    // The children of these keys in the order of `keys` (keys without a child are left out), in
    // one read.
    virtual std::vector<StoredChild> GetChildren(const std::string& region, const std::string& node,
                                                 const std::vector<std::string>& keys) = 0;
    // Reads, changes and writes one child atomically; returns its new state.
    virtual std::optional<StoredChild> UpdateChild(const std::string& region,
                                                   const std::string& node, const std::string& key,
                                                   const ChildUpdate& update) = 0;
    // Adds a child under a new push key, greater than every key already under the node.
    virtual StoredChild PushChild(const std::string& region, const std::string& node,
                                  const std::string& value, std::uint64_t nowMs) = 0;
    // The last `limit` children by key, in ascending key order.
    virtual std::vector<StoredChild> LastChildrenByKey(const std::string& region,
                                                       const std::string& node,
                                                       std::size_t limit) = 0;
    // Children with a key greater than `afterKey`, ascending, at most `limit`.
    virtual std::vector<StoredChild> ChildrenAfterKey(const std::string& region,
                                                      const std::string& node,
                                                      const std::string& afterKey,
                                                      std::size_t limit) = 0;
    // The key just before the last `count` children (what reading them in pages starts after);
    // nullopt when the node has no more than `count` children.
    virtual std::optional<std::string> KeyBeforeLast(const std::string& region,
                                                     const std::string& node,
                                                     std::size_t count) = 0;
    // Every child of the node, in key order.
    virtual void ScanChildren(const std::string& region, const std::string& node,
                              const std::function<void(const StoredChild&)>& visit) = 0;

    // Receives every committed change (also those made by other service instances where the
    // backend is shared). Set once, before the first write.
    virtual void SetChangeListener(ChangeListener listener) = 0;
    // Backends that cannot miss a change never call it.
    virtual void SetResyncListener(ResyncListener) {}
    // Backends that no other instance shares never call it (the instance knows its sign-outs).
    virtual void SetSessionEndListener(SessionEndListener) {}

    // A storage that commits in groups lets a request run its writes on its own thread and be
    // answered once the group is durable (see CommitWait); the others return nullptr and their
    // writes return once committed.
    virtual std::unique_ptr<CommitWait> OpenCommitWait() { return nullptr; }
    // Waits until every write made so far is committed (or failed) and every CommitWait closed
    // so far has been called back.
    virtual void Settle() {}
};

// Puts `found` (children of some of `keys`, in any order) in the order of `keys`.
std::vector<StoredChild> InKeyListOrder(std::vector<StoredChild> found,
                                        const std::vector<std::string>& keys);

// Opens "sqlite:PATH" (the folder is created) with `connections` reader connections. PostgreSQL
// URLs are opened by OpenAnyStorage (StorageBackends.h), which links libpq.
std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections);

using StorageOpener =
    std::function<std::unique_ptr<Storage>(const std::string& url, int connections)>;

}  // namespace bulwark::service
