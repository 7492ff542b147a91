/*
 * Spawns the server with its standard output on a pipe and blocks in the constructor until the
 * first line, which ends in the port, has arrived. After that pid_ alone tells whether there is a
 * child to end: Kill clears it, and the destructor then has nothing to do.
 */
#include "tests/server/support/ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace bulwark::service::test {

ServerProcess::ServerProcess(const std::string& executable, const std::string& databaseUrl,
                             const std::string& secretFile, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {executable,  "--port",        "0",       "--database",
                                     databaseUrl, "--secret-file", secretFile};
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
    // The parent's copy of the write end must go, or the read below would not see end of file when
    // the child exits early.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + executable);
    }
    pid_ = pid;
    std::string line;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    // Reads byte by byte up to the first newline; the limit of 60 seconds applies to each wait,
    // not to the whole line.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0 &&
           read(fds[0], &c, 1) == 1)
        line.push_back(c);
    close(fds[0]);
    auto colon = line.rfind(':');
    if (colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child is ended and reaped
        // here.
        Kill();
        throw std::runtime_error("bulwark-server did not start: " + line);
    }
    // A line ending in ":40123" gives 40123; stoi stops at the newline.
    port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as reaped, so that its id, which the system may reuse, is not signalled
    // again.
    pid_ = 0;
}

}  // namespace bulwark::service::test
