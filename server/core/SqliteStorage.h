#pragma once
// SQLite backend: one file in WAL mode with synchronous commits. One writer connection (writes
// are serialised in this process) and a pool of reader connections that read concurrently.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/core/Storage.h"

struct sqlite3;

namespace bulwark::service {

class SqliteConnection;

class SqliteStorage final : public Storage {
public:
    SqliteStorage(const std::string& path, int readers);
    ~SqliteStorage() override;

    std::string BackendName() const override { return "sqlite"; }
    void Ping() override;
    InsertAccountResult InsertAccount(const AccountRecord& account) override;
    std::optional<AccountRecord> AccountByEmailKey(const std::string& emailKey) override;
    std::optional<AccountRecord> AccountById(const std::string& id) override;
    bool UpdateDisplayName(const std::string& id, const std::string& displayName) override;
    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> SessionByTokenHash(const std::string& tokenHash) override;
    void DeleteSession(const std::string& tokenHash) override;
    std::size_t DeleteExpiredSessions(std::int64_t nowMs) override;
    std::optional<StoredChild> GetChild(const std::string& region, const std::string& node,
                                        const std::string& key) override;
    std::vector<StoredChild> GetChildren(const std::string& region, const std::string& node,
                                         const std::vector<std::string>& keys) override;
    std::optional<StoredChild> UpdateChild(const std::string& region, const std::string& node,
                                           const std::string& key,
                                           const ChildUpdate& update) override;
    StoredChild PushChild(const std::string& region, const std::string& node,
                          const std::string& value, std::uint64_t nowMs) override;
    std::vector<StoredChild> LastChildrenByKey(const std::string& region, const std::string& node,
                                               std::size_t limit) override;
    std::vector<StoredChild> ChildrenAfterKey(const std::string& region, const std::string& node,
                                              const std::string& afterKey,
                                              std::size_t limit) override;
    std::optional<std::string> KeyBeforeLast(const std::string& region, const std::string& node,
                                             std::size_t count) override;
    void ScanChildren(const std::string& region, const std::string& node,
                      const std::function<void(const StoredChild&)>& visit) override;
    void SetChangeListener(ChangeListener listener) override;

private:
    class ReaderLease;
    ReaderLease AcquireReader();
    void ReleaseReader(SqliteConnection* connection);
    // Runs `work` in a write transaction and waits for its commit; the changes it records go to
    // the listener after the commit, in commit order.
    template <class Work>
    auto Write(Work&& work);

    // Writes from many threads are committed together (group commit): the writer thread runs
    // every waiting write in one transaction, each under a savepoint of its own, so that a write
    // that fails is undone alone, and answers them all after the one durable commit.
    struct WriteJob;
    void WriterLoop();

    // An exclusive lock on PATH.lock held for the storage's life: a second process on the same
    // file would keep rankings and push keys of its own and disagree with the first.
    class ProcessLock {
    public:
        explicit ProcessLock(const std::string& databasePath);
        ~ProcessLock();
        ProcessLock(const ProcessLock&) = delete;
        ProcessLock& operator=(const ProcessLock&) = delete;

    private:
        int fd_ = -1;
    };
    std::unique_ptr<ProcessLock> lock_;  // released after every connection has closed

    std::unique_ptr<SqliteConnection> writer_;  // used by the writer thread only (after start)
    std::int64_t lastVersion_ = 0;
    std::mutex listenerMutex_;
    ChangeListener listener_;
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<WriteJob*> queue_;
    bool stopping_ = false;
    std::thread writerThread_;

    std::mutex readerMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::vector<SqliteConnection*> freeReaders_;
};

}  // namespace bulwark::service
