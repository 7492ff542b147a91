/*
 * Stores accounts, sessions and versioned child values in PostgreSQL and tells listeners about
 * changes. A request leases a pooled connection, runs prepared statements on it and gives it back
 * when the lease ends. Writes of children go through one transaction helper, which sends the
 * collected changes as notifications inside the same transaction, so a rollback sends nothing. A
 * separate thread with its own connection receives those notifications, parses them and calls the
 * listeners. When that connection breaks, it is made again and the resync listener is called,
 * because notifications sent in the meantime are lost.
 */
#include "server/core/PostgresStorage.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/core/Json.h"
#include "server/core/Log.h"
#include "server/core/PushKey.h"

namespace bulwark::service {
namespace {

// Must stay lower case: LISTEN folds an unquoted name to lower case, while pg_notify takes its
// channel text exactly as given, so a capital letter would separate the two.
constexpr const char* kChannel = "bulwark_children";

// Runs at every start, hence IF NOT EXISTS throughout. The "C" collation compares keys byte by
// byte, whatever the database's locale, and paging and the search for the last key rely on that
// order. The one sequence serves the children of all nodes, so the versions within a node can have
// gaps.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts(
  id TEXT COLLATE "C" PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT COLLATE "C" NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  credential_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT COLLATE "C" PRIMARY KEY,
  account_id TEXT NOT NULL,
  expires_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_ms);
CREATE TABLE IF NOT EXISTS children(
  region TEXT COLLATE "C" NOT NULL,
  node TEXT COLLATE "C" NOT NULL,
  key TEXT COLLATE "C" NOT NULL,
  value TEXT NOT NULL,
  version BIGINT NOT NULL,
  PRIMARY KEY(region, node, key));
CREATE SEQUENCE IF NOT EXISTS child_versions;
)SQL";

// The notification sent with every committed change of a child.
std::string ChangePayload(const ChildChange& change) {
    Json head = {{"r", change.region},
                 {"n", change.node},
                 {"k", change.key},
                 {"v", change.version},
                 {"p", change.pushed}};
    // The value is JSON text already, so it is spliced in rather than parsed and dumped again: the
    // closing brace is cut off, "d" is appended and the brace is put back. A deletion of key "b"
    // gives {"r":"eu","n":"a","k":"b","v":7,"p":false,"d":null}.
    std::string text = head.dump();
    text.pop_back();
    text += ",\"d\":";
    text += change.value ? *change.value : std::string("null");
    text += '}';
    return text;
}

// NOTIFY payloads must stay under 8000 bytes.
constexpr std::size_t kPayloadBytes = 7000;

