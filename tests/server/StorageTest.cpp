// The storage interface, run against SQLite and PostgreSQL alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/core/Json.h"
#include "server/core/PushKey.h"
#include "server/core/Storage.h"
#include "server/core/StorageBackends.h"
#include "tests/server/support/Backends.h"

namespace bulwark::service::test {
namespace {

// Runs one set of checks on the storage interface against each backend, with a new database for
// every test. Values live under a region, a node and a key: UpdateChild hands the current value to
// a callback and stores what it returns, while PushChild picks a growing key itself. Reopen closes
// the storage and opens the same database again, to show what was really written. Tests with a
// change listener wait for the changes to arrive, then destroy the storage before they read what
// was recorded.
class StorageTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        url_ = NewDatabaseUrl(GetParam(), folder_);
        storage_ = OpenAnyStorage(url_, 2);
    }
    void Reopen() {
        // The old storage has to be gone first. A plain assignment would open the new one while
        // the old still held the SQLite file, and that is refused.
        storage_.reset();
        storage_ = OpenAnyStorage(url_, 2);
    }
    AccountRecord Account(const std::string& id, const std::string& email) {
        // One text serves as both address fields, the display name starts empty, and the hash
        // follows from the id: "a1" gets "hash-a1".
        return AccountRecord{id, email, email, "", "hash-" + id, 1};
    }

    // Declared before storage_, so it is destroyed after it, once the storage has let go of its
    // files.
    TempFolder folder_;
    std::string url_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, AccountsAreUniqueByIdAndAddress) {
    EXPECT_EQ(storage_->InsertAccount(Account("a1", "one@x")), InsertAccountResult::Inserted);
    // Each refused insert repeats just one of the two unique values, so the result must say which
    // one clashed.
    EXPECT_EQ(storage_->InsertAccount(Account("a2", "one@x")), InsertAccountResult::EmailTaken);
    EXPECT_EQ(storage_->InsertAccount(Account("a1", "two@x")), InsertAccountResult::IdTaken);
    EXPECT_TRUE(storage_->UpdateDisplayName("a1", "Kim"));
    EXPECT_FALSE(storage_->UpdateDisplayName("nobody", "Kim"));
    Reopen();
    auto byEmail = storage_->AccountByEmailKey("one@x");
    ASSERT_TRUE(byEmail);
    EXPECT_EQ(byEmail->id, "a1");
    EXPECT_EQ(byEmail->displayName, "Kim");
    EXPECT_EQ(byEmail->credentialHash, "hash-a1");
    // A refused insert leaves nothing behind: neither the new id "a2" nor the new address "two@x"
    // can be found.
    EXPECT_FALSE(storage_->AccountById("a2"));
    EXPECT_FALSE(storage_->AccountByEmailKey("two@x"));
}

TEST_P(StorageTest, SessionsAreFoundDeletedAndExpire) {
    // The fields are token hash, account id and expiry in milliseconds. No account "a1" exists
    // here, and the session is stored regardless.
    storage_->InsertSession({"h1", "a1", 1000});
    storage_->InsertSession({"h2", "a1", 5000});
    ASSERT_TRUE(storage_->SessionByTokenHash("h1"));
    EXPECT_EQ(storage_->SessionByTokenHash("h2")->expiresMs, 5000);
    // At time 2000 the session that ended at 1000 goes and the one lasting until 5000 stays, so
    // the count is 1.
    EXPECT_EQ(storage_->DeleteExpiredSessions(2000), 1u);
    EXPECT_FALSE(storage_->SessionByTokenHash("h1"));
    storage_->DeleteSession("h2");
    EXPECT_FALSE(storage_->SessionByTokenHash("h2"));
}

