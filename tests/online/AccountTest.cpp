// Registration and sign-in against a real service: the account is the typed name plus the
// suffix, the installation's credential is made once and kept private, the profile record is
// written from the player's data, and every failure is a warning with the fail notification.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Services.h"
#include "game/frontend/FirebaseManager.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

// Counts the manager's notifications while it lives.
struct Notifications {
    // Each counter goes up by one per notification, so a test can tell a single answer from a
    // repeated one.
    int registerFail = 0, registerSuccess = 0, loginFail = 0, loginSuccess = 0;
    game::FirebaseManager* manager = nullptr;
    // Subscribes under this object's address, and the lambdas write through that same address. The
    // object must therefore stay where it is while subscribed, and the manager must outlive it.
    void Watch(game::FirebaseManager& m) {
        manager = &m;
        m.registerFailEvent.Subscribe(this, [this] { ++registerFail; });
        m.registerSuccessEvent.Subscribe(this, [this] { ++registerSuccess; });
        m.loginFailEvent.Subscribe(this, [this] { ++loginFail; });
        m.loginSuccessEvent.Subscribe(this, [this] { ++loginSuccess; });
    }
    // Unsubscribes under the key Watch used, so the manager never calls into a counter that has
    // left scope. This matters where one manager is watched several times, as in the loop over
    // credential files.
    ~Notifications() {
        // The pointer is null if Watch was never called, and then there is nothing to undo.
        if (!manager) return;
        manager->registerFailEvent.Unsubscribe(this);
        manager->registerSuccessEvent.Unsubscribe(this);
        manager->loginFailEvent.Unsubscribe(this);
        manager->loginSuccessEvent.Unsubscribe(this);
    }
    // Tests wait on a total above zero, which ends the wait on any answer, and then check which
    // counter moved. A wrong kind of answer thus fails at once instead of running into the
    // timeout.
    int Total() const { return registerFail + registerSuccess + loginFail + loginSuccess; }
};

class Accounts : public OnlineWorld {
protected:
    // Must run before Register, which takes the profile from these saved values. They all differ,
    // so a field filled from the wrong key shows up: Population is 6 but MaxPopulation 11,
    // WorkerNumber 3 but FarmerNumber 2.
    void SeedPlayerData() {
        SetSaved("Grain", "300");
        SetSaved("Gem", "12");
        SetSaved("GoldCoin", "4500");
        SetSaved("WorkerNumber", "3");
        SetSaved("FarmerNumber", "2");
        SetSaved("Population", "6");
        SetSaved("MaxPopulation", "11");
        SetSaved("UnitUnlocked", "4");
        SetSaved("NextLevel", "9");
    }

    // The profile record at US/users/<id>, read through the manager's own connection.
    Json Profile(game::FirebaseManager& manager, const std::string& id) {
        Json value;
        bool done = false;
        manager.auth->GetValue("US/users/" + id, [&](const ClientStatus& s, const Json& v) {
            EXPECT_TRUE(s.ok) << s.Message();
            value = v;
            done = true;
        });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return value;
    }
};

