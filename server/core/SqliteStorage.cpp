/*
 * Stores accounts, sessions and child values in one SQLite file, with a pool of connections for
 * reads and a single connection for writes. Write runs each job in a savepoint of the group
 * transaction open at that moment; a commit thread commits the group and flushes the log, and then
 * the listener and the waiting callers are told. Groups move from open_ or lost_ to committed_ and
 * are finished in the order of their numbers, all under mutex_. Another thread copies the log into
 * the database file. checkpointMutex_ and a waiter's mutex may be taken while mutex_ is held,
 * never the reverse.
 */
#include "server/core/SqliteStorage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/core/Json.h"
#include "server/core/Log.h"
#include "server/core/PushKey.h"

namespace bulwark::service {

// One SQLite connection with its prepared statements, used by one thread at a time.
class SqliteConnection {
public:
    // Only the writer may create the file. SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of
    // the connection, so callers must keep it to one thread at a time: the writer by mutex_, the
    // checkpointer by checkpointMutex_, a reader by its lease.
    SqliteConnection(const std::string& path, bool writer) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (writer ? SQLITE_OPEN_CREATE : 0);
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed here, because the destructor does not run when the constructor throws.
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StorageError("cannot open SQLite database " + path + ": " + message);
        }
        // A connection that meets a lock retries for up to 10 seconds before it reports
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_extended_result_codes(db_, 1);
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    ~SqliteConnection() {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StorageError("SQLite: " + message);
        }
    }

    // A cached statement, reset when the Statement goes out of scope.
    class Statement {
    public:
        Statement(SqliteConnection& owner, sqlite3_stmt* statement)
            : owner_(owner), statement_(statement) {}
        // The reset ends the read a SELECT may have left unfinished, which would otherwise keep
        // its snapshot open and hold back checkpoints. Clearing the bindings keeps the next user
        // of the cached statement from inheriting old values.
        ~Statement() {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Parameters count from 1, while the columns of Text and Int count from 0.
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
        Statement& Bind(int index, std::string_view text) {
            Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                    SQLITE_TRANSIENT));
            return *this;
        }
        Statement& Bind(int index, std::int64_t value) {
            Check(sqlite3_bind_int64(statement_, index, value));
            return *this;
        }
        // True while a row is available.
        bool Step() {
            int rc = sqlite3_step(statement_);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(owner_.db_));
        }
        // Steps once, returning the result code instead of throwing on constraint errors.
        int StepCode() {
            int rc = sqlite3_step(statement_);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE || (rc & 0xFF) == SQLITE_CONSTRAINT)
                return rc;
            throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(owner_.db_));
        }
        // A NULL column becomes an empty string. The length is asked for after the text, so it is
        // that of the UTF-8 form, and zero bytes inside the text are kept.
        std::string Text(int column) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            return text ? std::string(text, static_cast<std::size_t>(
                                                sqlite3_column_bytes(statement_, column)))
                        : std::string();
        }
        std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }

    private:
        void Check(int rc) {
            if (rc != SQLITE_OK)
                throw StorageError(std::string("SQLite bind: ") + sqlite3_errmsg(owner_.db_));
        }
        SqliteConnection& owner_;
        sqlite3_stmt* statement_;
    };

    // The cache compares the address of the SQL text, not its characters, so `sql` must be a
    // literal or a string that outlives the connection; a temporary's address could come back with
    // other SQL. Two live Statements of the same text would share one sqlite3_stmt and disturb
    // each other, so a statement's scope has to end before it is prepared again.
    Statement Prepare(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                SQLITE_OK)
                throw StorageError(std::string("SQLite prepare: ") + sqlite3_errmsg(db_));
            it = statements_.emplace(sql, statement).first;
        }
        return Statement(*this, it->second);
    }

    // Runs a statement without parameters or rows through the statement cache.
    void Run(const char* sql) { Prepare(sql).Step(); }

    int Changes() const { return sqlite3_changes(db_); }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// Run at each start, hence IF NOT EXISTS throughout. Without a rowid, the children table itself is
// ordered by region, node and key, so reading the first or last keys of a node needs neither a
// sort nor a further index.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts(
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  credential_hash TEXT NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  expires_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_ms);
CREATE TABLE IF NOT EXISTS children(
  region TEXT NOT NULL,
  node TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  version INTEGER NOT NULL,
  PRIMARY KEY(region, node, key)) WITHOUT ROWID;
)SQL";

