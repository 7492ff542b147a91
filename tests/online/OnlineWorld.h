#pragma once
// A headless game with the online service for tests: the shipped content, a save store and the
// installation's data folder in a fresh temporary folder, and a real service on a loopback port
// (or none, so that the account manager starts its own in-process service). Other players are
// plain service clients with credentials of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "server/client/ServiceClient.h"
#include "server/core/Service.h"
#include "tests/support/HeadlessGame.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {
class FirebaseManager;
}

namespace online_test {

// The registration entry's end character (a zero-width space) and the account address suffix.
inline constexpr const char* kEndCharacter = "\xE2\x80\x8B";
inline constexpr const char* kSuffix = "@bulwark.test";

using bulwark::service::ClientStatus;
using bulwark::service::Json;
using bulwark::service::ServiceClient;

// The service in this process on SQLite in `folder`, with limits loose enough for a test that
// signs up a dozen players from one address.
class TestService {
public:
    TestService(const std::filesystem::path& folder, const std::string& developerId = {});
    std::string Url() const { return service_->Url(); }

private:
    std::unique_ptr<bulwark::service::Service> service_;
};

// Another player: a client of the service with a credential of its own.
class OtherPlayer {
public:
    explicit OtherPlayer(const std::string& url);
    // Creates the account name@bulwark.test and names it; false with the reason logged.
    bool Register(const std::string& name);
    bool SignIn(const std::string& name);
    bool SetProfile(const Json& record);
    // Sets the profile of `accountId` (normally the own one); gives the service's answer.
    ClientStatus Write(const std::string& path, const Json& value);
    ClientStatus Post(const std::string& region, const Json& message);
    const std::string& Id() const { return client.CurrentAccountId(); }
    const std::string& Name() const { return client.CurrentDisplayName(); }

    ServiceClient client;
    std::string credential;
    std::string region = "US";

private:
    ClientStatus Wait(const std::function<void(std::function<void(const ClientStatus&)>)>& call);
};

// Polls `client` until `done` holds; false after `seconds`.
bool PollUntil(ServiceClient& client, const std::function<bool()>& done, double seconds = 10);

class OnlineWorld : public game::testing::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddLoaders(engine::AssetCatalogue& catalogue) override;

    // Starts a service of the test's own and points the game at it.
    void UseTestService(const std::string& developerId = {});
    // The account manager, set up by `configure` before it wakes.
    game::FirebaseManager* MakeManager(
        const std::function<void(game::FirebaseManager&)>& configure = {});
    // Runs frames (with real time passing, for the service's answers) until `done` holds.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10);
    // Runs frames for a while of real time, for checks that nothing (more) happens.
    void Settle(int milliseconds = 150);
    bool Logged(std::string_view part) const { return engine::Log::Contains(part, logStart); }
    bool Logged(std::string_view part, engine::LogLevel level) const {
        return engine::Log::Contains(part, level, logStart);
    }
    // Registers the player through the manager (the typed name plus the entry's end character).
    bool RegisterPlayer(game::FirebaseManager& manager, const std::string& name);
    bool LoginPlayer(game::FirebaseManager& manager, const std::string& name);
    std::shared_ptr<const engine::Asset> Template(const std::string& path);

    // Widgets made in code for screens assembled by a test.
    engine::GameObject* Widget(const std::string& name, engine::GameObject* parent);
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent);
    engine::Text* MakeText(const std::string& name, engine::GameObject* parent);
    engine::InputField* MakeInput(const std::string& name, engine::GameObject* parent);

    std::filesystem::path folder;
    std::filesystem::path playerFolder;
    std::unique_ptr<TestService> service;
    uint64_t logStart = 0;
};

}  // namespace online_test
