#include "server/core/Service.h"

#include <mutex>

#include "server/core/Accounts.h"
#include "server/core/Api.h"
#include "server/core/ChildHub.h"
#include "server/core/Clock.h"
#include "server/core/Database.h"
#include "server/core/HttpServer.h"
#include "server/core/Log.h"
#include "server/core/Rankings.h"
#include "server/core/SecretFile.h"
#include "server/core/Storage.h"

namespace bulwark::service {

// Declared in the order they are built; destroyed in reverse.
struct Service::Parts {
    Parts(Settings s, StorageOpener open) : settings(std::move(s)) {
        InitCrypto();
        secret = LoadOrCreateSecret(settings.secretFile);
        storage = open(settings.databaseUrl, settings.dbThreads);
        // Listen first, then read: a profile written meanwhile is applied by version either way.
        storage->SetChangeListener([this](const ChildChange& change) {
            if (change.node == kUsersNode)
                rankings.Apply(change.region, change.key, change.version, change.value);
            if (change.pushed) hubs.Publish(change);
        });
        storage->SetResyncListener([this] {
            rankings.Load(*storage);
            hubs.CatchUp(*storage);
            EndStreamsOfEndedSessions();
        });
        rankings.Load(*storage);
        accounts = std::make_unique<Accounts>(*storage, secret, settings);
        database = std::make_unique<Database>(*storage, settings, rankings);
        api = std::make_unique<Api>(settings, *storage, *accounts, *database, rankings, hubs);
        http = std::make_unique<HttpServer>(settings, *api);
        // Sign-outs through this instance, and through others sharing the storage.
        accounts->SetSignOutListener(
            [this](const std::string& tokenHash) { http->EndStreamsOf(tokenHash); });
        storage->SetSessionEndListener([this](const std::string& tokenHash) {
            WithHttp([&](HttpServer& front) { front.EndStreamsOf(tokenHash); });
        });
        storage->DeleteExpiredSessions(NowMs());
        std::lock_guard lock(servingMutex);
        serving = true;
    }
    // The storage's listening thread lives until the storage goes, after the front: from here on
    // what it hears no longer reaches the front.
    ~Parts() {
        std::lock_guard lock(servingMutex);
        serving = false;
    }

    // Runs `use` on the front while it is there (built and not yet being taken down).
    template <class Use>
    void WithHttp(Use&& use) {
        std::lock_guard lock(servingMutex);
        if (serving) use(*http);
    }

    // A sign-out through another instance while the notifications were lost was not heard: the
    // streams whose session is no longer stored end now.
    void EndStreamsOfEndedSessions() {
        WithHttp([&](HttpServer& front) {
            for (const auto& tokenHash : front.StreamSessions())
                if (!storage->SessionByTokenHash(tokenHash)) front.EndStreamsOf(tokenHash);
        });
    }

    Settings settings;
    SecretKey secret{};
    Rankings rankings;
    ChildHubs hubs;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<Database> database;
    std::unique_ptr<Api> api;
    std::unique_ptr<HttpServer> http;
    std::mutex servingMutex;
    bool serving = false;  // every part is made (a resync may come before) and none gone yet
};

Service::Service(Settings settings, StorageOpener open)
    : parts_(std::make_unique<Parts>(std::move(settings), open)) {}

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
    // Requests in flight are answered first; then the streams close (clients come back with
    // Last-Event-ID to another instance or after the restart).
    parts_->http->Drain(std::chrono::seconds(parts_->settings.drainSeconds));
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
