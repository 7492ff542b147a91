#pragma once
// The whole online service: storage, accounts, database, rankings, live streams and the HTTP
// server, wired together from the settings.
#include <memory>
#include <string>

#include "server/core/Settings.h"
#include "server/core/Storage.h"

namespace bulwark::service {

class Api;

class Service {
public:
    // Opens the storage, reads or creates the secret and builds the rankings; throws with a
    // readable message when any of it fails.
    // `open` opens the database URL of the settings: SQLite alone by default, both backends with
    // OpenAnyStorage.
    explicit Service(Settings settings, StorageOpener open = OpenStorage);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    void Start();
    void Stop();
    unsigned short Port() const;
    std::string Url() const;  // http://address:port

    const Settings& GetSettings() const;
    Api& GetApi();
    Storage& GetStorage();
    // Closes every open stream (clients reconnect with Last-Event-ID).
    void DropStreams();
    std::size_t OpenStreams() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace bulwark::service
