/*
 * Wraps a real storage so that a test can cut it off, slow its profile writes and measure its
 * reads while a service uses it. Data calls and Ping pass through Inner(), which throws while the
 * probe is down; the backend name and the listener setters go straight to the wrapped storage. The
 * probe's fields are atomics, so the test's thread can change or read them while service threads
 * are inside calls. The probe belongs to the test, and its counts carry on when the same opener is
 * used for another service.
 */
#include "tests/server/support/ProbeStorage.h"

#include <chrono>
#include <thread>

#include "server/core/StorageBackends.h"

namespace bulwark::service::test {
namespace {

class ProbeStorage final : public Storage {
public:
    ProbeStorage(std::unique_ptr<Storage> inner, StorageProbe& probe)
        : inner_(std::move(inner)), probe_(probe) {}

    // Uses inner_ directly, so the name can be had even while the storage is down.
    std::string BackendName() const override { return inner_->BackendName(); }
    void Ping() override { Inner().Ping(); }
    InsertAccountResult InsertAccount(const AccountRecord& a) override {
        return Inner().InsertAccount(a);
    }
    std::optional<AccountRecord> AccountByEmailKey(const std::string& k) override {
        return Inner().AccountByEmailKey(k);
    }
    std::optional<AccountRecord> AccountById(const std::string& id) override {
        return Inner().AccountById(id);
    }
    bool UpdateDisplayName(const std::string& id, const std::string& name) override {
        return Inner().UpdateDisplayName(id, name);
    }
    void InsertSession(const SessionRecord& s) override { Inner().InsertSession(s); }
    std::optional<SessionRecord> SessionByTokenHash(const std::string& h) override {
        return Inner().SessionByTokenHash(h);
    }
    void DeleteSession(const std::string& h) override { Inner().DeleteSession(h); }
    std::size_t DeleteExpiredSessions(std::int64_t now) override {
        return Inner().DeleteExpiredSessions(now);
    }
    std::optional<StoredChild> GetChild(const std::string& r, const std::string& n,
                                        const std::string& k) override {
        return Inner().GetChild(r, n, k);
    }
    std::vector<StoredChild> GetChildren(const std::string& r, const std::string& n,
                                         const std::vector<std::string>& keys) override {
        return Inner().GetChildren(r, n, keys);
    }
    std::optional<StoredChild> UpdateChild(const std::string& r, const std::string& n,
                                           const std::string& k, const ChildUpdate& u) override {
        // The wait blocks the calling thread and comes before the down check in Inner(), so a test
        // that sets down during the wait makes this write fail.
        if (int delay = probe_.writeDelayMs; delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return Inner().UpdateChild(r, n, k, u);
    }
    StoredChild PushChild(const std::string& r, const std::string& n, const std::string& v,
                          std::uint64_t now) override {
        return Inner().PushChild(r, n, v, now);
    }
    std::vector<StoredChild> LastChildrenByKey(const std::string& r, const std::string& n,
                                               std::size_t limit) override {
        // The read finishes before Noted runs, so a read that throws leaves largestRead as it was.
        return Noted(Inner().LastChildrenByKey(r, n, limit));
    }
    std::vector<StoredChild> ChildrenAfterKey(const std::string& r, const std::string& n,
                                              const std::string& after,
                                              std::size_t limit) override {
        return Noted(Inner().ChildrenAfterKey(r, n, after, limit));
    }
    std::optional<std::string> KeyBeforeLast(const std::string& r, const std::string& n,
                                             std::size_t count) override {
        return Inner().KeyBeforeLast(r, n, count);
    }
    void ScanChildren(const std::string& r, const std::string& n,
                      const std::function<void(const StoredChild&)>& visit) override {
        // Counted before the down check, so a scan that is refused counts too.
        ++probe_.scans;
        Inner().ScanChildren(r, n, visit);
    }
    void SetChangeListener(ChangeListener listener) override {
        // The wrapped storage gets the listener itself, so its notifications do not pass through
        // this class and down does not hold them back.
        inner_->SetChangeListener(std::move(listener));
    }
    void SetSessionEndListener(SessionEndListener listener) override {
        inner_->SetSessionEndListener(std::move(listener));
    }
    void SetResyncListener(ResyncListener listener) override {
        inner_->SetResyncListener(std::move(listener));
    }

private:
    std::vector<StoredChild> Noted(std::vector<StoredChild> children) {
        // Raises largestRead to this size without a lock. Say it is 20 and this read has 50: if
        // another thread stores 30 first, the exchange fails, seen becomes 30 and the loop tries
        // again; had that thread stored 60, the loop would end and leave 60.
        std::size_t seen = probe_.largestRead;
        while (children.size() > seen &&
               !probe_.largestRead.compare_exchange_weak(seen, children.size())) {
        }
        return children;
    }
    Storage& Inner() {
        // Checked once at the start of a call, so one already past this point runs on when down is
        // set.
        if (probe_.down) throw StorageUnavailable("the test took the storage away");
        return *inner_;
    }
    std::unique_ptr<Storage> inner_;
    StorageProbe& probe_;
};

}  // namespace

StorageOpener ProbedOpener(StorageProbe& probe) {
    // Captures the probe by reference, so copies of the opener and the storages they make share
    // one set of switches and counts. Opening does not look at down.
    return [&probe](const std::string& url, int connections) -> std::unique_ptr<Storage> {
        return std::make_unique<ProbeStorage>(OpenAnyStorage(url, connections), probe);
    };
}

}  // namespace bulwark::service::test
