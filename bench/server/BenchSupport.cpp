#include "BenchSupport.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "core/Crypto.hpp"
#include "support/PostgresCluster.hpp"

extern char** environ;

namespace bulwark::service::bench {

ServerProcess::ServerProcess(const std::string& executable, const std::string& databaseUrl,
                             const std::string& folder, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {
        executable, "--port", "0", "--database", databaseUrl, "--secret-file", folder + "/secret"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + executable);
    pid_ = pid;
    std::string line;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0 &&
           read(fds[0], &c, 1) == 1)
        line.push_back(c);
    close(fds[0]);
    auto colon = line.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("bulwark-server said: " + line);
    port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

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
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the service");
    buffer_.clear();
}

unsigned Connection::Send(const std::string& method, const std::string& target,
                          const std::string& body, const std::string& token, std::string* answer) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty()) request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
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
    unsigned status = static_cast<unsigned>(std::stoi(buffer_.substr(9, 3)));
    std::size_t length = 0;
    auto at = buffer_.find("Content-Length: ");
    if (at != std::string::npos && at < headEnd) length = std::stoul(buffer_.substr(at + 16));
    while (buffer_.size() < headEnd + 4 + length)
        fill();
    if (answer) *answer = buffer_.substr(headEnd + 4, length);
    bool closing = buffer_.substr(0, headEnd).find("Connection: close") != std::string::npos;
    buffer_.erase(0, headEnd + 4 + length);
    if (closing) Open();
    return status;
}

Player Register(unsigned short port, const std::string& email, const std::string& name) {
    Connection connection(port);
    Player p;
    p.email = email;
    p.name = name;
    p.credential = Base64UrlEncode(RandomBytes(32));
    std::string answer;
    unsigned status =
        connection.Send("POST", "/v1/accounts",
                        Json{{"email", email}, {"credential", p.credential}}.dump(), "", &answer);
    if (status != 201) throw std::runtime_error("registration failed: " + answer);
    Json body = Json::parse(answer);
    p.id = body["accountId"];
    p.token = body["token"];
    if (!name.empty() && connection.Send("PUT", "/v1/accounts/me/displayName",
                                         Json{{"displayName", name}}.dump(), p.token) != 200)
        throw std::runtime_error("naming failed");
    return p;
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

std::string DatabaseFor(const std::string& backend, const std::string& folder) {
    if (backend == "sqlite") return "sqlite:" + folder + "/bench.sqlite";
    if (backend == "postgres") {
        static std::unique_ptr<test::PostgresCluster> cluster = test::PostgresCluster::Start(true);
        return cluster->CreateDatabase();
    }
    throw std::invalid_argument("backend must be sqlite or postgres");
}

}  // namespace bulwark::service::bench