// UseTestService is not called here, so the server address stays empty and the manager starts its
// own service inside the data folder.
TEST_F(Accounts, RegisteringRunsTheServiceInProcessAndWritesTheProfileFromThePlayerData) {
    SeedPlayerData();
    game::FirebaseManager* manager = MakeManager();
    Notifications seen;
    seen.Watch(*manager);

    manager->Register(std::string("Kim") + kEndCharacter);
    ASSERT_TRUE(RunUntil([&] { return seen.Total() > 0; })) << "no answer from the service";
    // Two more frames give a second notification the chance to arrive before the counts are
    // compared with exactly one.
    Frames(2);
    EXPECT_EQ(seen.registerSuccess, 1);
    EXPECT_EQ(seen.registerFail, 0);
    // The lines below dereference User, so a missing one has to end the test here.
    ASSERT_TRUE(manager->User);
    EXPECT_EQ(manager->User->userId.size(), 28u);
    EXPECT_EQ(manager->User->email, "Kim@bulwark.test");
    EXPECT_EQ(manager->User->displayName, "Kim");
    EXPECT_TRUE(std::filesystem::exists(playerFolder / "online" / "bulwark.sqlite"))
        << "the in-process service keeps its data in the game's folder";

    // The record is not awaited by the game; it lands shortly after.
    Json profile;
    // The condition is itself a full read that runs frames of its own. Until the record has been
    // written the value is no object, and the read is repeated.
    ASSERT_TRUE(RunUntil([&] {
        profile = Profile(*manager, manager->User->userId);
        return profile.is_object();
    }));
    std::vector<std::string> members;
    for (auto it = profile.begin(); it != profile.end(); ++it)
        members.push_back(it.key());
    // The comparison covers order as well as names. Sorted keys would put idCode right after
    // goldCoin, but it is expected last, so the members must keep the order they were written in.
    EXPECT_EQ(members, (std::vector<std::string>{"displayName", "email", "food", "gem", "goldCoin",
                                                 "minerNumber", "population", "soldierNumber",
                                                 "waveLevel", "idCode"}));
    EXPECT_EQ(profile["displayName"], "Kim");
    EXPECT_EQ(profile["email"], "Kim@bulwark.test");
    EXPECT_EQ(profile["food"], 300);
    EXPECT_EQ(profile["gem"], 12);
    EXPECT_EQ(profile["goldCoin"], 4500);
    // The miners come from WorkerNumber (3), not from FarmerNumber (2).
    EXPECT_EQ(profile["minerNumber"], 3);
    EXPECT_EQ(profile["population"], 11)
        << "the camp's residents (MaxPopulation), as uploads have it";
    // The soldier count is taken from UnitUnlocked and, below, the wave level from NextLevel.
    EXPECT_EQ(profile["soldierNumber"], 4);
    EXPECT_EQ(profile["waveLevel"], 9);
    int idCode = profile["idCode"].get<int>();
    EXPECT_GE(idCode, 0);
    // The range is half open: 9998 is the highest code that passes.
    EXPECT_LT(idCode, 9999);
    // The same code is also kept in the player's saved data, as text.
    EXPECT_EQ(Saved("IDCode"), std::to_string(idCode));
}

TEST_F(Accounts, TheCredentialIsMadeOnceKeptPrivateAndNeverLogged) {
    UseTestService();
    game::FirebaseManager* manager = MakeManager();
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    std::filesystem::path path = manager->CredentialPath();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(path.parent_path(), playerFolder);
    struct stat info {};
    // The mode is read from info below, so a failed stat must stop the test.
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string credential;
    std::ifstream(path) >> credential;
    // Base64 carries 6 bits per character, so 256 bits need 42.67, rounded up to 43 when no
    // padding is added.
    EXPECT_EQ(credential.size(), 43u) << "256 bits in URL-safe base64";

    // A second account of the same installation uses the same credential.
    ASSERT_TRUE(RegisterPlayer(*manager, "Lee"));
    std::string again;
    std::ifstream(path) >> again;
    EXPECT_EQ(again, credential);

    ASSERT_TRUE(LoginPlayer(*manager, "Kim"));
    // logStart is taken in SetUp, so the search covers both registrations and the sign-in, at
    // every log level.
    for (const auto& line : engine::Log::LinesSince(logStart))
        EXPECT_EQ(line.text.find(credential), std::string::npos) << line.text;
}

// Nothing stands for an entry that is dropped without a notification or a warning.
enum class Outcome { Success, Fail, Nothing };

// One typed name and the answer it should get. The warning is null where none is expected.
struct RegisterCase {
    const char* label;
    std::string displayed;  // the entry's text, end character included
    Outcome outcome;
    const char* warning;  // part of the failure's warning
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const RegisterCase& c, std::ostream* out) {
    *out << c.label;
}

class Registration : public Accounts, public ::testing::WithParamInterface<RegisterCase> {};

