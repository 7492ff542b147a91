// A commit the disk refuses is never taken for a save: every caller learns it, the player is
// told why, the values stay in play and are written as soon as the disk takes them again.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "DataFixture.h"
#include "game/data/DataManager.h"
#include "game/data/SaveHealth.h"

namespace {

using engine::SaveStore;
using game::DataManager;
using game::SaveHealth;
using game::SaveReason;
using game::UserDataType;

class SaveFailure : public datatest::DataWorld {
protected:
    // The disk refuses `step` with `code` until Heal().
    void Refuse(SaveStore::Step step, int code) {
        store->SetFaultHook([step, code](SaveStore::Step s) { return s == step ? code : 0; });
    }
    void Heal() { store->SetFaultHook({}); }
    // Real time passes (the retry counts unscaled seconds).
    void Pass(DataManager& m, double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            scene->Frame(0.5f);
            m.Update();
        }
    }
    const SaveHealth& Health() const { return SaveHealth::Current(); }
};

TEST_F(SaveFailure, TheReasonOfARefusedCommitIsToldAsThePlayerReadsIt) {
    struct Case {
        int code;
        SaveReason reason;
    };
    const Case cases[] = {
        {ENOSPC, SaveReason::DiskFull},   {EDQUOT, SaveReason::DiskFull},
        {EROFS, SaveReason::ReadOnly},    {EACCES, SaveReason::NoAccess},
        {EPERM, SaveReason::NoAccess},    {ENOTDIR, SaveReason::NotAFolder},
        {ENOENT, SaveReason::NotAFolder}, {EIO, SaveReason::IoError},
        {EBADF, SaveReason::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.code));
        EXPECT_EQ(game::SaveReasonOf(c.code, false), c.reason);
        EXPECT_EQ(game::SaveReasonOf(c.code, true), SaveReason::Broken);
    }
}

// What each caller does when its commit is refused, for the faults a phone's storage gives.
TEST_F(SaveFailure, EveryCallerOfARefusedCommitKnowsItAndTheNextGoodCommitWritesAll) {
    struct Fault {
        SaveStore::Step step;
        int code;
        SaveReason reason;
    };
    const Fault faults[] = {
        {SaveStore::Step::WriteTemp, ENOSPC, SaveReason::DiskFull},
        {SaveStore::Step::CreateTemp, EROFS, SaveReason::ReadOnly},
        {SaveStore::Step::CreateTemp, EACCES, SaveReason::NoAccess},
        {SaveStore::Step::SyncTemp, EIO, SaveReason::IoError},
        {SaveStore::Step::Rename, EIO, SaveReason::IoError},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string(SaveStore::StepName(f.step)) + ": " + std::strerror(f.code));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SaveHealth::Current().Reset();
        Restart();
        DataManager m;
        SetSmallDefaults(m);

        // The first start: the defaults cannot be written; the game runs on them.
        Refuse(f.step, f.code);
        m.InitializeUserData();
        EXPECT_TRUE(Health().Failing());
        EXPECT_EQ(Health().FailureReason(), f.reason);
        EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "3000");
        EXPECT_FALSE(store->ReadCommitted("UserData", "GoldCoin"));

        // A single write: refused, kept in play, not on disk.
        EXPECT_FALSE(m.UpdateUserData(UserDataType::NextLevel, "2"));
        EXPECT_EQ(m.ReadUserData(UserDataType::NextLevel), "2");
        EXPECT_FALSE(store->ReadCommitted("UserData", "NextLevel"));

        // A batch (a purchase): refused as a whole, nothing of it in play.
        std::string error;
        EXPECT_FALSE(m.UpdateUserDataBatch({{"GoldCoin", "2500"}, {"Gem", "25"}}, &error));
        EXPECT_NE(error.find(std::strerror(f.code)), std::string::npos) << error;
        EXPECT_EQ(m.ReadUserData(UserDataType::GoldCoin), "3000");
        EXPECT_EQ(m.ReadUserData(UserDataType::Gem), "20");

        // The fault goes on through the retries: told once.
        Pass(m, 10);
        EXPECT_EQ(Health().FailuresBegun(), 1u);
        EXPECT_FALSE(store->ReadCommitted("UserData", "NextLevel"));

        // The disk takes writes again: the next retry writes everything held.
        Heal();
        Pass(m, DataManager::saveRetrySeconds + 0.5);
        EXPECT_FALSE(Health().Failing());
        EXPECT_EQ(Health().Recoveries(), 1u);
        EXPECT_EQ(store->ReadCommitted("UserData", "NextLevel"), "2");
        EXPECT_EQ(store->ReadCommitted("UserData", "GoldCoin"), "3000");
        EXPECT_EQ(store->ReadCommitted("UserData", "Population"), "5");
        EXPECT_TRUE(Logged("player data: saved again", engine::LogLevel::Warning));
    }
}

