/*
 * Turns the game's few options into service settings and owns the one running Service. The owned
 * pointer is the whole state: set means running, and Start, Stop, Url and the destructor all go by
 * it.
 */
#include "server/client/EmbeddedService.h"

#include <filesystem>

#include "server/core/Service.h"

namespace bulwark::service {

EmbeddedService::EmbeddedService() = default;

EmbeddedService::~EmbeddedService() {
    Stop();
}

bool EmbeddedService::Start(const Options& options, std::string* error) {
    Stop();
    auto folder = std::filesystem::path(options.dataFolder) / "online";
    Settings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = options.port;
    settings.databaseUrl = "sqlite:" + (folder / "bulwark.sqlite").string();
    settings.secretFile = (folder / "server-secret").string();
    settings.developerId = options.developerId;
    settings.storeLink = options.storeLink;
    settings.ioThreads = 1;
    settings.dbThreads = 2;
    settings.requestThreads = 4;
    settings.maxConnections = 256;  // one player's game
    try {
        // Built and started in a local first, so a throw from either step leaves service_ null and
        // Running() false.
        auto service = std::make_unique<Service>(settings);
        service->Start();
        service_ = std::move(service);
        return true;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

void EmbeddedService::Stop() {
    // Makes a repeated Stop harmless, which Start and the destructor rely on.
    if (!service_) return;
    service_->Stop();
    service_.reset();
}

std::string EmbeddedService::Url() const {
    return service_ ? service_->Url() : std::string();
}

}  // namespace bulwark::service
