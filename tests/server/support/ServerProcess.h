#pragma once
// bulwark-server as a child process on a free loopback port (read from its first line of output);
// killed with SIGKILL by Kill(), stopped with SIGTERM when the object goes.
#include <string>
#include <vector>

namespace bulwark::service::test {

class ServerProcess {
public:
    // Runs `executable --port 0 --database URL --secret-file FILE` followed by `extra`.
    ServerProcess(const std::string& executable, const std::string& databaseUrl,
                  const std::string& secretFile, const std::vector<std::string>& extra);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void Kill();
    unsigned short Port() const { return port_; }
    int Pid() const { return pid_; }

private:
    int pid_ = 0;
    unsigned short port_ = 0;
};

}  // namespace bulwark::service::test