// Reads back what ChangePayload wrote. A missing member or one of the wrong type makes at() or
// get() throw, which becomes an empty result, so one bad item in an array does not cost the
// others.
std::optional<ChildChange> ParseChange(const Json& parsed) {
    if (!parsed.is_object()) return std::nullopt;
    try {
        ChildChange change;
        change.region = parsed.at("r").get<std::string>();
        change.node = parsed.at("n").get<std::string>();
        change.key = parsed.at("k").get<std::string>();
        change.version = parsed.at("v").get<std::int64_t>();
        change.pushed = parsed.at("p").get<bool>();
        const auto& data = parsed.at("d");
        // A null "d" leaves the value unset, which is how a deletion is told from a write.
        if (!data.is_null()) change.value = data.dump();
        return change;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

struct Notification {
    std::vector<ChildChange> changes;
    std::optional<std::string> endedSession;  // token hash of a session signed out
};

// One change (an object), several of one commit in commit order (an array of them), or a
// session signed out ({"s": token hash}, which instances of earlier builds pass over).
Notification ParsePayload(const char* payload) {
    // With exceptions turned off, text that is not JSON gives a discarded value. It is neither
    // array nor object, so it falls through all branches and the notification comes back empty.
    Json parsed = Json::parse(payload, nullptr, false);
    Notification notification;
    auto& changes = notification.changes;
    if (parsed.is_array()) {
        for (const auto& item : parsed)
            if (auto change = ParseChange(item)) changes.push_back(std::move(*change));
    } else if (auto session = parsed.is_object() ? parsed.find("s") : parsed.end();
               parsed.is_object() && session != parsed.end() && session->is_string()) {
        notification.endedSession = session->get<std::string>();
    } else if (auto change = ParseChange(parsed)) {
        changes.push_back(std::move(*change));
    }
    return notification;
}

// The changes of one commit packed into as few payloads as fit (usually one); a payload of one
// change is the change itself, as every instance has always read it.
std::vector<std::string> PackPayloads(const std::vector<ChildChange>& changes) {
    // The count starts at 2 for the brackets and adds one byte per change for its comma. Three
    // changes of 3000 bytes: the first brings it to 3003, the second to 6004, and the third would
    // make 9005, over 7000, so the first two leave as an array and the third follows as a plain
    // object.
    std::vector<std::string> payloads;
    std::vector<std::string> current;
    std::size_t bytes = 0;
    auto flush = [&] {
        if (current.size() == 1) {
            payloads.push_back(std::move(current.front()));
        } else if (!current.empty()) {
            std::string list = "[";
            for (std::size_t i = 0; i < current.size(); ++i)
                list.append(i > 0 ? "," : "").append(current[i]);
            payloads.push_back(list + "]");
        }
        current.clear();
        bytes = 2;
    };
    // Nothing is collected yet, so this call only sets the byte count to its starting value.
    flush();
    for (const auto& change : changes) {
        std::string one = ChangePayload(change);
        // The check for an empty list keeps a change that is over the limit by itself from
        // flushing nothing; it goes out alone and is not split.
        if (!current.empty() && bytes + one.size() + 1 > kPayloadBytes) flush();
        bytes += one.size() + 1;
        current.push_back(std::move(one));
    }
    flush();
    return payloads;
}

// A PostgreSQL text[] literal of `items`.
std::string TextArray(const std::vector<std::string>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

}  // namespace

// Result of one statement; cleared when it goes out of scope.
class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result) {}
    ~PgResult() { PQclear(result_); }
    // Leaves null in the moved-from object, whose destructor then does nothing, since PQclear
    // accepts null.
    PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column),
                           static_cast<std::size_t>(PQgetlength(result_, row, column)));
    }
    std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
    PGresult* Get() const { return result_; }
    // Rows touched by the statement. libpq gives an empty string for commands that have no such
    // count, which is read as 0.
    std::size_t Affected() const {
        const char* count = PQcmdTuples(result_);
        return count && *count ? static_cast<std::size_t>(std::stoull(count)) : 0;
    }

private:
    PGresult* result_;
};

// One libpq connection with its cache of prepared statements. It has no lock of its own, so one
// thread at a time may use it; the pool ensures that by handing it out through a Lease.
class PgConnection {
public:
    // `losses`, where given, counts connections of a pool found lost: one lost connection (the
    // server restarted) means the others are lost too, and each is made again before its next use
    // instead of failing one more request.
    explicit PgConnection(const std::string& url, std::atomic<std::uint64_t>* losses = nullptr)
        : losses_(losses), generation_(losses ? losses->load() : 0) {
        conn_ = PQconnectdb(url.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn_);
            // The destructor does not run when a constructor throws, so the handle is freed here,
            // after its error text has been copied.
            PQfinish(conn_);
            throw StorageUnavailable("cannot connect to PostgreSQL: " + message);
        }
        // Drops server notices, which libpq would otherwise print to standard error, such as those
        // for tables the schema finds already there.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PgConnection() { PQfinish(conn_); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* Raw() { return conn_; }

    // Reconnects a connection that broke, or that was made before another of its pool was
    // found lost; prepared statements are made again.
    void EnsureHealthy() {
        // Read before the reset, so that a loss counted while reconnecting still leaves this
        // connection behind and it is made again next time. With two connections at generation 0,
        // a failure on one raises the count to 1; the other still looks healthy, but 0 is below 1
        // and it reconnects too.
        std::uint64_t losses = losses_ ? losses_->load() : 0;
        if (PQstatus(conn_) == CONNECTION_OK && generation_ >= losses) return;
        PQreset(conn_);
        // Prepared statements belong to the server session that has just ended. Keeping the names
        // would make Run execute statements the new session does not know.
        prepared_.clear();
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StorageUnavailable(std::string("PostgreSQL connection lost: ") +
                                     PQerrorMessage(conn_));
        generation_ = losses;
    }