// Bob is registered by a separate client with its own credential before the manager acts, so the
// cases that reuse his name collide with an account of another installation.
TEST_P(Registration, AnswersWithOneNotificationOrNone) {
    const RegisterCase& c = GetParam();
    UseTestService();
    OtherPlayer bob(service->Url());
    ASSERT_TRUE(bob.Register("Bob"));
    game::FirebaseManager* manager = MakeManager();
    Notifications seen;
    seen.Watch(*manager);

    manager->Register(c.displayed);
    if (c.outcome == Outcome::Nothing) {
        // No event will come to wait for, so frames run for a fixed time and the counters must
        // still be zero afterwards.
        Settle();
        EXPECT_EQ(seen.Total(), 0);
        EXPECT_FALSE(Logged("Failed to register task with"));
        EXPECT_FALSE(manager->User);
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return seen.Total() > 0; }));
    // Further frames would expose a second notification, such as a success followed by a failure.
    Frames(5);
    EXPECT_EQ(seen.registerSuccess, c.outcome == Outcome::Success ? 1 : 0);
    EXPECT_EQ(seen.registerFail, c.outcome == Outcome::Fail ? 1 : 0);
    // Registering must not raise the sign-in events, even though it leaves a user behind.
    EXPECT_EQ(seen.loginFail + seen.loginSuccess, 0);
    if (c.warning) {
        EXPECT_TRUE(Logged(std::string("Failed to register task with ") + c.warning,
                           engine::LogLevel::Warning));
    }
}

// The length limit counts characters, not bytes: six Hangul syllables take 18 bytes in UTF-8 and
// pass, while seven ASCII letters are refused. BOB collides with Bob because addresses are
// compared without regard to case. An entry that is empty once the end character is taken off
// never reaches the service.
INSTANTIATE_TEST_SUITE_P(
    Names, Registration,
    ::testing::Values(
        RegisterCase{"Accepted", std::string("Kim") + kEndCharacter, Outcome::Success, nullptr},
        RegisterCase{"SixCharacters", std::string("가나다라마바") + kEndCharacter, Outcome::Success,
                     nullptr},
        RegisterCase{"Taken", std::string("Bob") + kEndCharacter, Outcome::Fail, "email_taken"},
        RegisterCase{"TakenInOtherCase", std::string("BOB") + kEndCharacter, Outcome::Fail,
                     "email_taken"},
        // The account is made, but the service refuses the name: the second step fails.
        RegisterCase{"SevenCharacters", std::string("ABCDEFG") + kEndCharacter, Outcome::Fail,
                     "invalid_value: displayName"},
        RegisterCase{"Blank", std::string("Bo b") + kEndCharacter, Outcome::Fail, "invalid_value"},
        RegisterCase{"Empty", "", Outcome::Nothing, nullptr},
        RegisterCase{"OnlyTheEndCharacter", kEndCharacter, Outcome::Nothing, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Accounts, RegistrationWithoutADataFolderFails) {
    UseTestService();
    // Cleared before the manager is made. The service itself is reachable here, so what fails is
    // the credential, which has no folder to be kept in.
    engine::Services::Get().dataFolder.clear();
    game::FirebaseManager* manager = MakeManager();
    Notifications seen;
    seen.Watch(*manager);
    manager->Register(std::string("Kim") + kEndCharacter);
    // Two frames are enough because this failure is found locally, without a round trip to the
    // service.
    Frames(2);
    EXPECT_EQ(seen.registerFail, 1);
    EXPECT_TRUE(Logged("Failed to register task with no data folder", engine::LogLevel::Warning));
}

// With an empty server address the manager falls back to the in-process service, which cannot
// start without a folder. The result is a null connection, with the reason kept as text.
TEST_F(Accounts, WithoutAServerTheInProcessServiceNeedsADataFolder) {
    engine::Services::Get().dataFolder.clear();
    game::FirebaseManager* manager = MakeManager();
    EXPECT_EQ(manager->Connection(), nullptr);
    EXPECT_NE(manager->ConnectionError().find("data folder"), std::string::npos);
}

TEST_F(Accounts, AMalformedServerAddressIsAConnectionErrorNotACrash) {
    // The scheme is checked before anything is sent, so the failure arrives within two frames and
    // without network access.
    engine::Services::Get().serverUrl = "ftp://nowhere";
    game::FirebaseManager* manager = MakeManager();
    Notifications seen;
    seen.Watch(*manager);
    manager->Login("Kim");
    Frames(2);
    EXPECT_EQ(seen.loginFail, 1);
    // Sign-in failures carry the same "Failed to register task with" prefix as registration
    // failures.
    EXPECT_TRUE(Logged("Failed to register task with service URL must start with http://"));
}

// One sign-in attempt. The address is expected in the log whether or not the attempt succeeds, and
// failure is null for the successful cases.
struct LoginCase {
    const char* label;
    const char* userName;
    bool forceLogin;
    bool dropCredential;
    bool success;
    const char* address;  // the address logged as a warning
    const char* failure;
};

void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.label;
}

class SignIn : public Accounts, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SignIn, UsesTheStoredNameAndTheInstallationsCredential) {
    const LoginCase& c = GetParam();
    UseTestService();
    // The callback runs before the manager is activated, so both fields are in place when it
    // starts.
    game::FirebaseManager* manager = MakeManager([&](game::FirebaseManager& m) {
        m.forceLogin = c.forceLogin;
        m.loginID = "Dev@bulwark.test";
    });
    // Both accounts share the installation's one credential, which is why the forced address can
    // sign in as Dev while the stored name is Kim.
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    ASSERT_TRUE(RegisterPlayer(*manager, "Dev"));
    // Registering leaves User set. Without the reset, the check after a refused sign-in would find
    // the old user.
    manager->User.reset();
    // Removed only after both registrations, since registering would make the file again.
    if (c.dropCredential) std::filesystem::remove(manager->CredentialPath());
    // Taken after the setup, so that lines logged by the two registrations cannot satisfy the
    // checks below.
    uint64_t since = engine::Log::NextIndex();
    Notifications seen;
    seen.Watch(*manager);

