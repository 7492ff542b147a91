/*
 * Sends HTTP requests over a blocking loopback socket and supplies the database, percentile and
 * descriptor limit helpers around it. Send writes one request, reads exactly one answer through
 * the connection's buffer, and reconnects when the server announces a close. A connection
 * therefore carries one request at a time and must not be shared between threads without a lock.
 */
#include "bench/server/BenchSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "tests/server/support/PostgresCluster.h"

namespace bulwark::service::bench {

Connection::Connection(unsigned short port) : port_(port) {
    Open();
}

Connection::~Connection() {
    if (fd_ >= 0) close(fd_);
}

void Connection::Open() {
    if (fd_ >= 0) close(fd_);
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Turns off Nagle's algorithm, which could hold back small writes and add to the measured
    // latency.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the service");
    // Bytes left from the previous socket would otherwise be parsed as the start of the next
    // answer.
    buffer_.clear();
}

unsigned Connection::Send(const std::string& method, const std::string& target,
                          const std::string& body, const std::string& token, std::string* answer) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty()) request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // send may accept only part of the request. MSG_NOSIGNAL turns a closed peer into an error
    // return instead of a SIGPIPE that ends the process.
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed");
        sent += static_cast<std::size_t>(n);
    }
    char chunk[16384];
    auto fill = [&] {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) throw std::runtime_error("the service closed the connection");
        buffer_.append(chunk, static_cast<std::size_t>(n));
    };
    std::size_t headEnd;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
        fill();
    // "HTTP/1.1 " is nine characters long, so the three status digits start at index 9.
    unsigned status = static_cast<unsigned>(std::stoi(buffer_.substr(9, 3)));
    std::size_t length = 0;
    auto at = buffer_.find("Content-Length: ");
    // A match beyond headEnd belongs to the body and is ignored; without the header the body
    // counts as empty.
    if (at != std::string::npos && at < headEnd) length = std::stoul(buffer_.substr(at + 16));
    while (buffer_.size() < headEnd + 4 + length)
        fill();
    if (answer) *answer = buffer_.substr(headEnd + 4, length);
    bool closing = buffer_.substr(0, headEnd).find("Connection: close") != std::string::npos;
    buffer_.erase(0, headEnd + 4 + length);
    if (closing) Open();
    return status;
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Rounds to the nearest rank: 1000 samples at 0.99 give 989.51, so index 989.
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

std::string DatabaseFor(const std::string& backend, const std::string& folder) {
    if (backend == "sqlite") return "sqlite:" + folder + "/bench.sqlite";
    if (backend == "postgres") {
        // The static keeps one cluster for the whole process; each call adds a database to it.
        static std::unique_ptr<test::PostgresCluster> cluster = test::PostgresCluster::Start(true);
        return cluster->CreateDatabase();
    }
    throw std::invalid_argument("backend must be sqlite or postgres");
}

void RaiseDescriptorLimit() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace bulwark::service::bench