    // For SQL without parameters. Several statements in one string, as in the schema, run as a
    // single transaction and so take effect together or not at all.
    void Execute(const char* sql) {
        PgResult result(PQexec(conn_, sql));
        Check(result, sql);
    }

    // Runs a prepared statement with text parameters.
    PgResult Run(const char* sql, std::initializer_list<std::string_view> params) {
        // The cache is keyed by the address of the text, not its content. Callers must pass a
        // string literal or a static string; a temporary's address could be reused by different
        // SQL, which would then run the wrong statement.
        auto it = prepared_.find(sql);
        if (it == prepared_.end()) {
            // Names count up from s0. They can start over after a reconnect because the cache was
            // emptied along with the session.
            std::string name = std::to_string(prepared_.size());
            name.insert(name.begin(), 's');
            PgResult prepared(PQprepare(conn_, name.c_str(), sql, 0, nullptr));
            Check(prepared, sql);
            it = prepared_.emplace(sql, std::move(name)).first;
        }
        // libpq wants null-terminated strings, which a string_view does not promise. The copies
        // are complete before any pointer is taken, so the vector no longer moves them.
        std::vector<std::string> copies(params.begin(), params.end());
        std::vector<const char*> values;
        for (auto& copy : copies)
            values.push_back(copy.c_str());
        PgResult result(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0));
        Check(result, sql);
        return result;
    }

private:
    // Names the statement by its first words (never its parameters, which may hold secrets).
    // A statement that failed because the connection went is StorageUnavailable.
    void Check(const PgResult& result, const char* sql) const {
        // May be null when libpq could not produce a result. The status then reads as a fatal
        // error, no SQLSTATE is found, and the message is taken from the connection instead.
        PGresult* raw = result.Get();
        ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
        std::string message = "PostgreSQL (";
        message.append(state ? state : "?").append(") in \"");
        message.append(sql, std::min<std::size_t>(std::strlen(sql), 40)).append("...\": ");
        message.append(raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn_));
        if (PQstatus(conn_) != CONNECTION_OK || ConnectionLost(state)) {
            // Raising the count makes every pooled connection with an older generation reconnect
            // before its next use, this one included.
            if (losses_) ++*losses_;
            throw StorageUnavailable(message);
        }
        throw StorageError(message);
    }

    // A failure libpq made itself (no SQLSTATE: the server went, as a write to a closed socket
    // tells before the connection is marked bad), a connection exception (class 08) or the
    // server shutting down or starting (57P01 to 57P03).
    static bool ConnectionLost(const char* state) {
        if (!state || !*state) return true;
        std::string_view code(state);
        return code.substr(0, 2) == "08" || code == "57P01" || code == "57P02" || code == "57P03";
    }

    std::atomic<std::uint64_t>* losses_;
    std::uint64_t generation_;
    PGconn* conn_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
};