TEST_P(StorageTest, UpdateChildCreatesChangesAndRemovesWithGrowingVersions) {
    // Makes a callback that ignores the current value and returns a fixed one; an empty optional
    // asks for removal.
    auto set = [](std::optional<std::string> next) {
        return [next](const std::optional<std::string>&) { return next; };
    };
    auto first = storage_->UpdateChild("US", "users", "k", set(R"({"gem":1})"));
    ASSERT_TRUE(first);
    auto second =
        storage_->UpdateChild("US", "users", "k", [](const std::optional<std::string>& current) {
            EXPECT_EQ(current.value_or(""), R"({"gem":1})");
            return std::optional<std::string>(R"({"gem":2})");
        });
    ASSERT_TRUE(second);
    EXPECT_GT(second->version, first->version);
    EXPECT_EQ(storage_->GetChild("US", "users", "k")->value, R"({"gem":2})");
    EXPECT_FALSE(storage_->GetChild("KOREA", "users", "k")) << "regions are separate";
    // Several in one read, in the order asked for; missing keys and repeats left out.
    storage_->UpdateChild("US", "users", "a", set("3"));
    storage_->UpdateChild("KOREA", "users", "b", set("4"));
    // "b" exists only in KOREA, "k" is asked for twice, and the key with a quote in it is simply
    // missing, not an error. That leaves "k" and "a".
    auto several = storage_->GetChildren("US", "users", {"k", "b", "a", "k", "a\"x"});
    ASSERT_EQ(several.size(), 2u);
    EXPECT_EQ(several[0].key, "k");
    EXPECT_EQ(several[0].value, R"({"gem":2})");
    EXPECT_EQ(several[0].version, second->version);
    EXPECT_EQ(several[1].key, "a");
    EXPECT_EQ(several[1].value, "3");
    EXPECT_TRUE(storage_->GetChildren("US", "users", {}).empty());
    // A removal returns an empty result, as there is no stored child left to describe.
    EXPECT_FALSE(storage_->UpdateChild("US", "users", "k", set(std::nullopt)));
    EXPECT_FALSE(storage_->GetChild("US", "users", "k"));
}

TEST_P(StorageTest, AFailedUpdateChangesNothing) {
    storage_->UpdateChild("US", "users", "k",
                          [](auto&) { return std::optional<std::string>("1"); });
    // What the callback throws must reach the caller unchanged, and the value from before must
    // stay.
    EXPECT_THROW(storage_->UpdateChild("US", "users", "k",
                                       [](auto&) -> std::optional<std::string> {
                                           throw std::runtime_error("refused");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(storage_->GetChild("US", "users", "k")->value, "1");
    // The storage is still usable after the abandoned write.
    storage_->UpdateChild("US", "users", "k",
                          [](auto&) { return std::optional<std::string>("2"); });
    EXPECT_EQ(storage_->GetChild("US", "users", "k")->value, "2");
}

TEST_P(StorageTest, ConcurrentChangesOfOneChildAreNotLost) {
    // Each thread adds members of its own to the same child, also while it does not exist yet.
    constexpr int kThreads = 6, kWrites = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                storage_->UpdateChild(
                    "US", "users", "shared", [&](const std::optional<std::string>& current) {
                        Json record = current ? Json::parse(*current) : Json::object();
                        record["t" + std::to_string(t) + "_" + std::to_string(i)] = i;
                        return std::optional<std::string>(record.dump());
                    });
            }
        });
    }
    std::set<std::string> pushed;
    std::mutex pushedMutex;
    std::vector<std::thread> pushers;
    for (int t = 0; t < 3; ++t)
        pushers.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                auto key = storage_->PushChild("US", "chatMessage", "{}", 99).key;
                // Locked only after the push has returned, so the pushes themselves still run side
                // by side. The mutex guards just the set.
                std::lock_guard lock(pushedMutex);
                EXPECT_TRUE(pushed.insert(key).second) << "duplicate key " << key;
            }
        });
    // The pushers started before these joins, so both kinds of write overlap. All threads must be
    // finished before the results are read.
    for (auto& thread : threads)
        thread.join();
    for (auto& thread : pushers)
        thread.join();
    Json record = Json::parse(storage_->GetChild("US", "users", "shared")->value);
    EXPECT_EQ(record.size(), static_cast<std::size_t>(kThreads * kWrites));
    EXPECT_EQ(storage_->LastChildrenByKey("US", "chatMessage", 100).size(), 30u);
}