// The column numbers follow the order in kAccountColumns; the two must change together.
AccountRecord ReadAccount(SqliteConnection::Statement& s) {
    AccountRecord a;
    a.id = s.Text(0);
    a.email = s.Text(1);
    a.emailKey = s.Text(2);
    a.displayName = s.Text(3);
    a.credentialHash = s.Text(4);
    a.createdMs = s.Int(5);
    return a;
}

constexpr const char* kAccountColumns =
    "SELECT id, email, email_key, display_name, credential_hash, created_ms FROM accounts ";

}  // namespace

// Holds one connection of the reader pool and gives it back when it goes out of scope. Methods
// declare the lease before their Statement, so the statement is reset first and no other thread
// can get the connection while it is still in use.
class SqliteStorage::ReaderLease {
public:
    ReaderLease(SqliteStorage& owner, SqliteConnection* connection)
        : owner_(owner), connection_(connection) {}
    ~ReaderLease() { owner_.ReleaseReader(connection_); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    SqliteConnection* operator->() { return connection_; }

private:
    SqliteStorage& owner_;
    SqliteConnection* connection_;
};

// Takes an exclusive flock on a file beside the database and fails at once when another process
// holds it. The lock goes with the descriptor, so it also ends when the process dies, and the
// leftover file does no harm. O_CLOEXEC keeps a program started from here from inheriting the
// descriptor and with it the lock.
SqliteStorage::ProcessLock::ProcessLock(const std::string& databasePath) {
    std::string path = databasePath + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw StorageError("cannot open the lock file " + path + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        int error = errno;
        ::close(fd_);
        if (error == EWOULDBLOCK)
            throw StorageError("another bulwark-server has the database " + databasePath +
                               " open (it holds " + path + "); one process per SQLite file");
        throw StorageError("cannot lock " + path + ": " + std::strerror(error));
    }
}

SqliteStorage::ProcessLock::~ProcessLock() {
    ::close(fd_);  // releases the lock
}

// The order matters: the folder must exist before the lock file, the lock is held before the
// database is touched, and the writer creates the file and tables before connections without the
// create flag open it. The threads come last, when everything they use is in place.
SqliteStorage::SqliteStorage(const std::string& path, int readers) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw StorageError("cannot create folder " + parent.string() + ": " + ec.message());
    }
    lock_ = std::make_unique<ProcessLock>(path);
    // Made owner-only before SQLite opens it: the journal files take the same mode.
    int created = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (created < 0)
        throw StorageError("cannot create the database " + path + ": " + std::strerror(errno));
    ::close(created);
    path_ = path;
    writer_ = std::make_unique<SqliteConnection>(path, true);
    writer_->Execute("PRAGMA journal_mode=WAL");
    // A commit only writes the log; the commit thread flushes it (FlushLog) before anyone hears
    // of the commit. Checkpoints run on a thread of their own (CheckpointLoop).
    writer_->Execute("PRAGMA synchronous=NORMAL");
    writer_->Execute(kSchema);
    {
        // Versions continue from the highest one stored; COALESCE turns the NULL of an empty table
        // into 0.
        auto s = writer_->Prepare("SELECT COALESCE(MAX(version), 0) FROM children");
        if (s.Step()) lastVersion_ = s.Int(0);
    }
    // Notes the length of the log after each commit. Registering a hook also replaces SQLite's
    // automatic checkpoint, which is built on the same hook, so the log is copied back only by
    // Checkpoint and by the closing of the last connection.
    sqlite3_wal_hook(
        writer_->Handle(),
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<SqliteStorage*>(self)->logFrames_ = frames;
            return SQLITE_OK;
        },
        this);
    checkpointer_ = std::make_unique<SqliteConnection>(path, false);
    checkpointer_->Execute("PRAGMA synchronous=FULL");
    // At least one reader, or AcquireReader would wait forever.
    for (int i = 0; i < std::max(1, readers); ++i) {
        readers_.push_back(std::make_unique<SqliteConnection>(path, false));
        freeReaders_.push_back(readers_.back().get());
    }
    // Each commit thread has its own descriptor and refers to the element in logFds_ itself, so
    // the elements must stay in place while the threads run.
    for (int& fd : logFds_) {
        FlushLog(fd);  // opens the log (a descriptor each), makes its directory entry durable
        commitThreads_.emplace_back([this, &fd] { CommitLoop(fd); });
    }
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