// Holds a pooled connection for one scope and returns it on every way out, exceptions included. It
// can be neither copied nor moved, so a connection is given back once.
class PostgresStorage::Lease {
public:
    Lease(PostgresStorage& owner, PgConnection* connection)
        : owner_(owner), connection_(connection) {}
    ~Lease() { owner_.Release(connection_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PgConnection* operator->() { return connection_; }
    PgConnection& operator*() { return *connection_; }

private:
    PostgresStorage& owner_;
    PgConnection* connection_;
};

PostgresStorage::PostgresStorage(const std::string& url, int connections) : url_(url) {
    // A count of zero or less still makes one connection, because Acquire would otherwise wait
    // forever.
    for (int i = 0; i < std::max(1, connections); ++i) {
        connections_.push_back(std::make_unique<PgConnection>(url, &losses_));
        free_.push_back(connections_.back().get());
    }
    auto& c = *connections_.front();
    // Instances starting together create the schema one at a time.
    c.Execute("SELECT pg_advisory_lock(7146001)");
    try {
        c.Execute(kSchema);
    } catch (...) {
        c.Execute("SELECT pg_advisory_unlock(7146001)");
        throw;
    }
    c.Execute("SELECT pg_advisory_unlock(7146001)");
}

PostgresStorage::~PostgresStorage() {
    // The listening thread uses members of this object, so it is joined before they are destroyed.
    // It looks at the flag between polls, which last at most 100 ms when nothing arrives.
    stopping_ = true;
    if (listenThread_.joinable()) listenThread_.join();
}

PostgresStorage::Lease PostgresStorage::Acquire() {
    // Blocks without a time limit until a connection is free. A thread that already holds a lease
    // should not ask for another: with a pool of one it would wait for itself.
    std::unique_lock lock(poolMutex_);
    poolFree_.wait(lock, [this] { return !free_.empty(); });
    auto* connection = free_.back();
    free_.pop_back();
    // Unlocked before the health check, since a reconnect can take long and would hold up everyone
    // who takes or returns a connection.
    lock.unlock();
    try {
        connection->EnsureHealthy();
    } catch (...) {
        // No Lease exists yet to do this. Without it each failed reconnect would shrink the pool
        // by one until Acquire blocked for good.
        Release(connection);
        throw;
    }
    return Lease(*this, connection);
}

void PostgresStorage::Release(PgConnection* connection) {
    {
        std::lock_guard lock(poolMutex_);
        free_.push_back(connection);
    }
    poolFree_.notify_one();
}

template <class Work>
auto PostgresStorage::Transaction(Work&& work) {
    // Runs `work` between BEGIN and COMMIT and returns its result. `work` adds to `changes` what
    // listeners should hear; an exception from it rolls everything back and reaches the caller.
    auto c = Acquire();
    std::vector<ChildChange> changes;
    c->Execute("BEGIN");
    try {
        auto result = work(*c, changes);
        // Queued before COMMIT, because PostgreSQL delivers notifications only when the
        // transaction commits and in commit order.
        for (const auto& payload : PackPayloads(changes))
            c->Run("SELECT pg_notify($1, $2)", {kChannel, payload});
        c->Execute("COMMIT");
        // This instance sees its own profile writes at once; pushes arrive through the
        // notification, in commit order, like those of other instances.
        ChangeListener listener;
        {
            std::lock_guard lock(listenerMutex_);
            listener = listener_;
        }
        if (listener)
            for (const auto& change : changes)
                if (!change.pushed) listener(change);
        return result;
    } catch (...) {
        // A dead connection has nothing to roll back, as the server drops the open transaction
        // itself. A failing ROLLBACK is swallowed so that the first error is the one rethrown.
        if (PQstatus(c->Raw()) == CONNECTION_OK) {
            try {
                c->Execute("ROLLBACK");
            } catch (const StorageError&) {
            }
        }
        throw;
    }
}

namespace {

constexpr const char* kAccountColumns =
    "SELECT id, email, email_key, display_name, credential_hash, created_ms FROM accounts ";

// Reads columns by position, so the order must match kAccountColumns. The result must have at
// least one row; callers check that first.
AccountRecord ReadAccount(const PgResult& r) {
    return AccountRecord{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2),
                         r.Text(0, 3), r.Text(0, 4), r.Int(0, 5)};
}

}  // namespace

InsertAccountResult PostgresStorage::InsertAccount(const AccountRecord& a) {
    auto c = Acquire();
    auto inserted = c->Run(
        "INSERT INTO accounts(id, email, email_key, display_name, credential_hash, created_ms) "
        "VALUES($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
        {a.id, a.email, a.emailKey, a.displayName, a.credentialHash, std::to_string(a.createdMs)});
    // DO NOTHING covers a clash on either id or email_key without telling which. The second query
    // finds out, and reports the email when both are taken.
    if (inserted.Affected() == 1) return InsertAccountResult::Inserted;
    auto taken = c->Run("SELECT 1 FROM accounts WHERE email_key = $1", {a.emailKey});
    return taken.Rows() > 0 ? InsertAccountResult::EmailTaken : InsertAccountResult::IdTaken;
}

void PostgresStorage::Ping() {
    auto c = Acquire();
    c->Run("SELECT 1", {});
}

std::optional<AccountRecord> PostgresStorage::AccountByEmailKey(const std::string& emailKey) {
    // Static so that its address stays the same between calls, which the cache in Run depends on.
    static const std::string sql = std::string(kAccountColumns) + "WHERE email_key = $1";
    auto c = Acquire();
    auto r = c->Run(sql.c_str(), {emailKey});
    if (r.Rows() == 0) return std::nullopt;
    return ReadAccount(r);
}

std::optional<AccountRecord> PostgresStorage::AccountById(const std::string& id) {
    static const std::string sql = std::string(kAccountColumns) + "WHERE id = $1";
    auto c = Acquire();
    auto r = c->Run(sql.c_str(), {id});
    if (r.Rows() == 0) return std::nullopt;
    return ReadAccount(r);
}

bool PostgresStorage::UpdateDisplayName(const std::string& id, const std::string& displayName) {
    auto c = Acquire();
    // PostgreSQL counts matched rows, so setting the name an account already has still returns
    // true; false means that the id does not exist.
    return c->Run("UPDATE accounts SET display_name = $2 WHERE id = $1", {id, displayName})
               .Affected() > 0;
}

void PostgresStorage::InsertSession(const SessionRecord& s) {
    auto c = Acquire();
    c->Run("INSERT INTO sessions(token_hash, account_id, expires_ms) VALUES($1, $2, $3)",
           {s.tokenHash, s.accountId, std::to_string(s.expiresMs)});
}

// Does not look at the expiry: an expired session is returned until DeleteExpiredSessions removes
// it, so the caller has to compare expiresMs.
std::optional<SessionRecord> PostgresStorage::SessionByTokenHash(const std::string& tokenHash) {
    auto c = Acquire();
    auto r = c->Run("SELECT token_hash, account_id, expires_ms FROM sessions WHERE token_hash = $1",
                    {tokenHash});
    if (r.Rows() == 0) return std::nullopt;
    return SessionRecord{r.Text(0, 0), r.Text(0, 1), r.Int(0, 2)};
}

void PostgresStorage::DeleteSession(const std::string& tokenHash) {
    auto c = Acquire();
    // Every instance hears of it, to end the streams opened with the session.
    c->Run(
        "WITH gone AS (DELETE FROM sessions WHERE token_hash = $1 RETURNING token_hash) "
        "SELECT pg_notify($2, $3) FROM gone",
        {tokenHash, kChannel, Json{{"s", tokenHash}}.dump()});
}

std::size_t PostgresStorage::DeleteExpiredSessions(std::int64_t nowMs) {
    auto c = Acquire();
    // A session that expires exactly at nowMs is removed too. Unlike DeleteSession, this sends no
    // notification.
    return c->Run("DELETE FROM sessions WHERE expires_ms <= $1", {std::to_string(nowMs)})
        .Affected();
}

std::optional<StoredChild> PostgresStorage::GetChild(const std::string& region,
                                                     const std::string& node,
                                                     const std::string& key) {
    auto c = Acquire();
    auto r =
        c->Run("SELECT value, version FROM children WHERE region = $1 AND node = $2 AND key = $3",
               {region, node, key});
    if (r.Rows() == 0) return std::nullopt;
    return StoredChild{key, r.Text(0, 0), r.Int(0, 1)};
}

std::vector<StoredChild> PostgresStorage::GetChildren(const std::string& region,
                                                      const std::string& node,
                                                      const std::vector<std::string>& keys) {
    auto c = Acquire();
    // The keys travel as one array parameter, so the SQL text stays the same for any number of
    // them and is prepared once. Rows arrive in no set order and lack keys that do not exist,
    // hence the InKeyListOrder step.
    auto r = c->Run(
        "SELECT key, value, version FROM children WHERE region = $1 AND node = $2 AND "
        "key = ANY($3::text[])",
        {region, node, TextArray(keys)});
    std::vector<StoredChild> found;
    for (int i = 0; i < r.Rows(); ++i)
        found.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
    return InKeyListOrder(std::move(found), keys);
}

std::optional<StoredChild> PostgresStorage::UpdateChild(const std::string& region,
                                                        const std::string& node,
                                                        const std::string& key,
                                                        const ChildUpdate& update) {
    return Transaction([&](PgConnection& c,
                           std::vector<ChildChange>& changes) -> std::optional<StoredChild> {
        // Serialises writers of this child, also while it does not exist yet.
        c.Run("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))",
              {region + "/" + node + "/" + key});
        auto r = c.Run("SELECT value FROM children WHERE region = $1 AND node = $2 AND key = $3",
                       {region, node, key});
        std::optional<std::string> current;
        if (r.Rows() > 0) current = r.Text(0, 0);
        // Runs while the lock and the connection are held, so it should be quick and should not
        // call back into this storage.
        std::optional<std::string> next = update(current);
        // Deleting what does not exist takes no version and notifies nobody.
        if (!next && !current) return std::nullopt;
        std::int64_t version = c.Run("SELECT nextval('child_versions')", {}).Int(0, 0);
        // A deletion gets a version of its own as well, so listeners can order it against writes.
        // The final false marks this as no push, which makes Transaction call the local listener
        // directly.
        changes.push_back({region, node, key, version, next, false});
        if (!next) {
            c.Run("DELETE FROM children WHERE region = $1 AND node = $2 AND key = $3",
                  {region, node, key});
            return std::nullopt;
        }
        c.Run(
            "INSERT INTO children(region, node, key, value, version) VALUES($1, $2, $3, $4, $5) "
            "ON CONFLICT(region, node, key) DO UPDATE SET value = excluded.value, "
            "version = excluded.version",
            {region, node, key, *next, std::to_string(version)});
        return StoredChild{key, *next, version};
    });
}

// One caller's push. It lives on that caller's stack while the queue holds a pointer to it; the
// caller stays in PushChild until `done` is answered.
struct PostgresStorage::PushJob {
    std::string value;
    std::uint64_t nowMs = 0;
    std::promise<StoredChild> done;
};

// Pushes to one node wait for each other anyway (the node's lock keeps keys in commit order):
// those that wait together are written in one transaction with one notification, by whichever
// caller found no batch running; the others wait for their answer.
StoredChild PostgresStorage::PushChild(const std::string& region, const std::string& node,
                                       const std::string& value, std::uint64_t nowMs) {
    PushJob job;
    job.value = value;
    job.nowMs = nowMs;
    auto answer = job.done.get_future();
    std::string name = region + "/" + node;
    bool lead = false;
    {
        std::lock_guard lock(pushMutex_);
        auto& queue = pushQueues_[name];
        queue.waiting.push_back(&job);
        // The first caller to find no writer becomes the leader. If A leads and B and C arrive
        // while A is being written, the next round takes B and C together.
        if (!queue.writing) {
            queue.writing = true;
            lead = true;
        }
    }
    while (lead) {
        std::vector<PushJob*> batch;
        {
            std::lock_guard lock(pushMutex_);
            auto& queue = pushQueues_[name];
            // Checked and cleared under one lock: a later push either is already in the queue and
            // gets written here, or finds `writing` false and leads itself. Otherwise a push could
            // wait with nobody to write it.
            if (queue.waiting.empty()) {
                queue.writing = false;
                break;
            }
            constexpr std::size_t kMaxBatch = 256;
            // Caps the size of one transaction: with 300 waiting, the first round writes 256 and
            // the next 44. The leader goes on until the queue is empty, so it may return some time
            // after its own push was stored.
            std::size_t take = std::min(queue.waiting.size(), kMaxBatch);
            batch.assign(queue.waiting.begin(),
                         queue.waiting.begin() + static_cast<std::ptrdiff_t>(take));
            queue.waiting.erase(queue.waiting.begin(),
                                queue.waiting.begin() + static_cast<std::ptrdiff_t>(take));
        }
        try {
            auto stored = PushBatch(region, node, batch);
            for (std::size_t i = 0; i < batch.size(); ++i)
                batch[i]->done.set_value(std::move(stored[i]));
        } catch (...) {
            // The batch is one transaction, so all of its callers get the same error. The loop
            // then goes on with whatever is still waiting.
            for (auto* waiting : batch)
                waiting->done.set_exception(std::current_exception());
        }
    }
    return answer.get();
}

std::vector<StoredChild> PostgresStorage::PushBatch(const std::string& region,
                                                    const std::string& node,
                                                    const std::vector<PushJob*>& batch) {
    return Transaction([&](PgConnection& c, std::vector<ChildChange>& changes) {
        // One pusher per node at a time: keys are then made, committed and notified in order.
        c.Run("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))",
              {"push/" + region + "/" + node});
        auto r = c.Run(
            "SELECT key FROM children WHERE region = $1 AND node = $2 ORDER BY key DESC LIMIT 1",
            {region, node});
        std::string last = r.Rows() > 0 ? r.Text(0, 0) : std::string();
        // A last key that is not a push key cannot be continued from, so generation starts without
        // a predecessor.
        if (!IsPushKey(last)) last.clear();
        // Fetches one version per push in a single round trip instead of one query each.
        auto versions = c.Run("SELECT nextval('child_versions') FROM generate_series(1, $1)",
                              {std::to_string(batch.size())});
        std::vector<std::string> keys, values, versionTexts;
        std::vector<StoredChild> stored;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Each key is made from the one before it, so pushes of a batch that share the same
            // nowMs still follow each other.
            last = NextPushKey(last, batch[i]->nowMs);
            std::int64_t version = versions.Int(static_cast<int>(i), 0);
            keys.push_back(last);
            values.push_back(batch[i]->value);
            versionTexts.push_back(std::to_string(version));
            stored.push_back({last, batch[i]->value, version});
            changes.push_back({region, node, last, version, batch[i]->value, true});
        }
        c.Run(
            "INSERT INTO children(region, node, key, value, version) "
            "SELECT $1, $2, k, v, n FROM unnest($3::text[], $4::text[], $5::bigint[]) AS t(k, v, "
            "n)",
            {region, node, TextArray(keys), TextArray(values), TextArray(versionTexts)});
        return stored;
    });
}