TEST_P(StorageTest, PushedKeysGrowAndQueriesFollowKeyOrder) {
    std::vector<std::string> keys;
    // Many pushes in the same millisecond, and one with a clock that went back.
    for (int i = 0; i < 30; ++i)
        keys.push_back(storage_->PushChild("US", "chatMessage", std::to_string(i), 1000000).key);
    // The clock reads 5 after 1000000, yet the new key must still sort after the earlier ones.
    keys.push_back(storage_->PushChild("US", "chatMessage", "30", 5).key);
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1], keys[i]);
    for (auto& key : keys)
        EXPECT_TRUE(IsPushKey(key)) << key;

    // There are 31 keys, 0 to 30, so the last 17 begin at keys[14].
    auto last = storage_->LastChildrenByKey("US", "chatMessage", 17);
    ASSERT_EQ(last.size(), 17u);
    EXPECT_EQ(last.front().key, keys[14]);
    EXPECT_EQ(last.back().value, "30");
    // The given key itself is left out: after keys[27] come 28, 29 and 30.
    auto after = storage_->ChildrenAfterKey("US", "chatMessage", keys[27], 100);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].key, keys[28]);
    std::vector<std::string> scanned;
    storage_->ScanChildren("US", "chatMessage",
                           [&](const StoredChild& c) { scanned.push_back(c.key); });
    EXPECT_EQ(scanned, keys);
    EXPECT_TRUE(storage_->LastChildrenByKey("RUSSIA", "chatMessage", 17).empty());
    // Where reading the last N in pages starts: after the key before them, or from the start.
    EXPECT_EQ(storage_->KeyBeforeLast("US", "chatMessage", 17), keys[13]);
    EXPECT_EQ(storage_->KeyBeforeLast("US", "chatMessage", 0), keys.back());
    EXPECT_EQ(storage_->KeyBeforeLast("US", "chatMessage", 30), keys[0]);
    EXPECT_EQ(storage_->KeyBeforeLast("US", "chatMessage", 31), std::nullopt);
    EXPECT_EQ(storage_->KeyBeforeLast("RUSSIA", "chatMessage", 1), std::nullopt);
}

TEST_P(StorageTest, ChangesReachTheListenerInCommitOrder) {
    std::mutex mutex;
    std::vector<ChildChange> seen;
    // The listener may be called from a thread other than the test's, so the list is shared under
    // a mutex.
    storage_->SetChangeListener([&](const ChildChange& change) {
        std::lock_guard lock(mutex);
        seen.push_back(change);
    });
    std::vector<std::string> pushed;
    for (int i = 0; i < 5; ++i)
        pushed.push_back(
            storage_->PushChild("US", "chatMessage", R"({"n":)" + std::to_string(i) + "}", 7).key);
    storage_->UpdateChild("US", "users", "p",
                          [](auto&) { return std::optional<std::string>("{}"); });
    // PostgreSQL delivers through LISTEN/NOTIFY: wait for it.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard lock(mutex);
            std::size_t pushes = 0;
            for (auto& c : seen)
                pushes += c.pushed;
            if (pushes == 5 && seen.size() >= 6) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    storage_.reset();  // no more calls into this test's listener
    std::vector<std::string> keys;
    bool profileSeen = false;
    for (auto& change : seen) {
        if (change.pushed) keys.push_back(change.key);
        // The update must arrive with its key and value and without the pushed mark, or it would
        // also end up among the pushed keys.
        if (change.node == "users") profileSeen = change.key == "p" && change.value == "{}";
    }
    EXPECT_EQ(keys, pushed);
    EXPECT_TRUE(profileSeen);
}