// Commit threads leave only when no group is open or lost, so they are joined while the writer and
// the checkpoint thread still exist. The connections close after all threads have ended, and the
// log descriptors last.
SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    commitWanted_.notify_all();
    for (auto& thread : commitThreads_)
        thread.join();
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointsEnd_ = true;
    }
    checkpointReady_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
    readers_.clear();
    writer_.reset();
    checkpointer_.reset();  // the last to close checkpoints the log into the file
    for (int fd : logFds_)
        if (fd >= 0) ::close(fd);
    for (int fd : staleLogFds_)
        ::close(fd);
}

// Blocks until a connection is free. A thread that already holds a lease and asks for another can
// therefore wait forever when the pool is used up.
SqliteStorage::ReaderLease SqliteStorage::AcquireReader() {
    std::unique_lock lock(readerMutex_);
    readerFree_.wait(lock, [this] { return !freeReaders_.empty(); });
    auto* connection = freeReaders_.back();
    freeReaders_.pop_back();
    return ReaderLease(*this, connection);
}

void SqliteStorage::ReleaseReader(SqliteConnection* connection) {
    {
        std::lock_guard lock(readerMutex_);
        freeReaders_.push_back(connection);
    }
    readerFree_.notify_one();
}

// One group of writes: the transaction they share and who waits for its commit.
struct SqliteStorage::Batch {
    std::uint64_t number = 0;
    std::vector<ChildChange> changes;  // of the writes that succeeded, in their order
    std::vector<std::shared_ptr<Waiter>> waiters;
    std::exception_ptr error;  // the group's commit failed: every write of it is lost
};

// Waits for the groups a request (or one write outside a request) went into.
struct SqliteStorage::Waiter {
    std::mutex mutex;
    std::condition_variable resolved;
    int groups = 0;       // groups added and not yet done
    bool closed = false;  // no more groups will be added
    std::exception_ptr error;
    CommitWait::Done done;
    std::uint64_t lastBatch = 0;  // the last group it was added to (with the storage's mutex_)

    // Called once for each finished group. A request with writes in groups 7 and 8 has `groups` at
    // 2: group 7 lowers it to 1 and returns, group 8 lowers it to 0 and, if the request is closed,
    // runs the callback. The first failure is the one kept. The callback runs outside the lock, so
    // it may take its time or use other locks.
    void Resolve(const std::exception_ptr& failure) {
        CommitWait::Done call;
        std::exception_ptr outcome;
        {
            std::lock_guard lock(mutex);
            if (failure && !error) error = failure;
            if (--groups > 0 || !closed) return;
            call = std::move(done);
            outcome = error;
        }
        resolved.notify_all();
        if (call) call(outcome);
    }
    // Keeps the callback for the last Resolve when groups are outstanding; otherwise it runs right
    // here, on the calling thread. Reading `error` without the lock is fine at that point, as no
    // group is left that could set it.
    void Close(CommitWait::Done then) {
        {
            std::lock_guard lock(mutex);
            closed = true;
            if (groups > 0) {
                done = std::move(then);
                return;
            }
        }
        if (then) then(error);
    }
    // For a write outside a request: blocks until its group is done; rethrows its failure.
    void Wait() {
        std::unique_lock lock(mutex);
        resolved.wait(lock, [this] { return groups == 0; });
        if (error) std::rethrow_exception(error);
    }
};

namespace {
// The request wait open on this thread, if any (only SqliteStorage::RequestWait sets it).
thread_local CommitWait* tOpenWait = nullptr;
}  // namespace

// Collects the groups that the writes of one request went into. While it is open, Write finds it
// through tOpenWait and returns without waiting for the disk; the outcome of all those groups
// reaches the callback given to Close. Close must run on the thread that opened the wait, because
// tOpenWait belongs to that thread.
class SqliteStorage::RequestWait final : public CommitWait {
public:
    explicit RequestWait(SqliteStorage& owner)
        : owner_(owner), waiter_(std::make_shared<Waiter>()), previous_(tOpenWait) {
        tOpenWait = this;
    }
    // Dropped without Close, it only stops collecting. Groups it joined still go ahead and hold
    // the waiter through their shared pointers, but nobody is told their outcome.
    ~RequestWait() override {
        if (!closed_) tOpenWait = previous_;
    }
    void Close(Done done) override {
        closed_ = true;
        tOpenWait = previous_;
        {
            // Its reads may have seen groups being flushed: it is answered after the last one.
            std::lock_guard lock(owner_.mutex_);
            // Groups finish in order, so waiting for the newest one without an error covers the
            // earlier ones as well. Failed groups are passed over, or a request that merely read
            // would be answered with their error.
            for (auto it = owner_.committed_.rbegin(); it != owner_.committed_.rend(); ++it) {
                if ((*it)->error) continue;
                Add(**it);
                break;
            }
        }
        // Outside the storage's mutex_, because the callback may run at once.
        waiter_->Close(std::move(done));
    }
    bool Of(const SqliteStorage& storage) const { return &owner_ == &storage; }
    // With the storage's mutex_ held.
    void Add(Batch& batch) {
        // Several writes of one request in the same group count once, since the group resolves
        // each entry in its list of waiters once.
        if (waiter_->lastBatch == batch.number) return;
        waiter_->lastBatch = batch.number;
        {
            std::lock_guard lock(waiter_->mutex);
            ++waiter_->groups;
        }
        batch.waiters.push_back(waiter_);
    }

private:
    SqliteStorage& owner_;
    std::shared_ptr<Waiter> waiter_;
    CommitWait* previous_;
    bool closed_ = false;
};

