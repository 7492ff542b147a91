// SQLite's group commit as requests use it: a request's writes are done at once on its own
// thread, and it is called back only once they are committed, flushed and heard.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/core/Storage.h"
#include "tests/server/support/Backends.h"

namespace bulwark::service::test {
namespace {

// Runs on SQLite alone and records the key of each change the listener hears. The mutex guards
// that set, since the tests write from several threads and ask about it from callbacks. The URL is
// kept so that a test can close the storage and open the same database again.
class GroupCommitTest : public testing::Test {
protected:
    void SetUp() override {
        url_ = NewDatabaseUrl(Backend::Sqlite, folder_);
        storage_ = OpenStorage(url_, 2);
        storage_->SetChangeListener([this](const ChildChange& change) {
            std::lock_guard lock(mutex_);
            heard_.insert(change.key);
        });
    }
    bool Heard(const std::string& key) {
        std::lock_guard lock(mutex_);
        return heard_.count(key) > 0;
    }
    // The update function ignores the current value and returns the new one, so this overwrites
    // whatever was stored.
    void SetMember(const std::string& key, const std::string& value) {
        storage_->UpdateChild("US", "users", key,
                              [&](auto&) { return std::optional<std::string>(value); });
    }

    TempFolder folder_;
    std::string url_;
    std::unique_ptr<Storage> storage_;
    std::mutex mutex_;
    std::set<std::string> heard_;
};

TEST_F(GroupCommitTest, ARequestIsCalledBackOnceItsWritesAreCommittedAndHeard) {
    // Requests on many threads at once, so that groups take several of them, and a caller
    // outside any request among them.
    constexpr int kThreads = 8, kRequests = 25;
    // Guards calls and problems, which the callbacks of different requests change, possibly on
    // different threads.
    std::mutex doneMutex;
    std::condition_variable allDone;
    std::map<std::string, int> calls;  // key -> times called back
    std::vector<std::string> problems;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRequests; ++i) {
                std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
                // Opened before the writes and on the thread that makes them, so that both writes
                // below belong to this request.
                auto wait = storage_->OpenCommitWait();
                ASSERT_TRUE(wait);
                SetMember(key, std::to_string(i));
                std::string pushed = storage_->PushChild("US", "chatMessage", "{}", 5).key;
                // key, pushed and i are captured by value, because the callback may run after this
                // iteration, or even this thread, has ended. What is captured by reference lives
                // until the test has waited for the callbacks.
                wait->Close([&, key, pushed, i](std::exception_ptr error) {
                    std::string problem;
                    if (error) problem = key + ": called back with an error";
                    auto stored = storage_->GetChild("US", "users", key);
                    if (!stored || stored->value != std::to_string(i))
                        problem = key + ": called back before its write was committed";
                    if (!Heard(key) || !Heard(pushed))
                        problem = key + ": called back before the listener heard its writes";
                    std::lock_guard lock(doneMutex);
                    if (!problem.empty()) problems.push_back(problem);
                    ++calls[key];
                    allDone.notify_all();
                });
            }
        });
    }
    // This thread opens no commit wait, so each write must be committed by the time the call
    // returns.
    std::thread outside([&] {
        for (int i = 0; i < 20; ++i) {
            SetMember("outside", std::to_string(i));
            if (storage_->GetChild("US", "users", "outside")->value != std::to_string(i))
                ADD_FAILURE() << "a write outside a request returned before its commit";
        }
    });
    for (auto& thread : threads)
        thread.join();
    outside.join();
    std::unique_lock lock(doneMutex);
    // Joining the threads is not enough, as callbacks may still be due after Close has returned.
    // Each request has its own key, so 8 threads with 25 requests make 200 entries.
    ASSERT_TRUE(allDone.wait_for(
        lock, std::chrono::seconds(30),
        [&] { return calls.size() == static_cast<std::size_t>(kThreads * kRequests); }))
        << calls.size() << " requests called back";
    // The wait counts distinct keys, so a request called back twice would show up only here, as a
    // 2.
    for (const auto& [key, times] : calls)
        EXPECT_EQ(times, 1) << key;
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GroupCommitTest, AFailedWriteInARequestIsRefusedAtOnceAndItsOtherWritesStand) {
    SetMember("a", "1");
    auto wait = storage_->OpenCommitWait();
    SetMember("b", "2");
    // The update function throws between two good writes of the same request. The exception must
    // reach the caller directly, not the callback given to Close.
    EXPECT_THROW(storage_->UpdateChild("US", "users", "a",
                                       [](auto&) -> std::optional<std::string> {
                                           throw std::runtime_error("refused");
                                       }),
                 std::runtime_error);
    SetMember("c", "3");
    std::atomic<int> called{0};
    std::exception_ptr outcome;
    wait->Close([&](std::exception_ptr error) {
        outcome = error;
        ++called;
    });
    // Returns only after the group is committed and its callbacks have run, so called and outcome
    // can be read without another wait.
    storage_->Settle();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(outcome) << "the group committed: the refused write was undone alone";
    EXPECT_EQ(storage_->GetChild("US", "users", "a")->value, "1");
    EXPECT_EQ(storage_->GetChild("US", "users", "b")->value, "2");
    EXPECT_EQ(storage_->GetChild("US", "users", "c")->value, "3");
}

TEST_F(GroupCommitTest, ARequestWithNothingToWaitForIsCalledBackAtOnceOnItsThread) {
    SetMember("a", "1");
    storage_->Settle();  // nothing is being flushed now
    auto wait = storage_->OpenCommitWait();
    EXPECT_EQ(storage_->GetChild("US", "users", "a")->value, "1");
    auto self = std::this_thread::get_id();
    // A default thread id belongs to no thread, so a callback that had not yet run when Close
    // returned would fail the comparison.
    std::thread::id calledOn;
    wait->Close([&](std::exception_ptr) { calledOn = std::this_thread::get_id(); });
    EXPECT_EQ(calledOn, self) << "a read-only request on an idle storage waits for nothing";
}

TEST_F(GroupCommitTest, ClosingTheStorageCommitsTheOpenGroupAndCallsItBack) {
    auto wait = storage_->OpenCommitWait();
    SetMember("kept", "7");
    bool called = false;
    std::exception_ptr outcome;
    wait->Close([&](std::exception_ptr error) {
        called = true;
        outcome = error;
    });
    // The request's handle is given up before the storage it came from is destroyed.
    wait.reset();
    // No Settle comes first: destroying the storage must itself finish the group and run the
    // callback, which is checked right after.
    storage_.reset();
    EXPECT_TRUE(called);
    EXPECT_FALSE(outcome);
    // A second storage on the same URL has to read the value from the database, which shows that
    // it was written there before the first one closed.
    storage_ = OpenStorage(url_, 1);
    ASSERT_TRUE(storage_->GetChild("US", "users", "kept"));
    EXPECT_EQ(storage_->GetChild("US", "users", "kept")->value, "7");
}

}  // namespace
}  // namespace bulwark::service::test
