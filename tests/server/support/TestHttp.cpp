/*
 * Speaks HTTP/1.1 over plain loopback sockets, so that tests control and see the exact bytes.
 * TestHttp opens a connection for each request, reads until the server closes it and splits the
 * answer into status, headers and body; Register builds on it to make a player whose token later
 * requests carry. RawConnection and SseReader keep one connection open and remember in closed_
 * that it has ended. Their waits are turned into a fixed deadline first, so data that trickles in
 * cannot stretch them.
 */
#include "tests/server/support/TestHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

#include "server/client/Credential.h"

namespace bulwark::service::test {
namespace {

int Connect(unsigned short port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot connect to the service on port " + std::to_string(port));
    }
    return fd;
}

void WriteAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error, where SIGPIPE would end the test process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server closed early (e.g. an oversized body)
        sent += static_cast<std::size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string out;
    char chunk[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Ten seconds without data end the read, counted afresh after each chunk. What has arrived
        // by then is returned, so a caller cannot tell this from a normal close.
        if (::poll(&p, 1, 10000) <= 0) break;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
}

std::string Lower(std::string text) {
    // Changes ASCII letters alone, so the result does not depend on the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

Json TestResponse::Body() const {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is_object()
    // in Error() reports as false.
    return Json::parse(body, nullptr, false);
}

std::string TestResponse::Error() const {
    Json parsed = Body();
    return parsed.is_object() && parsed.contains("error") ? parsed["error"].get<std::string>() : "";
}

RawConnection::RawConnection(unsigned short port, const std::string& sourceAddress) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    // The source port stays 0, so the system picks a free one; the address alone is fixed, for
    // example 127.0.0.2.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        ::close(fd_);
        // The socket is closed before each throw because the destructor does not run for an object
        // whose constructor failed.
        throw std::runtime_error("cannot bind a test connection to " + sourceAddress);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot connect to the service on port " + std::to_string(port));
    }
}

RawConnection::~RawConnection() {
    ::close(fd_);
}

void RawConnection::Send(const std::string& bytes) {
    WriteAll(fd_, bytes);
}

std::string RawConnection::Read(std::chrono::milliseconds timeout) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char chunk[8192];
    while (!closed_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Without this check a negative remainder would make poll wait without limit.
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            // A reset counts as closed too. A timeout leaves the flag false, so a later Read can
            // go on with the same connection.
            closed_ = true;
            break;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
}

std::string TestHttp::SendRaw(const std::string& bytes) const {
    int fd = Connect(port_);
    // Shutting the write side afterwards shows the server the end of input, even if the bytes are
    // an unfinished request, while the answer can still be read.
    WriteAll(fd, bytes);
    ::shutdown(fd, SHUT_WR);
    std::string answer = ReadAll(fd);
    ::close(fd);
    return answer;
}