std::unique_ptr<CommitWait> SqliteStorage::OpenCommitWait() {
    return std::make_unique<RequestWait>(*this);
}

// Runs `work` on the writer connection and returns its result. mutex_ is held meanwhile, so jobs
// run one after another, and a job must not call another writing method of this storage: it would
// wait for itself. An exception from the job undoes only its own changes and reaches the caller.
// Outside a request the call returns when the group is on disk; inside one it returns earlier. The
// result is stored in an optional, so `work` cannot return void.
template <class Work>
auto SqliteStorage::Write(Work&& work) {
    using Result = std::invoke_result_t<Work, SqliteConnection&, std::vector<ChildChange>&>;
    std::optional<Result> result;
    std::shared_ptr<Waiter> waiter;
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            // Before the Batch is made: if BEGIN fails, open_ stays empty and the next write tries
            // again.
            writer_->Run("BEGIN IMMEDIATE");
            open_ = std::make_unique<Batch>();
            open_->number = nextBatch_++;
            commitWanted_.notify_one();
        }
        // A list for this job alone, joined to the group's after RELEASE, so the listener does not
        // hear of a write that was rolled back.
        std::vector<ChildChange> changes;
        bool begun = false;
        try {
            writer_->Run("SAVEPOINT job");
            begun = true;
            result.emplace(work(*writer_, changes));
            writer_->Run("RELEASE job");
        } catch (...) {
            // Going back to the savepoint keeps the group's earlier writes. A failure here is
            // dropped in favour of the exception that caused the rollback, and the autocommit test
            // below shows whether a transaction is left.
            try {
                if (begun) {
                    writer_->Run("ROLLBACK TO job");
                    writer_->Run("RELEASE job");
                }
            } catch (const StorageError&) {
            }
            if (sqlite3_get_autocommit(writer_->Handle())) {
                // SQLite rolled the whole transaction back (a full disk, an I/O error): the
                // group's earlier writes went with it, and their callers must hear so.
                open_->error = std::make_exception_ptr(
                    StorageError("SQLite rolled back a group of writes after a failed one"));
                open_->changes.clear();
                // The group goes through lost_ so that a commit thread can tell its waiters in
                // turn. The current job is not among them yet and learns of the failure by the
                // exception.
                lost_.push_back(std::move(open_));
                commitWanted_.notify_one();
            }
            throw;
        }
        for (auto& change : changes)
            open_->changes.push_back(std::move(change));
        // The cast holds because only RequestWait sets tOpenWait. A wait opened for another
        // storage does not count, and the write then waits on its own.
        auto* request = static_cast<RequestWait*>(tOpenWait);
        if (request && request->Of(*this)) {
            request->Add(*open_);
        } else {
            waiter = std::make_shared<Waiter>();
            // Closed from the start, since Resolve wakes Wait only when the waiter is closed.
            waiter->closed = true;
            waiter->groups = 1;
            open_->waiters.push_back(waiter);
        }
    }
    // Waits with mutex_ released; the commit threads need it to commit the group.
    if (waiter) waiter->Wait();  // rethrows when the group's commit failed
    return std::move(*result);
}

// Makes all commits written to the log so far durable. Must be called without mutex_, which it
// takes itself when the log has been replaced.
void SqliteStorage::FlushLog(int& fd) {
    std::string log = path_ + "-wal";
    if (fd >= 0) {
        // The log is kept while connections are open; should it have been replaced, the new
        // file is the one to flush (the old descriptor is closed with the storage).
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_nlink == 0) {
            std::lock_guard lock(mutex_);
            staleLogFds_.push_back(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw StorageError("cannot open the write-ahead log " + log + ": " +
                               std::strerror(errno));
        // A newly created file can vanish in a crash if its folder entry was not written, so the
        // folder is flushed once for each opened descriptor.
        auto folder = std::filesystem::path(path_).parent_path();
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) {
            int error = errno;
            if (dir >= 0) ::close(dir);
            throw StorageError("cannot flush the folder of " + log + ": " + std::strerror(error));
        }
        ::close(dir);
    }
    if (::fdatasync(fd) != 0)
        throw StorageError("cannot flush the write-ahead log " + log + ": " + std::strerror(errno));
}

