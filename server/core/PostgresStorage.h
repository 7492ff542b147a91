/*
 * Declares a storage backend that keeps its data in PostgreSQL and shares it with other instances.
 * Request methods borrow a connection from the pool and block while none is free. Pushes to the
 * same node are gathered in a queue and written in batches by one of the waiting callers. Three
 * mutexes divide the shared state: one for the pool, one for the push queues and one for the
 * listeners. Change notifications start with the first call of SetChangeListener, so the other two
 * listeners stay silent until then.
 */
#pragma once
// PostgreSQL backend: a pool of connections for requests and one connection that LISTENs for the
// changes committed by every service instance sharing the database (NOTIFY is sent inside each
// write transaction, so notifications arrive in commit order).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/core/Storage.h"

namespace bulwark::service {

// Declared only, which keeps libpq's header out of this one. The destructor must therefore be
// defined in the .cpp, where the type is complete.
class PgConnection;

class PostgresStorage final : public Storage {
public:
    PostgresStorage(const std::string& url, int connections);
    ~PostgresStorage() override;

    std::string BackendName() const override { return "postgresql"; }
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
    void SetResyncListener(ResyncListener listener) override;
    void SetSessionEndListener(SessionEndListener listener) override;

private:
    class Lease;
    Lease Acquire();
    void Release(PgConnection* connection);
    // The return type is deduced from the body, so this can only be used below its definition in
    // the .cpp.
    template <class Work>
    auto Transaction(Work&& work);
    struct PushJob;
    // Writes a batch of pushes to one node in one transaction; the children in batch order.
    std::vector<StoredChild> PushBatch(const std::string& region, const std::string& node,
                                       const std::vector<PushJob*>& batch);

    // Kept for the listening connection, which is opened after construction and again after each
    // loss.
    std::string url_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<PgConnection>> connections_;
    // Points into connections_, which owns them. A leased connection is missing here until its
    // Lease ends; guarded by poolMutex_.
    std::vector<PgConnection*> free_;

    struct PushQueue {
        // Jobs belong to the callers blocked in PushChild, in order of arrival.
        std::vector<PushJob*> waiting;
        bool writing = false;  // a caller is writing batches of this node
    };
    std::mutex pushMutex_;
    std::unordered_map<std::string, PushQueue> pushQueues_;  // by "region/node"

    // Guards the three callbacks below, which are copied under it and called after it is released.
    std::mutex listenerMutex_;
    ChangeListener listener_;
    ResyncListener resync_;
    SessionEndListener sessionEnded_;
    // Set by the destructor and read by the listening thread, hence atomic.
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> losses_{0};  // pooled connections found lost, ever
    std::thread listenThread_;
};

}  // namespace bulwark::service