// Pushes that wait together are written together: each keeps its own value exactly (quotes,
// backslashes, long texts), the keys follow the commit order, and the listener hears all in it.
TEST_P(StorageTest, ConcurrentPushesKeepTheirValuesAndOrder) {
    std::mutex mutex;
    std::vector<ChildChange> seen;
    storage_->SetChangeListener([&](const ChildChange& change) {
        std::lock_guard lock(mutex);
        if (change.pushed) seen.push_back(change);
    });
    // The third text has braces, brackets, a comma and a single quote, which carry meaning in SQL
    // and in array literals. The fourth is over 3000 characters long.
    const std::vector<std::string> awkward = {
        R"({"m":"a \"quoted\" word"})", R"({"m":"back\\slash"})", R"({"m":"{}[],'"})",
        R"({"m":")" + std::string(3000, 'x') + R"("})", R"({"m":"안녕 привет"})"};
    constexpr int kThreads = 6, kEach = 25;
    // One list per thread, all made before the threads start, so each thread appends to its own
    // without a lock.
    std::vector<std::vector<StoredChild>> pushed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                pushed[static_cast<std::size_t>(t)].push_back(storage_->PushChild(
                    "KOREA", "chatMessage", awkward[static_cast<std::size_t>(i) % awkward.size()],
                    1000));
        });
    for (auto& thread : threads)
        thread.join();
    std::map<std::string, std::string> byKey;
    for (const auto& mine : pushed) {
        for (std::size_t i = 1; i < mine.size(); ++i)
            EXPECT_LT(mine[i - 1].key, mine[i].key) << "one caller's pushes keep their order";
        for (const auto& child : mine)
            byKey[child.key] = child.value;
    }
    // A repeated key would overwrite its entry in the map, leaving fewer than 6 * 25 = 150.
    ASSERT_EQ(byKey.size(), static_cast<std::size_t>(kThreads * kEach)) << "every key is new";
    std::vector<std::string> stored;
    storage_->ScanChildren("KOREA", "chatMessage", [&](const StoredChild& child) {
        EXPECT_EQ(child.value, byKey[child.key]);
        stored.push_back(child.key);
    });
    EXPECT_EQ(stored.size(), byKey.size());
    // Allows about 3 seconds for the listener to catch up, and stops early once it has heard as
    // many pushes as there are keys.
    for (int i = 0; i < 300; ++i) {
        {
            std::lock_guard lock(mutex);
            if (seen.size() >= byKey.size()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once the storage is gone the listener is no longer called, so seen can be read without the
    // mutex.
    storage_.reset();
    std::vector<std::string> heard;
    for (const auto& change : seen) {
        heard.push_back(change.key);
        EXPECT_EQ(change.value, byKey[change.key]);
    }
    EXPECT_EQ(heard, stored) << "the listener hears the pushes in key (commit) order";
}

TEST_P(StorageTest, WritesSurviveReopening) {
    auto key = storage_->PushChild("OTHER", "chatMessage", R"({"message":"hi"})", 42).key;
    storage_->UpdateChild("OTHER", "users", "u",
                          [](auto&) { return std::optional<std::string>(R"({"gem":9})"); });
    Reopen();
    EXPECT_EQ(storage_->GetChild("OTHER", "chatMessage", key)->value, R"({"message":"hi"})");
    EXPECT_EQ(storage_->GetChild("OTHER", "users", "u")->value, R"({"gem":9})");
    // The clock says 1, well before the 42 of the first push, so the new key must be based on what
    // is stored and not on the time alone.
    auto next = storage_->PushChild("OTHER", "chatMessage", "{}", 1).key;
    EXPECT_GT(next, key) << "keys keep growing after a restart, even with an earlier clock";
}

TEST_P(StorageTest, ASecondProcessOnOneFileRefusesToStartButSharedPostgresqlIsFine) {
    if (GetParam() == Backend::Postgres) {
        // Instances share one PostgreSQL by design.
        auto second = OpenAnyStorage(url_, 1);
        EXPECT_NO_THROW(second->Ping());
        return;
    }
    std::string path = url_.substr(std::string("sqlite:").size());
    try {
        // The storage from the set-up is still open and holds the lock, so this must throw. The
        // message has to name the file and the likely holder, so that an operator knows what to
        // stop.
        OpenAnyStorage(url_, 1);
        ADD_FAILURE() << "a second storage opened the same SQLite file";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("another bulwark-server"), std::string::npos);
    }
    // The refused attempt must not have harmed the first storage, which still writes and can be
    // reopened.
    storage_->InsertSession({"h1", "a1", 1000});
    Reopen();  // the lock goes with the storage that held it
    EXPECT_TRUE(storage_->SessionByTokenHash("h1"));
}

BULWARK_ALL_BACKENDS(StorageTest);

// PostgreSQL keeps its own files; SQLite's are the service's.
TEST(SqliteFilesTest, TheDatabaseFilesAreTheOwnersOnly) {
    TempFolder folder;
    std::string url = NewDatabaseUrl(Backend::Sqlite, folder);
    auto storage = OpenAnyStorage(url, 1);
    // A write, so that SQLite's write-ahead log exists. The storage stays open because SQLite
    // normally deletes that file when the last connection closes.
    storage->InsertSession({"h1", "a1", 1000});
    std::string path = url.substr(std::string("sqlite:").size());
    for (const auto& file : {path, path + "-wal", path + ".lock"}) {
        auto mode = std::filesystem::status(file).permissions();
        // Keeps only the bits for group and others, all of which must be off: mode 0600 passes and
        // 0640 fails. The owner's own bits are not checked.
        EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << file;
    }
}

}  // namespace
}  // namespace bulwark::service::test
