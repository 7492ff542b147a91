#pragma once
// HTTP/1.1 front of the service on Boost.Beast: one io_context run by a few threads, a strand
// per connection, storage work on a separate thread pool, server-sent events for live streams.
#include <memory>
#include <mutex>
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
    void Stop();
    unsigned short Port() const;

    // Closes every open stream (subscribers reconnect with Last-Event-ID).
    void DropStreams();
    std::size_t OpenStreams() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bulwark::service