std::vector<StoredChild> PostgresStorage::LastChildrenByKey(const std::string& region,
                                                            const std::string& node,
                                                            std::size_t limit) {
    auto c = Acquire();
    // The inner query takes the greatest keys and the outer one puts them back in ascending order.
    // For keys a to e and a limit of 2 it picks e and d and returns d, e.
    auto r = c->Run(
        "SELECT key, value, version FROM (SELECT key, value, version FROM children "
        "WHERE region = $1 AND node = $2 ORDER BY key DESC LIMIT $3) AS last ORDER BY key",
        {region, node, std::to_string(limit)});
    std::vector<StoredChild> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
    return out;
}

std::vector<StoredChild> PostgresStorage::ChildrenAfterKey(const std::string& region,
                                                           const std::string& node,
                                                           const std::string& afterKey,
                                                           std::size_t limit) {
    auto c = Acquire();
    // Strictly greater, so the last key of one page can be passed in for the next without
    // repeating it. An empty afterKey starts at the beginning.
    auto r = c->Run(
        "SELECT key, value, version FROM children WHERE region = $1 AND node = $2 AND key > $3 "
        "ORDER BY key LIMIT $4",
        {region, node, afterKey, std::to_string(limit)});
    std::vector<StoredChild> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
    return out;
}

