#pragma once
// Shared pieces of the service benchmarks: a bulwark-server child process on a loopback port, a
// keep-alive HTTP connection, and percentiles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Json.hpp"

namespace bulwark::service::bench {

// bulwark-server started with `args` (besides port, database and secret); killed when it goes.
class ServerProcess {
public:
    ServerProcess(const std::string& executable, const std::string& databaseUrl,
                  const std::string& folder, const std::vector<std::string>& args);
    ~ServerProcess();
    unsigned short Port() const { return port_; }

private:
    int pid_ = 0;
    unsigned short port_ = 0;
};

// One keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
public:
    explicit Connection(unsigned short port);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Returns the status; the body goes to *body when given.
    unsigned Send(const std::string& method, const std::string& target, const std::string& body,
                  const std::string& token, std::string* answer = nullptr);

private:
    void Open();
    unsigned short port_;
    int fd_ = -1;
    std::string buffer_;
};

struct Player {
    std::string email, credential, id, token, name;
};
Player Register(unsigned short port, const std::string& email, const std::string& name);

// The value below which `fraction` of the samples lie.
double Percentile(std::vector<double> samples, double fraction);

// Where the database of a benchmark lives: "sqlite" (a file in `folder`) or "postgres" (a
// throw-away cluster started for the run).
std::string DatabaseFor(const std::string& backend, const std::string& folder);

}  // namespace bulwark::service::bench
