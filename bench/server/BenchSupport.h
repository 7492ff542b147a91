#pragma once
// Shared pieces of the service benchmarks: a keep-alive HTTP connection, percentiles and the
// database of a run. The server process and player registration come from the tests' support.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/core/Json.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestHttp.h"

namespace bulwark::service::bench {

using test::Player;
using test::ServerProcess;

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

// The value below which `fraction` of the samples lie.
double Percentile(std::vector<double> samples, double fraction);

// Where the database of a benchmark lives: "sqlite" (a file in `folder`) or "postgres" (a
// throw-away cluster started for the run).
std::string DatabaseFor(const std::string& backend, const std::string& folder);

// Lifts this process's open-file limit to its hard limit: a benchmark holds thousands of sockets.
void RaiseDescriptorLimit();

}  // namespace bulwark::service::bench