std::optional<std::string> PostgresStorage::KeyBeforeLast(const std::string& region,
                                                          const std::string& node,
                                                          std::size_t count) {
    auto c = Acquire();
    // Skips the `count` greatest keys and returns the next one. For keys a to e and a count of 2
    // that is c, and ChildrenAfterKey from c gives d and e. With `count` or fewer children there
    // is no such key.
    auto r = c->Run(
        "SELECT key FROM children WHERE region = $1 AND node = $2 ORDER BY key DESC "
        "LIMIT 1 OFFSET $3",
        {region, node, std::to_string(count)});
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
}

void PostgresStorage::ScanChildren(const std::string& region, const std::string& node,
                                   const std::function<void(const StoredChild&)>& visit) {
    // Pages by key so that a large node is never held in memory at once.
    std::string after;
    constexpr std::size_t kPage = 5000;
    for (;;) {
        // Each page is a query of its own, so changes made during the scan may show up in later
        // pages. The lease has ended by the time `visit` runs, so `visit` may use the storage.
        auto page = ChildrenAfterKey(region, node, after, kPage);
        for (const auto& child : page)
            visit(child);
        // A short page is the last one: 12000 children come as 5000, 5000 and 2000. Exactly 5000
        // cost one more query, which returns nothing.
        if (page.size() < kPage) return;
        after = page.back().key;
    }
}

