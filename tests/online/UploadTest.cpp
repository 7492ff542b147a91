// The nine uploads of the player's numbers: each member lands under the profile, its flag is set
// only when the write succeeded (gold and food share one), and the watcher announces completion
// once all eight flags are set, also for an earlier call whose uploads had failed.
#include <gtest/gtest.h>

#include "game/frontend/FirebaseManager.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

using Manager = game::FirebaseManager;

// Puts a registered, signed-in player with known saved numbers in front of each test, so a test
// only has to call UpdateData and watch the flags, the log and the stored members.
class Uploads : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        UseTestService();
        SetSaved("DisplayName", "Kim");
        SetSaved("GoldCoin", "1500");
        SetSaved("Grain", "640");
        SetSaved("Gem", "25");
        SetSaved("MaxPopulation", "18");
        SetSaved("NextLevel", "7");
        SetSaved("UnitUnlocked", "5");
        SetSaved("FarmerNumber", "4");
        SetSaved("WorkerNumber", "6");
        manager = MakeManager();
        ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
        ASSERT_TRUE(LoginPlayer(*manager, "Kim"));
        // Subscribed only after the login has finished, so announced counts what the uploads cause
        // and nothing raised while the player was being set up.
        manager->dataLoadSuccessEvent.Subscribe(this, [this] { ++announced; });
    }

    // Reads one member back through the manager's own client, under the signed-in user's id, and
    // pumps frames until the callback has stored the answer. A refused read is reported as a test
    // failure rather than passed off as a value.
    Json Member(const std::string& member) {
        Json value;
        bool done = false;
        manager->auth->GetValue("US/users/" + manager->User->userId + "/" + member,
                                [&](const ClientStatus& s, const Json& v) {
                                    EXPECT_TRUE(s.ok) << s.Message();
                                    value = v;
                                    done = true;
                                });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return value;
    }

    // The order here must match the flags column of FailureCase, because the two vectors are
    // compared position by position. Food has no entry of its own: nine uploads give eight flags.
    std::vector<bool> Flags() const {
        return {manager->displayNameUpdated,  manager->goldUpdated,
                manager->gemUpdated,          manager->populationUpdated,
                manager->waveLevelUpdated,    manager->soldierNumberUpdated,
                manager->farmerNumberUpdated, manager->minerNumberUpdated};
    }

    Manager* manager = nullptr;
    int announced = 0;
};

TEST_F(Uploads, EveryMemberLandsAndCompletionIsAnnouncedOnce) {
    // The flags are compared before RunUntil has pumped anything, so this sees the state
    // UpdateData itself leaves behind and not the result of a write.
    manager->UpdateData();
    EXPECT_EQ(Flags(), std::vector<bool>(8, false)) << "the flags start cleared";
    ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
    // The wait above stops at the first announcement. Ten more frames give a second one the chance
    // to show up before the count is checked.
    Frames(10);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Flags(), std::vector<bool>(8, true));
    EXPECT_TRUE(Logged("AllDataUpdated", engine::LogLevel::Warning));

    // The saved keys and the stored members have different names, for example Grain becomes food,
    // NextLevel becomes waveLevel and WorkerNumber becomes minerNumber. The numbers were saved as
    // text but are expected back as JSON numbers, so "1500" must arrive as 1500.
    struct Expected {
        const char* member;
        Json value;
    } expected[] = {
        {"displayName", "Kim"}, {"goldCoin", 1500}, {"food", 640},        {"gem", 25},
        {"population", 18},     {"waveLevel", 7},   {"soldierNumber", 5}, {"farmerNumber", 4},
        {"minerNumber", 6}};
    for (const Expected& e : expected)
        EXPECT_EQ(Member(e.member), e.value) << e.member;
}

// The saved gold changes before the first frame runs. Finding 1500 stored afterwards proves that
// UpdateData took the value during the call and not when the write went out.
TEST_F(Uploads, ValuesAreReadWhenTheUploadStarts) {
    manager->UpdateData();
    SetSaved("GoldCoin", "99999");  // changed after the call: not what was sent
    ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
    EXPECT_EQ(Member("goldCoin"), 1500);
}

