// One game per data folder: the lock is held while its holder lives, refused to a second holder
// with the folder and the holder's process named, and free again once the holder is gone, also
// when the holder was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolderLock.h"

namespace {

// Takes the lock twice in one process, against a forked child, and on a plain file, checking both
// the result and the error text. Acquire gives back a holder that tests false on refusal, and
// destroying the holder frees the folder. The folder name carries the process id and test name, so
// parallel runs stay apart.
struct DataFolderLockTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bulwark-lock-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstIsGone) {
    std::string error;
    auto first = engine::DataFolderLock::Acquire(dir, error);
    ASSERT_TRUE(first) << error;
    // The refusal must also work within one process, which POSIX record locks alone would not
    // give, as they belong to the process.
    auto second = engine::DataFolderLock::Acquire(dir, error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find(dir.string() + " is in use by another game"), std::string::npos) << error;
    EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << error;
    first.reset();
    error.clear();
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, error)) << error;
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto lock = engine::DataFolderLock::Acquire(dir, error);
        char ok = lock ? 1 : 0;
        // Tells the parent whether the lock was taken; its blocking read below keeps it from
        // trying too early.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        // Keeps the child alive with the lock held until SIGKILL, so the holder's destructor never
        // runs.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    std::string error;
    EXPECT_FALSE(engine::DataFolderLock::Acquire(dir, error));
    EXPECT_NE(error.find("(process " + std::to_string(child) + ")"), std::string::npos) << error;
    kill(child, SIGKILL);
    // kill only sends the signal; waiting makes sure the child is gone before the folder is tried
    // again.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    error.clear();
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, error)) << error;
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockIsNamed) {
    std::ofstream(dir / "file") << "not a folder";
    std::string error;
    EXPECT_FALSE(engine::DataFolderLock::Acquire(dir / "file", error));
    EXPECT_NE(error.find((dir / "file").string() + " cannot be locked"), std::string::npos)
        << error;
}

}  // namespace
