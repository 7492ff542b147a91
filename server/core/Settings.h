#pragma once
// Settings of the service: command-line options, optionally read from a config file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bulwark::service {

// The program's version (the game's project version).
extern const char* const kServiceVersion;

struct RateLimits {
    double signInPerMinute = 30;  // sign-in attempts per client address
    double signInBurst = 10;
    int signInFailuresBeforeLock = 5;  // failed sign-ins of one account (or one address x4)
    int signInLockSeconds = 300;
    double registrationsPerHour = 10;  // accounts created per client address
    double registrationBurst = 5;
    double chatPerSecond = 1;  // chat messages per account
    double chatBurst = 3;
};

struct Settings {
    std::string listenAddress = "127.0.0.1";
    unsigned short port = 8080;  // 0: any free port
    std::string databaseUrl = "sqlite:data/bulwark.sqlite";
    std::string secretFile = "data/server-secret";
    std::string developerId;  // account id whose chat and ranking rows are marked
    std::string storeLink;    // the game's store page, handed to clients for sharing
    int ioThreads = 2;
    int dbThreads = 4;        // storage connections
    int requestThreads = 64;  // threads that answer requests (waiting on storage, mostly)
    std::int64_t sessionSeconds = 30 * 24 * 3600;  // lifetime of a session (--session-hours)
    std::size_t maxBodyBytes = 4096;
    std::size_t maxChatCharacters = 200;
    std::size_t streamQueueBytes = 1 << 20;  // a live stream further behind is dropped
    int streamsPerAccount = 5;               // open streams of one account at once
    std::size_t resumeChildren = 1000;       // children a stream resumed with Last-Event-ID gets
    int heartbeatSeconds = 15;
    int maxConnections = 20000;       // open connections in total (streams too); more: 503
    int connectionsPerAddress = 256;  // of one client address; more: 429
    int headerSeconds = 5;            // to send a request's header and body once begun
    int idleSeconds = 60;             // a kept-alive connection waiting for its next request
    int drainSeconds = 10;            // on SIGTERM, for requests in flight to finish
    bool logRequests = false;
    RateLimits limits;
};

// Parses the command line (and the file named by --config). Returns nullopt after printing help
// or version; throws std::invalid_argument with a readable message for bad options.
std::optional<Settings> ParseSettings(int argc, const char* const* argv);

}  // namespace bulwark::service
