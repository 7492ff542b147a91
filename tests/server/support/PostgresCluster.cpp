/*
 * Runs a private PostgreSQL server by spawning initdb and pg_ctl and waiting for each to exit, and
 * creates databases on it through libpq. Start prepares the folder, data directory and option
 * string before it starts the server; Resume starts it again from the same three. Attach takes
 * just the port and folder from a state file and does not own the server, so its destructor leaves
 * it running and an explicit Stop is needed to end it. SharedPostgres chooses between the two once
 * per process.
 */
#include "tests/server/support/PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace bulwark::service::test {
namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";
// Names the socket file only; each cluster has its socket folder of its own.
constexpr unsigned short kPort = 5432;

// Runs a program (as "nobody" when we are root); returns its exit status.
int Run(std::vector<std::string> args) {
    // initdb and the PostgreSQL server refuse to run as root, so setpriv drops to nobody first.
    // The program's full path then follows "--" as setpriv's argument.
    if (geteuid() == 0) {
        args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                   "--clear-groups", "--"});
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // posix_spawn needs a null-terminated array. The pointers lead into the strings of args, so
    // args must not change from here on.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt waitpid, so it is called again until status has been filled in.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // Death by a signal gives -1, like a failed spawn, so a caller that tests for 0 sees both as
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server is reached through its socket in its own folder, the folder's slashes written as
// %2F in the URL's host.
std::string Url(const std::string& folder, unsigned short port, const std::string& database) {
    // For example "/tmp/x" becomes "%2Ftmp%2Fx". libpq decodes the host and takes one that starts
    // with a slash as a socket folder.
    std::string host;
    for (char c : folder)
        host += c == '/' ? std::string("%2F") : std::string(1, c);
    return "postgresql://bulwark@" + host + ":" + std::to_string(port) + "/" + database;
}

}  // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::Start(bool durable) {
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    char folder[] = "/tmp/bulwark-pg-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for PostgreSQL");
    cluster->folder_ = folder;
    // Set before the steps below that can throw, so that the destructor then removes the folder.
    cluster->owned_ = true;
    // mkdtemp makes a folder that its owner alone can enter, so nobody must own it before initdb
    // runs there.
    if (geteuid() == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder, nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot hand the PostgreSQL folder to the user nobody");
    }
    std::string data = cluster->folder_ + "/data";
    if (Run({kBin + "initdb", "-D", data, "-U", "bulwark", "-A", "trust", "-E", "UTF8",
             "--locale=C", "-N"}) != 0)
        throw std::runtime_error("initdb failed in " + data);
    // No TCP: a port taken meanwhile by another cluster (another test's, started while this one
    // is paused) could make this one fail to start again or its clients reach the other.
    cluster->port_ = kPort;
    // Kept in a member because Resume has to pass the same options again.
    cluster->options_ = "-c listen_addresses='' -c port=" + std::to_string(kPort) +
                        " -c unix_socket_directories=" + cluster->folder_ +
                        (durable ? " -c fsync=on" : " -c fsync=off") +
                        " -c max_connections=400 -c shared_buffers=64MB";
    if (cluster->StartServer()) return cluster;
    // The log is read into the message before unwinding destroys the cluster and its folder.
    throw std::runtime_error("PostgreSQL did not start: " + ReadFile(cluster->folder_ + "/log"));
}

std::unique_ptr<PostgresCluster> PostgresCluster::Attach(const std::string& stateFile) {
    std::ifstream in(stateFile);
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    // Reads in the order WriteState writes. Extraction stops at white space, so the folder's path
    // must contain none.
    if (!(in >> cluster->port_ >> cluster->folder_))
        throw std::runtime_error("no PostgreSQL state in " + stateFile);
    return cluster;
}

void PostgresCluster::WriteState(const std::string& stateFile) const {
    std::ofstream out(stateFile);
    out << port_ << "\n" << folder_ << "\n";
}

PostgresCluster::~PostgresCluster() {
    if (owned_) Stop();
}

bool PostgresCluster::StartServer() {
    // With -w pg_ctl waits, here up to 30 seconds, until the server is ready, so true means that
    // clients can connect.
    return Run({kBin + "pg_ctl", "-D", folder_ + "/data", "-o", options_, "-l", folder_ + "/log",
                "-w", "-t", "30", "start"}) == 0;
}

void PostgresCluster::Pause() {
    // Immediate mode skips the shutdown checkpoint, so the next start has to recover from the
    // write-ahead log.
    Run({kBin + "pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
}

void PostgresCluster::Resume() {
    if (!StartServer())
        throw std::runtime_error("PostgreSQL did not start again: " + ReadFile(folder_ + "/log"));
}

void PostgresCluster::Stop() {
    // An empty folder_ marks a cluster already stopped, which lets the destructor follow an
    // explicit Stop.
    if (folder_.empty()) return;
    Run({kBin + "pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters because the
    // destructor calls Stop.
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
}

std::string PostgresCluster::CreateDatabase() {
    static std::atomic<int> counter{0};
    std::random_device random;
    std::ostringstream name;
    // Processes attached to one cluster share its databases, so the name joins process id, a
    // counter for this process and a random number, as in t4242_0_3817.
    name << "t" << getpid() << "_" << counter++ << "_" << random() % 1000000;
    PGconn* admin = PQconnectdb(Url(folder_, port_, "postgres").c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        std::string message = PQerrorMessage(admin);
        PQfinish(admin);
        throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
    }
    // CREATE DATABASE fails while another session is connected to its template, and template0 by
    // default accepts no connections.
    PGresult* result =
        PQexec(admin, ("CREATE DATABASE " + name.str() + " TEMPLATE template0").c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The text belongs to the connection, so it is copied before PQfinish frees it.
    std::string message = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + message);
    return Url(folder_, port_, name.str());
}

PostgresCluster& SharedPostgres() {
    static std::once_flag once;
    static std::unique_ptr<PostgresCluster> shared;
    std::call_once(once, [] {
        const char* state = std::getenv("BULWARK_TEST_POSTGRES_STATE");
        if (state && std::filesystem::exists(state)) {
            shared = PostgresCluster::Attach(state);
        } else {
            shared = PostgresCluster::Start();
            // Registered after shared was constructed, so it runs before shared's own destructor,
            // which then finds a null pointer.
            std::atexit([] { shared.reset(); });
        }
    });
    return *shared;
}

}  // namespace bulwark::service::test