TestResponse TestHttp::Send(const std::string& method, const std::string& target,
                            const std::string& body, const std::string& token,
                            const std::map<std::string, std::string>& headers) const {
    // Connection: close makes the server end the connection after its answer; otherwise ReadAll
    // would sit out its ten seconds.
    std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    // A caller's own type replaces the JSON default. The lookup is case-sensitive, so the key must
    // be spelled just like this.
    bool hasType = headers.count("Content-Type") > 0;
    for (auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (!body.empty() && !hasType) request += "Content-Type: application/json\r\n";
    // An empty POST or PUT still states a length of 0, while a GET without a body sends no length.
    if (!body.empty() || method == "POST" || method == "PUT")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    std::string raw = SendRaw(request);
    TestResponse response;
    auto headEnd = raw.find("\r\n\r\n");
    // Status 0 tells the test that no complete head came. In "HTTP/1.1 200" the code fills
    // positions 9 to 11, hence at least 12 characters.
    if (raw.size() < 12 || headEnd == std::string::npos) return response;
    response.status = static_cast<unsigned>(std::stoi(raw.substr(9, 3)));
    std::size_t line = raw.find("\r\n") + 2;
    while (line < headEnd) {
        // For the last header this finds the start of the blank-line sequence, so end equals
        // headEnd and the step past it ends the loop.
        auto end = raw.find("\r\n", line);
        auto colon = raw.find(':', line);
        // In a line without a colon the search runs on into later text or finds none, and the line
        // is skipped.
        if (colon < end) {
            std::string value = raw.substr(colon + 1, end - colon - 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(value.begin());
            // When a name comes twice, the later value replaces the earlier one.
            response.headers[Lower(raw.substr(line, colon - line))] = value;
        }
        line = end + 2;
    }
    response.body = raw.substr(headEnd + 4);
    return response;
}

Player Register(const TestHttp& http, const std::string& email, const std::string& name) {
    Player player;
    player.email = email;
    player.credential = NewCredential();
    // The token is empty because the account does not exist yet; the answer supplies the one used
    // from here on.
    auto created =
        http.Post("/v1/accounts", Json{{"email", email}, {"credential", player.credential}}, "");
    if (created.status != 201)
        throw std::runtime_error("registration of " + email + " failed: " + created.body);
    Json body = created.Body();
    player.id = body["accountId"];
    player.token = body["token"];
    if (!name.empty()) {
        auto named =
            http.Put("/v1/accounts/me/displayName", Json{{"displayName", name}}, player.token);
        if (named.status != 200) throw std::runtime_error("naming failed: " + named.body);
        // Set after the server accepted it. With an empty name it stays empty, and ProfileOf and
        // ChatMessage then send an empty displayName.
        player.name = name;
    }
    return player;
}

Json ProfileOf(const Player& player, std::int64_t gold) {
    // Everything but the player's name and email and the gold is fixed, so tests can tell one
    // written profile from another by goldCoin.
    return Json{{"displayName", player.name},
                {"email", player.email},
                {"food", 10},
                {"gem", 3},
                {"goldCoin", gold},
                {"minerNumber", 1},
                {"population", 5},
                {"soldierNumber", 2},
                {"waveLevel", 4},
                {"idCode", 1234}};
}

Json ChatMessage(const Player& player, const std::string& text) {
    return Json{{"displayName", player.name}, {"senderUserId", player.id}, {"message", text}};
}

SseReader::SseReader(unsigned short port, const std::string& target, const std::string& token,
                     const std::string& lastEventId) {
    fd_ = Connect(port);
    std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    // Names the last event already seen, by which a server-sent events client asks to resume after
    // it.
    if (!lastEventId.empty()) request += "Last-Event-ID: " + lastEventId + "\r\n";
    request += "\r\n";
    WriteAll(fd_, request);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits up to ten seconds for the whole head. One read may also bring the first events along
    // with it.
    while (buffer_.find("\r\n\r\n") == std::string::npos)
        if (!Fill(deadline)) break;
    if (buffer_.size() >= 12) status_ = static_cast<unsigned>(std::stoi(buffer_.substr(9, 3)));
    auto headEnd = buffer_.find("\r\n\r\n");
    // Bytes after the head stay in the buffer for Next. Without a complete head the buffer is
    // emptied, so that a partial head is not parsed as events.
    buffer_ = headEnd == std::string::npos ? std::string() : buffer_.substr(headEnd + 4);
}

SseReader::~SseReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool SseReader::Fill(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Does at most one read per call. False means timeout or end of stream, and closed_ tells the
    // two apart.
    if (left.count() <= 0 || closed_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[16384];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<SseEvent> SseReader::Next(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto end = buffer_.find("\n\n");
        // Uses up the complete blocks in the buffer before touching the socket, so events that
        // arrived before the stream ended are still returned. An incomplete block stays for the
        // next call.
        while (end != std::string::npos) {
            std::string block = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            SseEvent event;
            std::size_t start = 0;
            while (start < block.size()) {
                auto stop = block.find('\n', start);
                // The cut at the blank line took the last line's newline away, so that line ends
                // with the block.
                if (stop == std::string::npos) stop = block.size();
                std::string line = block.substr(start, stop - start);
                start = stop + 1;
                if (line.rfind("id: ", 0) == 0) event.id = line.substr(4);
                if (line.rfind("event: ", 0) == 0) event.event = line.substr(7);
                // Several data lines are joined without a newline between them: "data: ab" and
                // "data: cd" give "abcd".
                if (line.rfind("data: ", 0) == 0) event.data += line.substr(6);
            }
            if (!event.data.empty()) return event;  // comments and retry lines carry no data
            end = buffer_.find("\n\n");
        }
        if (!Fill(deadline)) return std::nullopt;
    }
}

std::vector<SseEvent> SseReader::Take(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<SseEvent> events;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (events.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Each wait gets what is left of the one timeout: of 5000 ms, if two events took 2000, the
        // third has 3000. The result can hold fewer than count events, so callers should check its
        // size.
        auto event = Next(left);
        if (!event) break;
        events.push_back(std::move(*event));
    }
    return events;
}

}  // namespace bulwark::service::test