    manager->Login(c.userName);
    ASSERT_TRUE(RunUntil([&] { return seen.Total() > 0; }));
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains(c.address, engine::LogLevel::Warning, since));
    EXPECT_EQ(seen.loginSuccess, c.success ? 1 : 0);
    EXPECT_EQ(seen.loginFail, c.success ? 0 : 1);
    if (c.success) {
        ASSERT_TRUE(manager->User);
        std::string name = std::string(c.address).substr(0, 3);
        EXPECT_EQ(manager->User->displayName, name);
        EXPECT_TRUE(engine::Log::Contains(
            "User signed in successfully: " + name + " (" + c.address + ")", since));
        EXPECT_TRUE(manager->auth->SignedIn());
    } else {
        EXPECT_FALSE(manager->User);
        EXPECT_TRUE(engine::Log::Contains(std::string("Failed to register task with ") + c.failure,
                                          engine::LogLevel::Warning, since));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SignIn,
    ::testing::Values(
        LoginCase{"StoredName", "Kim", false, false, true, "Kim@bulwark.test", nullptr},
        LoginCase{"TrailingLineFeed", "Kim\n", false, false, true, "Kim@bulwark.test", nullptr},
        LoginCase{"BlanksAndCarriageReturn", " Ki m\r", false, false, true, "Kim@bulwark.test",
                  nullptr},
        LoginCase{"ForcedAddress", "Kim", true, false, true, "Dev@bulwark.test", nullptr},
        LoginCase{"UnknownName", "Lee", false, false, false, "Lee@bulwark.test",
                  "invalid_credentials"},
        LoginCase{"NoCredential", "Kim", false, true, false, "Kim@bulwark.test",
                  "this installation has no account credential"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Accounts, AnUnreadableCredentialFileIsReportedAndLeftAsItWas) {
    UseTestService();
    game::FirebaseManager* manager = MakeManager();
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    // Null content keeps the good credential, so that the second case fails on its mode alone.
    struct Case {
        const char* label;
        const char* content;
        unsigned mode;
        const char* reported;
    } cases[] = {
        {"too short", "abc", 0600, "does not hold a credential"},
        {"readable by others", nullptr, 0644, "readable"},
    };
    std::string path = manager->CredentialPath();
    std::string good;
    std::ifstream(path) >> good;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Truncating an existing file keeps its mode, so the permissions are set separately
        // afterwards.
        if (c.content) std::ofstream(path, std::ios::trunc) << c.content;
        // The values of std::filesystem::perms match the POSIX octal bits, so the cast from 0644
        // is exact.
        std::filesystem::permissions(path, static_cast<std::filesystem::perms>(c.mode));
        uint64_t since = engine::Log::NextIndex();
        // Declared inside the loop, so each case counts from zero and unsubscribes before the next
        // one starts.
        Notifications seen;
        seen.Watch(*manager);
        manager->Login("Kim");
        ASSERT_TRUE(RunUntil([&] { return seen.Total() > 0; }));
        EXPECT_EQ(seen.loginFail, 1);
        EXPECT_TRUE(engine::Log::Contains(c.reported, engine::LogLevel::Warning, since));
        EXPECT_TRUE(engine::Log::Contains(path, engine::LogLevel::Warning, since))
            << "the warning names the file";
        std::string now;
        std::ifstream(path) >> now;
        EXPECT_EQ(now, c.content ? c.content : good) << "the file is not replaced";
        // Put the good credential back for the next case.
        std::ofstream(path, std::ios::trunc) << good;
        // The 0644 of the second case would otherwise remain and make the final sign-in fail.
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The restored file works again, so the refusals left no lasting state in the manager.
    EXPECT_TRUE(LoginPlayer(*manager, "Kim"));
}

// Registration and sign-in read the credential through one path: a registration makes it when
// it is missing, a sign-in never does; a file that is no credential is refused by both alike.
TEST_F(Accounts, RegistrationMakesTheCredentialSignInOnlyReadsIt) {
    // ReadCredential is called directly and works on the local file alone, so no test service is
    // needed.
    game::FirebaseManager* manager = MakeManager();
    const std::string path = manager->CredentialPath();
    // The cases run in order and build on one another: the third reads the file that the second
    // made.
    struct Case {
        const char* label;
        const char* content;  // the file before the read; null: no file
        bool mustExist;       // a sign-in
        bool given;           // a credential comes back
        const char* problem;  // part of the reason when none does
        bool fileAfter;       // the file exists after the read
    } cases[] = {
        {"sign-in before any registration", nullptr, true, false, "register first", false},
        {"registration makes it", nullptr, false, true, nullptr, true},
        {"sign-in reads the one made", "", true, true, nullptr, true},
        {"registration over a broken file", "abc", false, false, "does not hold a credential",
         true},
        {"sign-in over a broken file", "abc", true, false, "does not hold a credential", true},
    };
    std::string made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.content) {
            std::filesystem::remove(path);
        } else if (*c.content) {
            std::ofstream(path, std::ios::trunc) << c.content;
            // The mode is set to owner only, so the refusal can come from the content and not from
            // the permissions.
            std::filesystem::permissions(
                path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        std::string problem;
        std::string credential = manager->ReadCredential(c.mustExist, problem);
        // Exactly one of the two results is filled: a credential on success, or the reason on
        // failure.
        EXPECT_EQ(!credential.empty(), c.given) << problem;
        EXPECT_EQ(problem.empty(), c.given);
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
        if (c.content && *c.content) {
            EXPECT_NE(problem.find(path), std::string::npos) << "the reason names the file";
            std::string now;
            std::ifstream(path) >> now;
            EXPECT_EQ(now, c.content) << "a broken file is left as it was";
        }
        EXPECT_EQ(std::filesystem::exists(path), c.fileAfter);
        if (c.given) {
            // The first credential handed out is remembered, and later ones must equal it.
            if (made.empty()) made = credential;
            EXPECT_EQ(credential, made) << "one credential per installation";
        }
    }
    // Also fails if no case handed out a credential, since made would then still be empty.
    EXPECT_EQ(made.size(), 43u);
}

TEST_F(Accounts, AnotherInstallationCannotSignInAsThePlayer) {
    UseTestService();
    game::FirebaseManager* manager = MakeManager();
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    // Same name, the credential of another installation.
    OtherPlayer impostor(service->Url());
    EXPECT_FALSE(impostor.SignIn("Kim"));
}

TEST_F(Accounts, SigningOutEndsTheSessionButKeepsTheAccount) {
    UseTestService();
    game::FirebaseManager* manager = MakeManager();
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    ASSERT_TRUE(LoginPlayer(*manager, "Kim"));
    manager->SignOut();
    EXPECT_FALSE(manager->auth->SignedIn());
    // User outlives the session, so whether someone is signed in must be asked of auth and not
    // read from this pointer.
    ASSERT_TRUE(manager->User);
    EXPECT_EQ(manager->User->displayName, "Kim");
    // Ten frames leave time for a late failure caused by ending the session.
    Frames(10);
    EXPECT_FALSE(Logged("Failed to register task with"));
}

}  // namespace
}  // namespace online_test