// One saved key is overwritten with a bad value, and the row says what must be true once the
// uploads have come to rest.
struct FailureCase {
    const char* label;
    const char* key;
    const char* value;
    std::vector<bool>
        flags;  // display name, gold, gem, population, wave, soldiers, farmers, miners
    // Text that must appear somewhere in the log, either the service's refusal or the key or value
    // that could not be used.
    const char* logged;
    // Left out of the rows where a flag stays unset, since completion needs all eight. Only the
    // gold row sets it.
    bool announced = false;
};

// GoogleTest finds this by argument lookup and prints the label for a failing case, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second test base
// class next to the one Uploads already inherits.
class UploadFailure : public Uploads, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UploadFailure, LeavesItsFlagUnsetAndCompletionUnannounced) {
    const FailureCase& c = GetParam();
    // Overwritten after SetUp has registered and logged in, so the bad value reaches the upload
    // alone. That is also what makes "Lee" foreign: the account was created as "Kim".
    SetSaved(c.key, c.value);
    manager->UpdateData();
    // The flags, the log and the announcement are awaited together because none of them alone
    // marks the end. Without an expected announcement the last condition holds from the start, so
    // the check is repeated after Settle.
    ASSERT_TRUE(RunUntil([&] {
        return Flags() == c.flags && Logged(c.logged) && (announced > 0) == c.announced;
    })) << "flags "
        << ::testing::PrintToString(Flags()) << ", announced " << announced;
    Settle();  // and so it stays
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(announced, c.announced ? 1 : 0);
    EXPECT_EQ(Logged("AllDataUpdated"), c.announced);
}

// The labels become the last part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, UploadFailure,
    ::testing::Values(
        // The service only takes the account's own display name.
        FailureCase{"ForeignDisplayName",
                    "DisplayName",
                    "Lee",
                    {false, true, true, true, true, true, true, true},
                    "Failed to register task with invalid_value: displayName"},
        FailureCase{"GemNotANumber",
                    "Gem",
                    "a lot",
                    {true, true, false, true, true, true, true, true},
                    "a lot"},
        FailureCase{"PopulationMissing",
                    "MaxPopulation",
                    "",
                    {true, true, true, false, true, true, true, true},
                    "MaxPopulation"},
        // Gold and food set the same flag: a bad gold value is covered by the food upload.
        FailureCase{"GoldNotANumber",
                    "GoldCoin",
                    "12x",
                    {true, true, true, true, true, true, true, true},
                    "12x",
                    true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Uploads, AWaitingWatcherAnnouncesWhenALaterCallCompletes) {
    SetSaved("Gem", "broken");
    manager->UpdateData();
    // One late flag shows that uploads are getting through, and Settle then lets the rest finish.
    // With the gem upload refused, seven flags at most can be set, so nothing may be announced.
    ASSERT_TRUE(RunUntil([&] { return manager->minerNumberUpdated; }));
    Settle();
    EXPECT_EQ(announced, 0);
    SetSaved("Gem", "30");
    // With a valid gem value this call sets all eight flags. Its own watcher and the one left over
    // from the first call both see that, which gives two announcements.
    manager->UpdateData();
    ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
    Frames(10);
    EXPECT_EQ(announced, 2) << "the first call's watcher was still waiting";
    EXPECT_EQ(Member("gem"), 30);
}

TEST_F(Uploads, SignedOutUploadsFailWithTheServicesMessage) {
    manager->SignOut();
    manager->UpdateData();
    // The message proves that the uploads were tried and refused. Without it, the unset flags
    // below would also fit a call that did nothing.
    ASSERT_TRUE(RunUntil([&] { return Logged("Failed to register task with unauthenticated"); }));
    Settle();
    EXPECT_EQ(Flags(), std::vector<bool>(8, false));
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace online_test