TEST_F(SaveFailure, AWriteThatWorksEndsTheFailureWithoutWaitingForTheRetry) {
    DataManager m;
    SetSmallDefaults(m);
    m.InitializeUserData();
    Refuse(SaveStore::Step::CreateTemp, ENOSPC);
    EXPECT_FALSE(m.UpdateUserData(UserDataType::Gem, "21"));
    EXPECT_TRUE(Health().Failing());
    Heal();
    EXPECT_TRUE(m.UpdateUserData(UserDataType::Gem, "22"));
    EXPECT_FALSE(Health().Failing());
    EXPECT_EQ(store->ReadCommitted("UserData", "Gem"), "22");
    // A new fault is a new notice.
    Refuse(SaveStore::Step::WriteTemp, EIO);
    EXPECT_FALSE(m.UpdateUserData(UserDataType::Gem, "23"));
    EXPECT_EQ(Health().FailuresBegun(), 2u);
    EXPECT_EQ(Health().FailureReason(), SaveReason::IoError);
    // A commit made straight through the store (as the camp's ledger makes them) counts too.
    Heal();
    store->Set("UserData", "Stone", "4");
    ASSERT_TRUE(store->Commit("UserData"));
    EXPECT_FALSE(Health().Failing());
    Refuse(SaveStore::Step::Rename, ENOSPC);
    store->Set("UserData", "Stone", "5");
    EXPECT_FALSE(store->Commit("UserData"));
    EXPECT_EQ(Health().FailureReason(), SaveReason::DiskFull);
    // Text refused before any write is no fault of the disk.
    Heal();
    ASSERT_TRUE(store->Commit("UserData"));
    EXPECT_FALSE(m.UpdateUserDataBatch({{"Gem", "\xff"}}));
    EXPECT_FALSE(Health().Failing());
}

// A small real filesystem made by the test (where the system allows it): a document that does
// not fit is refused as a full disk, and a folder remounted read-only as read-only, by the disk
// itself rather than by an injected fault.
class SmallDisk : public SaveFailure {
protected:
    void SetUp() override {
        SaveFailure::SetUp();
        disk = folder / "disk";
        std::filesystem::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "this system does not let the test mount a small filesystem";
        }
        mounted = true;
        store = std::make_unique<SaveStore>(disk);
        engine::Services::Get().saveStore = store.get();
    }
    void TearDown() override {
        store.reset();
        engine::Services::Get().saveStore = nullptr;
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        SaveFailure::TearDown();
    }
    std::filesystem::path disk;
    bool mounted = false;
};

TEST_F(SmallDisk, AFullDiskAndAReadOnlyFolderAreRefusedAndToldAsSuch) {
    DataManager m;
    SetSmallDefaults(m);
    m.InitializeUserData();
    ASSERT_EQ(store->ReadCommitted("UserData", "GoldCoin"), "3000");

    std::string big(200, 'x');
    for (int i = 0; i < 400; ++i)
        store->Set("UserData", "Filler_" + std::to_string(i), big);  // about 90 KB
    EXPECT_FALSE(m.UpdateUserData(UserDataType::GoldCoin, "3100"));
    EXPECT_EQ(Health().FailureReason(), SaveReason::DiskFull) << Health().FailureMessage();
    EXPECT_EQ(store->ReadCommitted("UserData", "GoldCoin"), "3000") << "the old save is whole";

    for (int i = 0; i < 400; ++i)
        store->Remove("UserData", "Filler_" + std::to_string(i));
    ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_FALSE(m.UpdateUserData(UserDataType::GoldCoin, "3200"));
    EXPECT_EQ(Health().FailureReason(), SaveReason::ReadOnly) << Health().FailureMessage();

    ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, "size=64k"), 0);
    Pass(m, DataManager::saveRetrySeconds + 0.5);
    EXPECT_FALSE(Health().Failing());
    EXPECT_EQ(store->ReadCommitted("UserData", "GoldCoin"), "3200");
}

}  // namespace
