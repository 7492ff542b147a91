/*
 * Builds the parts of the service in dependency order and forwards the public calls to them.
 * Construction opens the storage, connects its change events to the rankings and live streams,
 * loads the rankings and creates the HTTP server; Start then begins serving. A stored change
 * travels from the storage listener to the rankings, the hubs or both.
 */
#include "core/Service.hpp"

#include "core/Accounts.hpp"
#include "core/Api.hpp"
#include "core/ChildHub.hpp"
#include "core/Clock.hpp"
#include "core/Database.hpp"
#include "core/HttpServer.hpp"
#include "core/Log.hpp"
#include "core/Rankings.hpp"
#include "core/SecretFile.hpp"
#include "core/Storage.hpp"

namespace bulwark::service {

// Declared in the order they are built; destroyed in reverse.
struct Service::Parts {
    explicit Parts(Settings s) : settings(std::move(s)) {
        InitCrypto();
        secret = LoadOrCreateSecret(settings.secretFile);
        storage = OpenStorage(settings.databaseUrl, settings.dbThreads);
        // Listen first, then read: a profile written meanwhile is applied by version either way.
        storage->SetChangeListener([this](const ChildChange& change) {
            // Changes under the users node update the rankings, while only pushed children go out
            // to live streams; an ordinary update never reaches the hubs.
            if (change.node == kUsersNode)
                rankings.Apply(change.region, change.key, change.version, change.value);
            if (change.pushed) hubs.Publish(change);
        });
        storage->SetResyncListener([this] {
            rankings.Load(*storage);
            hubs.CatchUp(*storage);
        });
        rankings.Load(*storage);
        accounts = std::make_unique<Accounts>(*storage, secret, settings);
        database = std::make_unique<Database>(*storage, settings);
        api = std::make_unique<Api>(settings, *storage, *accounts, *database, rankings, hubs);
        http = std::make_unique<HttpServer>(settings, *api);
        storage->DeleteExpiredSessions(NowMs());
    }

    Settings settings;
    SecretKey secret{};
    // Declared before storage because the storage listeners use both: members are destroyed in
    // reverse, so the storage goes first and can no longer call into them.
    Rankings rankings;
    ChildHubs hubs;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<Database> database;
    std::unique_ptr<Api> api;
    std::unique_ptr<HttpServer> http;
};

Service::Service(Settings settings) : parts_(std::make_unique<Parts>(std::move(settings))) {}

// Runs Stop again even after an explicit Stop, so the calls made there must tolerate being
// repeated.
Service::~Service() {
    Stop();
}

void Service::Start() {
    parts_->http->Start();
    Log(LogLevel::Info,
        "listening on " + Url() + " with " + parts_->storage->BackendName() + " storage");
}

void Service::Stop() {
    if (!parts_ || !parts_->http) return;
    parts_->hubs.Close();
    parts_->http->Stop();
}

unsigned short Service::Port() const {
    return parts_->http->Port();
}

std::string Service::Url() const {
    const std::string& address = parts_->settings.listenAddress;
    bool v6 = address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(Port());
}

const Settings& Service::GetSettings() const {
    return parts_->settings;
}
Api& Service::GetApi() {
    return *parts_->api;
}
Storage& Service::GetStorage() {
    return *parts_->storage;
}
void Service::DropStreams() {
    parts_->http->DropStreams();
}
std::size_t Service::OpenStreams() const {
    return parts_->http->OpenStreams();
}

}  // namespace bulwark::service
