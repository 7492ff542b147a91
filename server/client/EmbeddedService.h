#pragma once
// The whole online service inside the game's process, on a loopback port, with SQLite in the
// game's data folder: what the game uses when it is given no server URL.
#include <memory>
#include <string>

namespace bulwark::service {

class Service;

class EmbeddedService {
public:
    struct Options {
        std::string dataFolder;   // the service keeps its files in <dataFolder>/online/
        unsigned short port = 0;  // 0: any free port
        std::string developerId;
        std::string storeLink;
    };

    EmbeddedService();
    ~EmbeddedService();
    EmbeddedService(const EmbeddedService&) = delete;
    EmbeddedService& operator=(const EmbeddedService&) = delete;

    // Starts the service; false (with the reason in *error) when it cannot.
    bool Start(const Options& options, std::string* error = nullptr);
    void Stop();
    bool Running() const { return service_ != nullptr; }
    // "http://127.0.0.1:PORT" while running, empty otherwise.
    std::string Url() const;

private:
    std::unique_ptr<Service> service_;
};

}  // namespace bulwark::service
