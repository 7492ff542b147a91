#pragma once
// A small blocking HTTP client for the service tests (one connection per request), a reader of
// server-sent events, and helpers that register players.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/client/Credential.h"  // NewCredential
#include "server/core/Json.h"

namespace bulwark::service::test {

struct TestResponse {
    unsigned status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names
    Json Body() const;
    std::string Error() const;  // the "error" member of an error answer
};

class TestHttp {
public:
    explicit TestHttp(unsigned short port) : port_(port) {}

    TestResponse Send(const std::string& method, const std::string& target,
                      const std::string& body = "", const std::string& token = "",
                      const std::map<std::string, std::string>& headers = {}) const;
    TestResponse Get(const std::string& target, const std::string& token) const {
        return Send("GET", target, "", token);
    }
    TestResponse Put(const std::string& target, const Json& body, const std::string& token) const {
        return Send("PUT", target, body.dump(), token);
    }
    TestResponse Post(const std::string& target, const Json& body, const std::string& token) const {
        return Send("POST", target, body.dump(), token);
    }
    // Sends raw bytes and returns what the server answered before closing.
    std::string SendRaw(const std::string& bytes) const;
    unsigned short Port() const { return port_; }

private:
    unsigned short port_;
};

// One connection held open by the test, from a loopback source address of its choice (the
// service counts connections per client address).
class RawConnection {
public:
    RawConnection(unsigned short port, const std::string& sourceAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Send(const std::string& bytes);
    // What arrives within `timeout` (less when the server closes the connection first).
    std::string Read(std::chrono::milliseconds timeout);
    // True once the server has closed the connection (seen by a read).
    bool Closed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

struct Player {
    std::string email;
    std::string credential;
    std::string id;
    std::string token;
    std::string name;
};

// Creates an account (and sets its display name when `name` is not empty).
Player Register(const TestHttp& http, const std::string& email, const std::string& name);
Json ProfileOf(const Player& player, std::int64_t gold);
Json ChatMessage(const Player& player, const std::string& text);

struct SseEvent {
    std::string id;
    std::string event;
    std::string data;
};

// An open children-added stream.
class SseReader {
public:
    SseReader(unsigned short port, const std::string& target, const std::string& token,
              const std::string& lastEventId = "");
    ~SseReader();
    SseReader(const SseReader&) = delete;
    SseReader& operator=(const SseReader&) = delete;

    unsigned Status() const { return status_; }
    // The next event, or nullopt when none came within `timeout` or the stream ended.
    std::optional<SseEvent> Next(
        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Collects events until `count` have come or `timeout` passed.
    std::vector<SseEvent> Take(std::size_t count,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    bool Closed() const { return closed_; }

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    unsigned status_ = 0;
    std::string buffer_;
    bool closed_ = false;
};

}  // namespace bulwark::service::test
