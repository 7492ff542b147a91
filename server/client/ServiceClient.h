#pragma once
// The game's client of the online service. Requests run on one worker thread of the client's own;
// their completions wait in a queue and are called only from Poll(), which the game calls on its
// main loop: no callback ever runs on another thread.
//
// Paths are database paths below the root, such as "US/users/<id>" or "US/chatMessage".
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/core/Json.h"

namespace bulwark::service {

struct ClientStatus {
    bool ok = true;
    unsigned httpStatus = 0;  // 0: no answer (connection failed)
    std::string error;        // the service's error code, or "network"
    std::string detail;
    int retryAfterSeconds = 0;
    std::string Message() const;  // "error: detail"
};

struct AccountInfo {
    std::string accountId;
    std::string email;
    std::string displayName;
};

struct ChildEntry {
    std::string key;
    Json value;
};

struct ChildQueryOptions {
    std::string orderBy = "$key";  // "$key" or a member name
    std::size_t limitToLast = 0;   // 0: no limit given
};

struct RankingRow {
    std::size_t rank = 0;
    std::string accountId;
    std::string displayName;
    std::int64_t value = 0;
    bool myself = false;
    bool developer = false;
};

struct RankingInfo {
    std::vector<RankingRow> rows;  // at most eight
    std::optional<RankingRow> me;  // the signed-in player's own row
    bool meIncomplete = false;     // the own profile lacks its name or value beyond rank 8
};

struct ServiceConfig {
    std::string developerId;
    std::string storeLink;
};

class ServiceClient {
public:
    using Done = std::function<void(const ClientStatus&)>;
    using AccountDone = std::function<void(const ClientStatus&, const AccountInfo&)>;
    using SubscriptionId = std::uint64_t;

    // `baseUrl` is "http://host:port".
    explicit ServiceClient(const std::string& baseUrl);
    ~ServiceClient();
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    // Calls every completion that has arrived; returns how many were called.
    std::size_t Poll();

    // Accounts. A successful create or sign-in keeps the session for the calls that follow.
    void CreateAccount(const std::string& email, const std::string& credential, AccountDone done);
    void SignIn(const std::string& email, const std::string& credential, AccountDone done);
    void SetDisplayName(const std::string& displayName, AccountDone done);
    void SignOut(Done done = {});
    void FetchAccount(AccountDone done);
    bool SignedIn() const;
    const std::string& CurrentAccountId() const;
    const std::string& CurrentDisplayName() const;

    // Cloud database.
    void SetValue(const std::string& path, const Json& value, Done done);
    void SetRawJson(const std::string& path, const std::string& json, Done done);
    void Push(const std::string& path, const Json& value,
              std::function<void(const ClientStatus&, const std::string& key)> done);
    void PushRawJson(const std::string& path, const std::string& json,
                     std::function<void(const ClientStatus&, const std::string& key)> done);
    void GetValue(const std::string& path,
                  std::function<void(const ClientStatus&, const Json&)> done);
    void QueryChildren(
        const std::string& path, const ChildQueryOptions& options,
        std::function<void(const ClientStatus&, const std::vector<ChildEntry>&)> done);
    void LoadRanking(const std::string& region, const std::string& member,
                     std::function<void(const ClientStatus&, const RankingInfo&)> done);
    void FetchConfig(std::function<void(const ClientStatus&, const ServiceConfig&)> done);

    // Children added under `path`: first the last `limitToLast` children, then each new one,
    // in key order. A broken connection is opened again (after the reconnect delay) with
    // Last-Event-ID, so no child is missed or repeated. `onError` hears of refusals (which end the
    // subscription) and of connection failures (after which it retries).
    SubscriptionId SubscribeChildAdded(const std::string& path, std::size_t limitToLast,
                                       std::function<void(const ChildEntry&)> onChild,
                                       Done onError = {});
    void Unsubscribe(SubscriptionId id);
    void SetReconnectDelay(std::chrono::milliseconds delay);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bulwark::service