void PostgresStorage::SetSessionEndListener(SessionEndListener listener) {
    std::lock_guard lock(listenerMutex_);
    sessionEnded_ = std::move(listener);
}

void PostgresStorage::SetResyncListener(ResyncListener listener) {
    std::lock_guard lock(listenerMutex_);
    resync_ = std::move(listener);
}

void PostgresStorage::SetChangeListener(ChangeListener listener) {
    {
        std::lock_guard lock(listenerMutex_);
        listener_ = std::move(listener);
    }
    // Only the first call starts the thread; later ones just replace the listener. The first
    // connection is made on the caller's thread, so a failure there is thrown to the caller.
    if (!listenThread_.joinable()) {
        // Listen before returning, so that no change committed afterwards is missed.
        auto connection = std::make_shared<PgConnection>(url_);
        connection->Execute((std::string("LISTEN ") + kChannel).c_str());
        listenThread_ = std::thread([this, connection]() mutable {
            std::shared_ptr<PgConnection> current = std::move(connection);
            while (!stopping_) {
                try {
                    if (!current) {
                        current = std::make_shared<PgConnection>(url_);
                        // Listening starts before the resync, so a change committed in between is
                        // notified, and the resync accounts for those missed earlier. In the
                        // opposite order such a change would be lost.
                        current->Execute((std::string("LISTEN ") + kChannel).c_str());
                        Log(LogLevel::Warning, "change notifications reconnected");
                        ResyncListener resync;
                        {
                            std::lock_guard lock(listenerMutex_);
                            resync = resync_;
                        }
                        if (resync) resync();
                    }
                    pollfd fd{PQsocket(current->Raw()), POLLIN, 0};
                    // The timeout lets the loop look at stopping_ even when nothing arrives. A
                    // negative result, such as an interrupted call, just starts another round.
                    if (::poll(&fd, 1, 100) < 0) continue;
                    if (!PQconsumeInput(current->Raw()))
                        throw StorageError(PQerrorMessage(current->Raw()));
                    while (PGnotify* notify = PQnotifies(current->Raw())) {
                        auto notification = ParsePayload(notify->extra);
                        PQfreemem(notify);
                        ChangeListener target;
                        SessionEndListener ended;
                        {
                            // Copied under the lock and called outside it, so a listener may
                            // itself set listeners, and a slow one does not block those who do.
                            std::lock_guard lock(listenerMutex_);
                            target = listener_;
                            ended = sessionEnded_;
                        }
                        if (target)
                            for (const auto& change : notification.changes)
                                target(change);
                        if (ended && notification.endedSession) ended(*notification.endedSession);
                    }
                } catch (const std::exception& error) {
                    Log(LogLevel::Warning,
                        std::string("change notifications interrupted: ") + error.what());
                    current.reset();
                    // Keeps the loop from spinning while the server is away; each failed attempt
                    // to reconnect comes back here.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            }
        });
    }
}

}  // namespace bulwark::service
