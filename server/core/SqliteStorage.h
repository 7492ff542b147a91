#pragma once
// SQLite backend: one file in WAL mode, every write durable before it is answered. One writer
// connection (writes are serialised in this process, committed in groups) and a pool of reader
// connections that read concurrently.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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
    std::unique_ptr<CommitWait> OpenCommitWait() override;
    void Settle() override;

private:
    class ReaderLease;
    ReaderLease AcquireReader();
    void ReleaseReader(SqliteConnection* connection);

    // Group commit. A write runs at once on the caller's thread, under a savepoint of its own in
    // the open transaction (a write that fails is undone alone). The commit thread commits the
    // open transaction without waiting for the disk, then flushes the write-ahead log
    // (`fdatasync`) while the next writes already go into a new transaction, and only then
    // reports the changes to the listener and calls back those waiting for that group; a caller
    // outside a CommitWait waits for it.
    struct Batch;
    struct Waiter;
    class RequestWait;
    template <class Work>
    auto Write(Work&& work);
    // Two commit threads, so that one group can be flushed while the one before it still is:
    // this disk flushes two at once in about the time of one.
    static constexpr int kCommitThreads = 2;
    void CommitLoop(int& logFd);
    // Reports the groups whose flush is done to the listener and their waiters, in order.
    void FinishDurableGroups(std::unique_lock<std::mutex>& lock);
    // Each commit thread flushes through a descriptor of its own, so that a failed flush is
    // reported to each of them.
    void FlushLog(int& fd);
    // Copies the log into the database file in the background once it has grown past
    // kCheckpointFrames; past kMaxLogFrames the commit thread does it between two groups.
    static constexpr int kCheckpointFrames = 1000;  // SQLite's own automatic checkpoint size
    static constexpr int kMaxLogFrames = 20000;
    void CheckpointLoop();
    void Checkpoint();  // with checkpointMutex_ held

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

    std::string path_;
    std::unique_ptr<SqliteConnection> writer_;        // with mutex_ held
    std::unique_ptr<SqliteConnection> checkpointer_;  // with checkpointMutex_ held
    std::int64_t lastVersion_ = 0;                    // with mutex_ held
    std::mutex listenerMutex_;
    ChangeListener listener_;

    std::mutex mutex_;
    std::condition_variable commitWanted_;  // the commit thread waits for a group
    std::condition_variable settled_;
    std::unique_ptr<Batch> open_;                   // the open transaction, or none
    std::deque<std::unique_ptr<Batch>> lost_;       // groups whose transaction SQLite rolled back
    std::deque<std::unique_ptr<Batch>> committed_;  // committed (or failed), not yet done
    std::uint64_t flushedBatch_ = 0;                // every group up to this one has been flushed
    bool finishing_ = false;                        // a commit thread is reporting durable groups
    std::uint64_t nextBatch_ = 1;
    std::uint64_t doneBatch_ = 0;  // every group up to this one is committed or failed
    bool stopping_ = false;
    int logFds_[kCommitThreads] = {-1, -1};  // the write-ahead log, one for each commit thread
    std::vector<int> staleLogFds_;
    std::atomic<int> logFrames_{0};  // frames in the log after the last commit
    std::vector<std::thread> commitThreads_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointReady_;
    bool checkpointWanted_ = false;
    bool checkpointsEnd_ = false;
    std::thread checkpointThread_;

    std::mutex readerMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::vector<SqliteConnection*> freeReaders_;
};

}  // namespace bulwark::service