// Needs checkpointMutex_, which both callers hold, as it guards the checkpointer connection. A
// busy result is no failure: logFrames_ keeps its value, so a later group asks again. It goes to 0
// only when the whole log was copied, because SQLite can then start the log over.
void SqliteStorage::Checkpoint() {
    // Passive: it copies what no reader still needs and never holds up the writes.
    int frames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(checkpointer_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                       &frames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log(LogLevel::Warning,
            std::string("SQLite checkpoint failed: ") + sqlite3_errmsg(checkpointer_->Handle()));
    else if (rc == SQLITE_OK && copied == frames)
        logFrames_ = 0;
}

void SqliteStorage::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointReady_.wait(lock, [this] { return checkpointWanted_ || checkpointsEnd_; });
        // Tested before the work, so a checkpoint still wanted at shutdown is skipped; closing the
        // last connection does it.
        if (checkpointsEnd_) return;
        checkpointWanted_ = false;
        Checkpoint();
    }
}

// Body of each commit thread: takes one group, commits it under mutex_, flushes the log without
// it, then finishes what is durable. Writes that arrive while the commit threads are flushing
// gather in the next group, so the busier the service, the more writes share a flush.
void SqliteStorage::CommitLoop(int& logFd) {
    std::unique_lock lock(mutex_);
    for (;;) {
        commitWanted_.wait(lock, [this] { return stopping_ || open_ || !lost_.empty(); });
        Batch* batch = nullptr;
        // Lost groups go before the open one because their numbers are lower; this keeps
        // committed_ sorted by number, which the finishing step relies on.
        if (!lost_.empty()) {
            batch = lost_.front().get();
            committed_.push_back(std::move(lost_.front()));
            lost_.pop_front();
        } else if (open_) {
            batch = open_.get();
            committed_.push_back(std::move(open_));
            try {
                writer_->Run("COMMIT");
            } catch (...) {
                batch->error = std::current_exception();
                try {
                    // Ends a transaction the failed COMMIT may have left open, since the next
                    // BEGIN would fail inside it. When SQLite has already rolled back, this
                    // statement fails, and that is ignored.
                    writer_->Execute("ROLLBACK");
                } catch (const StorageError&) {
                }
            }
            if (logFrames_ >= kMaxLogFrames) {
                // The checkpoints in the background fell behind steady writes: one now, while
                // no transaction is open, lets the next one start the log from its beginning.
                std::lock_guard checkpointing(checkpointMutex_);
                Checkpoint();
            }
        } else {
            return;  // stopping, every group done
        }
        // Copied while the lock is held: during the flush another thread may finish this group and
        // free it, so `batch` must not be used after the unlock.
        std::uint64_t number = batch->number;
        if (!batch->error) {
            // The next writes go into a new transaction meanwhile, and the other commit thread
            // may commit and flush them beside this flush.
            lock.unlock();
            std::exception_ptr failure;
            try {
                FlushLog(logFd);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            // A flush begun after a group's commit makes it and every earlier one durable; a
            // failed one fails every group it was to cover that is not done yet.
            if (failure) {
                for (auto& waiting : committed_)
                    if (waiting->number <= number && !waiting->error) waiting->error = failure;
            } else {
                // Flushes may end out of order. If group 6 is flushed before group 5,
                // flushedBatch_ becomes 6 and both are finished; when the flush of 5 ends, the
                // maximum keeps it at 6.
                flushedBatch_ = std::max(flushedBatch_, number);
            }
        }
        FinishDurableGroups(lock);
    }
}

// Called with `lock` held on mutex_, and lets go of it during callbacks. finishing_ leaves the
// work to one thread at a time, so listeners hear of changes in commit order. No group is missed,
// because the loop's condition and the clearing of the flag are handled under the same lock. A
// failed group also waits until the ones before it are finished.
void SqliteStorage::FinishDurableGroups(std::unique_lock<std::mutex>& lock) {
    if (finishing_) return;  // the thread finishing groups takes these too
    finishing_ = true;
    while (!committed_.empty() &&
           (committed_.front()->error || committed_.front()->number <= flushedBatch_)) {
        std::unique_ptr<Batch> batch = std::move(committed_.front());
        committed_.pop_front();
        lock.unlock();
        if (!batch->error) {
            ChangeListener listener;
            {
                std::lock_guard listening(listenerMutex_);
                // Copied so that the listener runs without listenerMutex_ held.
                listener = listener_;
            }
            if (listener)
                for (const auto& change : batch->changes)
                    listener(change);
        } else {
            try {
                std::rethrow_exception(batch->error);
            } catch (const std::exception& error) {
                Log(LogLevel::Error, std::string("a group of writes failed: ") + error.what());
            }
        }
        // After the listener, so whatever it updates is already current when the writer or the
        // request is answered.
        for (auto& waiter : batch->waiters)
            waiter->Resolve(batch->error);
        if (logFrames_ >= kCheckpointFrames) {
            std::lock_guard checkpointing(checkpointMutex_);
            checkpointWanted_ = true;
            checkpointReady_.notify_one();
        }
        lock.lock();
        doneBatch_ = batch->number;
        settled_.notify_all();
    }
    finishing_ = false;
}

// Waits for all groups opened before the call, the open one included, to be finished with their
// listeners and waiters called. Groups opened later are not waited for. Calling it from a listener
// or a waiter's callback would block forever, as doneBatch_ moves on only after they return.
void SqliteStorage::Settle() {
    std::unique_lock lock(mutex_);
    std::uint64_t last = nextBatch_ - 1;
    settled_.wait(lock, [&] { return doneBatch_ >= last; });
}

InsertAccountResult SqliteStorage::InsertAccount(const AccountRecord& a) {
    // Both lookups and the insert are one job, so no other write can take the address or id in
    // between. When both are taken, the answer is EmailTaken.
    return Write([&](SqliteConnection& c, std::vector<ChildChange>&) {
        {
            auto s = c.Prepare("SELECT 1 FROM accounts WHERE email_key = ?1");
            s.Bind(1, a.emailKey);
            if (s.Step()) return InsertAccountResult::EmailTaken;
        }
        {
            auto s = c.Prepare("SELECT 1 FROM accounts WHERE id = ?1");
            s.Bind(1, a.id);
            if (s.Step()) return InsertAccountResult::IdTaken;
        }
        auto s = c.Prepare(
            "INSERT INTO accounts(id, email, email_key, display_name, credential_hash, created_ms) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        s.Bind(1, a.id).Bind(2, a.email).Bind(3, a.emailKey).Bind(4, a.displayName);
        s.Bind(5, a.credentialHash).Bind(6, a.createdMs);
        s.Step();
        return InsertAccountResult::Inserted;
    });
}

// Borrows a reader like any other read, so it also waits while all of them are in use. A failed
// query is reported as StorageUnavailable.
void SqliteStorage::Ping() {
    auto c = AcquireReader();
    try {
        auto s = c->Prepare("SELECT 1");
        s.Step();
    } catch (const StorageError& error) {
        throw StorageUnavailable(error.what());
    }
}

std::optional<AccountRecord> SqliteStorage::AccountByEmailKey(const std::string& emailKey) {
    auto c = AcquireReader();
    // Static, so the text keeps one address for the statement cache.
    static const std::string sql = std::string(kAccountColumns) + "WHERE email_key = ?1";
    auto s = c->Prepare(sql.c_str());
    s.Bind(1, emailKey);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

std::optional<AccountRecord> SqliteStorage::AccountById(const std::string& id) {
    auto c = AcquireReader();
    static const std::string sql = std::string(kAccountColumns) + "WHERE id = ?1";
    auto s = c->Prepare(sql.c_str());
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadAccount(s);
}

bool SqliteStorage::UpdateDisplayName(const std::string& id, const std::string& displayName) {
    return Write([&](SqliteConnection& c, std::vector<ChildChange>&) {
        auto s = c.Prepare("UPDATE accounts SET display_name = ?2 WHERE id = ?1");
        s.Bind(1, id).Bind(2, displayName);
        s.Step();
        // SQLite counts matched rows even if the new name equals the old one, so false means that
        // there is no account with this id.
        return c.Changes() > 0;
    });
}

void SqliteStorage::InsertSession(const SessionRecord& session) {
    Write([&](SqliteConnection& c, std::vector<ChildChange>&) {
        auto s = c.Prepare(
            "INSERT INTO sessions(token_hash, account_id, expires_ms) VALUES(?1, ?2, ?3)");
        s.Bind(1, session.tokenHash).Bind(2, session.accountId).Bind(3, session.expiresMs);
        s.Step();
        return 0;
    });
}

std::optional<SessionRecord> SqliteStorage::SessionByTokenHash(const std::string& tokenHash) {
    auto c = AcquireReader();
    auto s =
        c->Prepare("SELECT token_hash, account_id, expires_ms FROM sessions WHERE token_hash = ?1");
    s.Bind(1, tokenHash);
    if (!s.Step()) return std::nullopt;
    return SessionRecord{s.Text(0), s.Text(1), s.Int(2)};
}

void SqliteStorage::DeleteSession(const std::string& tokenHash) {
    Write([&](SqliteConnection& c, std::vector<ChildChange>&) {
        auto s = c.Prepare("DELETE FROM sessions WHERE token_hash = ?1");
        s.Bind(1, tokenHash);
        s.Step();
        return 0;
    });
}

std::size_t SqliteStorage::DeleteExpiredSessions(std::int64_t nowMs) {
    return Write([&](SqliteConnection& c, std::vector<ChildChange>&) {
        // A session that expires exactly at nowMs is deleted too.
        auto s = c.Prepare("DELETE FROM sessions WHERE expires_ms <= ?1");
        s.Bind(1, nowMs);
        s.Step();
        return static_cast<std::size_t>(c.Changes());
    });
}

std::optional<StoredChild> SqliteStorage::GetChild(const std::string& region,
                                                   const std::string& node,
                                                   const std::string& key) {
    auto c = AcquireReader();
    auto s = c->Prepare(
        "SELECT value, version FROM children WHERE region = ?1 AND node = ?2 AND key = ?3");
    s.Bind(1, region).Bind(2, node).Bind(3, key);
    if (!s.Step()) return std::nullopt;
    return StoredChild{key, s.Text(0), s.Int(1)};
}

std::vector<StoredChild> SqliteStorage::GetChildren(const std::string& region,
                                                    const std::string& node,
                                                    const std::vector<std::string>& keys) {
    auto c = AcquireReader();
    // The keys travel as one JSON array, which json_each unpacks into rows, so a single cached
    // statement serves lists of any length. Rows come in no promised order; InKeyListOrder
    // arranges them afterwards.
    auto s = c->Prepare(
        "SELECT key, value, version FROM children WHERE region = ?1 AND node = ?2 AND key IN "
        "(SELECT value FROM json_each(?3))");
    s.Bind(1, region).Bind(2, node).Bind(3, Json(keys).dump());
    std::vector<StoredChild> found;
    while (s.Step())
        found.push_back({s.Text(0), s.Text(1), s.Int(2)});
    return InKeyListOrder(std::move(found), keys);
}

std::optional<StoredChild> SqliteStorage::UpdateChild(const std::string& region,
                                                      const std::string& node,
                                                      const std::string& key,
                                                      const ChildUpdate& update) {
    // Reads, calls `update` and writes in one job, so no other write can slip in between. `update`
    // gets the current value, or nullopt when there is none, and returns the new one, or nullopt
    // to delete. It runs under mutex_ and must not write to this storage; if it throws, nothing
    // changes.
    return Write([&](SqliteConnection& c,
                     std::vector<ChildChange>& changes) -> std::optional<StoredChild> {
        std::optional<std::string> current;
        {
            auto s = c.Prepare(
                "SELECT value FROM children WHERE region = ?1 AND node = ?2 AND key = ?3");
            s.Bind(1, region).Bind(2, node).Bind(3, key);
            if (s.Step()) current = s.Text(0);
        }
        std::optional<std::string> next = update(current);
        // Nothing there and nothing wanted: no version is used up and the listener hears nothing.
        if (!next && !current) return std::nullopt;
        std::int64_t version = ++lastVersion_;
        // A deletion is reported as well, with a version of its own and no value. The last field
        // is false because the key was not generated by a push.
        changes.push_back({region, node, key, version, next, false});
        if (!next) {
            auto s = c.Prepare("DELETE FROM children WHERE region = ?1 AND node = ?2 AND key = ?3");
            s.Bind(1, region).Bind(2, node).Bind(3, key);
            s.Step();
            return std::nullopt;
        }
        auto s = c.Prepare(
            "INSERT INTO children(region, node, key, value, version) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(region, node, key) DO UPDATE SET value = excluded.value, "
            "version = excluded.version");
        s.Bind(1, region).Bind(2, node).Bind(3, key).Bind(4, *next).Bind(5, version);
        s.Step();
        return StoredChild{key, *next, version};
    });
}

StoredChild SqliteStorage::PushChild(const std::string& region, const std::string& node,
                                     const std::string& value, std::uint64_t nowMs) {
    return Write([&](SqliteConnection& c, std::vector<ChildChange>& changes) {
        std::string last;
        {
            // Read through the writer, which also sees pushes of the group not yet committed; a
            // reader connection would miss them, and two pushes could build on the same last key.
            auto s = c.Prepare(
                "SELECT key FROM children WHERE region = ?1 AND node = ?2 ORDER BY key DESC "
                "LIMIT 1");
            s.Bind(1, region).Bind(2, node);
            if (s.Step()) last = s.Text(0);
        }
        std::string key = NextPushKey(IsPushKey(last) ? last : std::string(), nowMs);
        std::int64_t version = ++lastVersion_;
        changes.push_back({region, node, key, version, value, true});
        // A plain INSERT, unlike in UpdateChild: a key that already exists fails the write instead
        // of replacing the stored child.
        auto s = c.Prepare(
            "INSERT INTO children(region, node, key, value, version) VALUES(?1, ?2, ?3, ?4, ?5)");
        s.Bind(1, region).Bind(2, node).Bind(3, key).Bind(4, value).Bind(5, version);
        s.Step();
        return StoredChild{key, value, version};
    });
}

std::vector<StoredChild> SqliteStorage::LastChildrenByKey(const std::string& region,
                                                          const std::string& node,
                                                          std::size_t limit) {
    auto c = AcquireReader();
    auto s = c->Prepare(
        "SELECT key, value, version FROM children WHERE region = ?1 AND node = ?2 "
        "ORDER BY key DESC LIMIT ?3");
    s.Bind(1, region).Bind(2, node).Bind(3, static_cast<std::int64_t>(limit));
    std::vector<StoredChild> out;
    while (s.Step())
        out.push_back({s.Text(0), s.Text(1), s.Int(2)});
    // The query walks down from the greatest key so that the limit keeps the last children. With
    // keys a, b, c, d and limit 2 it reads d, c, and the caller gets c, d.
    std::reverse(out.begin(), out.end());
    return out;
}

// Strictly after afterKey, in ascending order: when more than `limit` children follow, the ones
// nearest to afterKey are returned.
std::vector<StoredChild> SqliteStorage::ChildrenAfterKey(const std::string& region,
                                                         const std::string& node,
                                                         const std::string& afterKey,
                                                         std::size_t limit) {
    auto c = AcquireReader();
    auto s = c->Prepare(
        "SELECT key, value, version FROM children WHERE region = ?1 AND node = ?2 AND key > ?3 "
        "ORDER BY key LIMIT ?4");
    s.Bind(1, region).Bind(2, node).Bind(3, afterKey).Bind(4, static_cast<std::int64_t>(limit));
    std::vector<StoredChild> out;
    while (s.Step())
        out.push_back({s.Text(0), s.Text(1), s.Int(2)});
    return out;
}

// With keys a, b, c, d and count 2 the offset skips d and c and gives b, the key after which
// exactly the last two children follow. A node with no more than `count` children gives nullopt.
std::optional<std::string> SqliteStorage::KeyBeforeLast(const std::string& region,
                                                        const std::string& node,
                                                        std::size_t count) {
    auto c = AcquireReader();
    auto s = c->Prepare(
        "SELECT key FROM children WHERE region = ?1 AND node = ?2 ORDER BY key DESC "
        "LIMIT 1 OFFSET ?3");
    s.Bind(1, region).Bind(2, node).Bind(3, static_cast<std::int64_t>(count));
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Reads row by row from one snapshot, without collecting the node in memory. The reader stays
// leased while `visit` runs, so a visit that reads from this storage needs a second free
// connection.
void SqliteStorage::ScanChildren(const std::string& region, const std::string& node,
                                 const std::function<void(const StoredChild&)>& visit) {
    auto c = AcquireReader();
    auto s = c->Prepare(
        "SELECT key, value, version FROM children WHERE region = ?1 AND node = ?2 ORDER BY key");
    s.Bind(1, region).Bind(2, node);
    while (s.Step())
        visit(StoredChild{s.Text(0), s.Text(1), s.Int(2)});
}

// Applies to groups whose delivery starts later. Since deliveries work on a copy, the former
// listener may still be running when this returns.
void SqliteStorage::SetChangeListener(ChangeListener listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

}  // namespace bulwark::service
