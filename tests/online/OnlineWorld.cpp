/*
 * Runs a real service and a headless game side by side, so online tests can drive both from one
 * thread. TestService starts a server on a free port, OtherPlayer acts as a foreign installation
 * through its own client, and OnlineWorld builds the scene, the save folder and the manager.
 * Network answers arrive only while someone pumps: PollUntil polls a bare client, and RunUntil
 * advances scene frames. The blocking helpers wrap one of these two loops around a callback. A
 * test calls UseTestService before MakeManager, because the manager takes its server address from
 * the shared Services.
 */
#include "tests/online/OnlineWorld.h"

#include <chrono>
#include <thread>

#include "engine/core/Audio.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/core/Fatal.h"
#include "game/core/Singleton.h"
#include "game/frontend/FirebaseManager.h"
#include "server/client/Credential.h"
#include "server/core/Settings.h"

namespace online_test {

// Returns true as soon as the condition holds, without polling if it already does. The deadline is
// looked at after a poll, so even a limit of zero seconds gets one.
bool PollUntil(ServiceClient& client, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        client.Poll();
        // Checked again right after the poll, to spare the sleep and to let an answer count even
        // if the deadline has just passed.
        if (done()) break;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TestService::TestService(const std::filesystem::path& folder, const std::string& developerId) {
    bulwark::service::Settings settings;
    // Port 0 lets the system choose a free port, so parallel runs do not collide. Tests get the
    // real address from Url().
    settings.port = 0;
    settings.databaseUrl = "sqlite:" + (folder / "service" / "bulwark.sqlite").string();
    settings.secretFile = (folder / "service" / "secret").string();
    settings.developerId = developerId;
    settings.storeLink = "https://store.test/bulwark";
    settings.ioThreads = 1;
    settings.dbThreads = 2;
    // The limits are set high because tests register and sign in many times within seconds from
    // one address.
    settings.limits.registrationsPerHour = 1000;
    settings.limits.registrationBurst = 100;
    settings.limits.signInPerMinute = 1000;
    settings.limits.signInBurst = 100;
    settings.limits.chatBurst = 50;
    service_ = std::make_unique<bulwark::service::Service>(settings);
    service_->Start();
}

// Every instance gets a fresh credential, which makes it a separate installation to the service.
OtherPlayer::OtherPlayer(const std::string& url)
    : client(url), credential(bulwark::service::NewCredential()) {}

// Makes an asynchronous client call blocking. The caller is handed a completion function to pass
// on, and the client is polled until it is called. A timeout comes back as a failed status with
// the error "timeout".
ClientStatus OtherPlayer::Wait(
    const std::function<void(std::function<void(const ClientStatus&)>)>& call) {
    bool done = false;
    ClientStatus result;
    call([&](const ClientStatus& status) {
        done = true;
        result = status;
    });
    if (!PollUntil(client, [&] { return done; })) {
        result.ok = false;
        result.error = "timeout";
    }
    return result;
}

// Takes two steps, the account and then its display name. If the second is refused the result is
// false although the account exists.
bool OtherPlayer::Register(const std::string& name) {
    std::string email = name + kSuffix;
    ClientStatus created = Wait([&](auto done) {
        // The client's callback has a second argument that Wait does not take, so the lambda drops
        // it. It holds its own copy of done because the call returns before the answer comes.
        client.CreateAccount(email, credential,
                             [done](const ClientStatus& s, const auto&) { done(s); });
    });
    if (!created.ok) {
        ADD_FAILURE() << "creating " << email << ": " << created.Message();
        return false;
    }
    ClientStatus named = Wait([&](auto done) {
        client.SetDisplayName(name, [done](const ClientStatus& s, const auto&) { done(s); });
    });
    if (!named.ok) ADD_FAILURE() << "naming " << name << ": " << named.Message();
    return named.ok;
}

bool OtherPlayer::SignIn(const std::string& name) {
    ClientStatus status = Wait([&](auto done) {
        client.SignIn(name + kSuffix, credential,
                      [done](const ClientStatus& s, const auto&) { done(s); });
    });
    // A refusal is not recorded as a test failure here, unlike in Register, because tests also
    // expect it.
    return status.ok;
}

ClientStatus OtherPlayer::Write(const std::string& path, const Json& value) {
    return Wait([&](auto done) { client.SetValue(path, value, done); });
}

bool OtherPlayer::SetProfile(const Json& record) {
    // The record is stored under the player's own id, so an account must be registered or signed
    // in first.
    ClientStatus status = Write(region + "/users/" + Id(), record);
    if (!status.ok) ADD_FAILURE() << "profile of " << Name() << ": " << status.Message();
    return status.ok;
}

ClientStatus OtherPlayer::Post(const std::string& path, const Json& message) {
    return Wait([&](auto done) {
        client.Push(path, message, [done](const ClientStatus& s, const std::string&) { done(s); });
    });
}

void OnlineWorld::SetUp() {
    game::ClearFatal();
    MakeFolder("online");
    folder = root;
    playerFolder = folder / "player";
    // The folder has to exist before the save store is opened on it.
    std::filesystem::create_directories(playerFolder);
    store = std::make_unique<engine::SaveStore>(playerFolder);
    StartGame({.seed = 7, .clockAt = std::nullopt, .undecodedSprites = false});
    engine::Services& s = engine::Services::Get();
    s.dataFolder = playerFolder.string();
    s.systemLanguage = "en";
    // An empty address selects the manager's in-process service. UseTestService replaces it.
    s.serverUrl.clear();
    logStart = engine::Log::NextIndex();
}

void OnlineWorld::AddLoaders(engine::AssetCatalogue& catalogue) {
    engine::RegisterUiLoaders(catalogue);
}

void OnlineWorld::TearDown() {
    // The scene goes first, so the manager's connection is closed while the service still runs.
    // The base class cleans up last.
    EndScene();
    service.reset();
    HeadlessGameTest::TearDown();
}

void OnlineWorld::UseTestService(const std::string& developerId) {
    service = std::make_unique<TestService>(folder, developerId);
    engine::Services::Get().serverUrl = service->Url();
}

game::FirebaseManager* OnlineWorld::MakeManager(
    const std::function<void(game::FirebaseManager&)>& configure) {
    engine::GameObject* holder = scene->CreateObject("FirebaseManager");
    // Kept inactive until the fields are set, so the component does not start up without its
    // suffix or the test's configuration.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<game::FirebaseManager>();
    manager->accountAddressSuffix = kSuffix;
    if (configure) configure(*manager);
    holder->SetActive(true);
    return manager;
}

bool OnlineWorld::RunUntil(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Each pass advances the game by a fixed sixtieth of a second, however little real time
        // has gone by. The deadline is in real time, so many game seconds can pass while waiting.
        scene->Frame(1.0f / 60.0f);
        if (done()) break;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OnlineWorld::Settle(int milliseconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The limit given to RunUntil lies one second past the condition: for 300 ms it is 1.3 s, so
    // the wait normally ends on the condition.
    RunUntil([&] { return std::chrono::steady_clock::now() > until; }, milliseconds / 1000.0 + 1);
}

// Returns false both for a refusal and for no answer in time. It subscribes under the fixture's
// address, so a test's own Notifications object can listen alongside.
bool OnlineWorld::RegisterPlayer(game::FirebaseManager& manager, const std::string& name) {
    int outcome = 0;
    manager.registerSuccessEvent.Subscribe(this, [&] { outcome = 1; });
    manager.registerFailEvent.Subscribe(this, [&] { outcome = -1; });
    // The end character is added because Register expects the entry's displayed text. Login takes
    // the bare name.
    manager.Register(name + kEndCharacter);
    bool answered = RunUntil([&] { return outcome != 0; });
    // Both handlers refer to the local outcome, so they have to be removed before returning, also
    // after a timeout.
    manager.registerSuccessEvent.Unsubscribe(this);
    manager.registerFailEvent.Unsubscribe(this);
    return answered && outcome == 1;
}

bool OnlineWorld::LoginPlayer(game::FirebaseManager& manager, const std::string& name) {
    int outcome = 0;
    manager.loginSuccessEvent.Subscribe(this, [&] { outcome = 1; });
    manager.loginFailEvent.Subscribe(this, [&] { outcome = -1; });
    manager.Login(name);
    bool answered = RunUntil([&] { return outcome != 0; });
    manager.loginSuccessEvent.Unsubscribe(this);
    manager.loginFailEvent.Unsubscribe(this);
    return answered && outcome == 1;
}

std::shared_ptr<const engine::Asset> OnlineWorld::Template(const std::string& path) {
    auto asset = catalogue->LoadFile(path, "template");
    // A missing template is recorded as a failure, but the null pointer is still returned and the
    // test goes on.
    EXPECT_TRUE(asset) << path;
    return asset;
}

engine::GameObject* OnlineWorld::Widget(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = scene->CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>();
    return o;
}

engine::Button* OnlineWorld::MakeButton(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = Widget(name, parent);
    // The image is added before the button, giving the widget something to draw.
    o->AddComponent<engine::Image>();
    return o->AddComponent<engine::Button>();
}

engine::Text* OnlineWorld::MakeText(const std::string& name, engine::GameObject* parent) {
    return Widget(name, parent)->AddComponent<engine::Text>();
}

engine::InputField* OnlineWorld::MakeInput(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = Widget(name, parent);
    o->AddComponent<engine::Image>();
    auto* field = o->AddComponent<engine::InputField>();
    // The field shows its content through a separate text object, which is made as its child and
    // has to be linked by hand.
    field->textComponent = MakeText("Text", o);
    return field;
}

}  // namespace online_test
