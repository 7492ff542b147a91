#pragma once
// HTTP/1.1 front of the service on Boost.Beast: one io_context run by a few threads, a strand
// per connection, storage work on a separate thread pool, server-sent events for live streams.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/core/Api.h"
#include "server/core/Settings.h"

namespace bulwark::service {

class HttpServer {
public:
    HttpServer(const Settings& settings, Api& api);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket and starts the threads; throws when the address is taken.
    void Start();
    // Stops accepting connections and waits up to `grace` for the requests in flight to be
    // answered (a kept-alive connection is closed after its answer). Streams stay open.
    void Drain(std::chrono::milliseconds grace);
    void Stop();
    unsigned short Port() const;

    // Closes every open stream (subscribers reconnect with Last-Event-ID).
    void DropStreams();
    std::size_t OpenStreams() const;
    // Closes the streams opened with the session of this token hash (signed out).
    void EndStreamsOf(const std::string& sessionHash);
    // The token hashes of the sessions the open streams were opened with, each once.
    std::vector<std::string> StreamSessions() const;
    std::size_t OpenConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bulwark::service
