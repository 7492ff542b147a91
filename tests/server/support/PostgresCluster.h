#pragma once
// A throw-away PostgreSQL server for tests: initdb and postgres from Debian's packages in a
// temporary folder, reached only through its socket in that folder (no TCP port, so that
// clusters of tests running alongside never meet). When the tests run as root the server runs
// as the user "nobody", which owns the folder.
#include <memory>
#include <string>

namespace bulwark::service::test {

class PostgresCluster {
public:
    // Starts a new cluster under a fresh folder in /tmp; throws with the server's log on failure.
    // Tests run without fsync (killing the service, not PostgreSQL, is what they check);
    // benchmarks ask for a durable one.
    static std::unique_ptr<PostgresCluster> Start(bool durable = false);
    // Uses a cluster started by another process (the state file written by WriteState).
    static std::unique_ptr<PostgresCluster> Attach(const std::string& stateFile);
    ~PostgresCluster();

    void WriteState(const std::string& stateFile) const;
    void Stop();
    // Stops the server at once (as a crash would) and starts it again on the same data.
    void Pause();
    void Resume();
    // Leaves the server running when this object goes (another process stops it).
    void Keep() { owned_ = false; }
    // postgresql:// URL of a new, empty database.
    std::string CreateDatabase();
    const std::string& Folder() const { return folder_; }

private:
    PostgresCluster() = default;
    bool StartServer();
    std::string folder_;
    std::string options_;
    unsigned short port_ = 0;
    bool owned_ = false;
};

// The cluster shared by the tests of this process: the one named by BULWARK_TEST_POSTGRES_STATE
// (started by the ctest fixture), or one started on first use and stopped at exit.
PostgresCluster& SharedPostgres();

}  // namespace bulwark::service::test
