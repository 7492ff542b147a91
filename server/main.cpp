// bulwark-server: the game's online service. See docs/server.md.
#include <malloc.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "server/core/Log.h"
#include "server/core/Service.h"
#include "server/core/Settings.h"
#include "server/core/StorageBackends.h"

int main(int argc, char** argv) {
    using namespace bulwark::service;
    // Each request thread would take a malloc arena of its own, which keeps what it once held:
    // with the 64 of them a five-minute soak grew by 25 % and was still growing; four arenas
    // kept it within 5 %, at the same request rate.
    mallopt(M_ARENA_MAX, 4);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGPIPE);
    // Every thread started from here on leaves these signals to the wait below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        auto settings = ParseSettings(argc, argv);
        if (!settings) return 0;
        // Every connection holds a descriptor: take all the system allows this process.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
            getrlimit(RLIMIT_NOFILE, &files);
            Log(LogLevel::Info, "descriptor limit " + (files.rlim_cur == RLIM_INFINITY
                                                           ? std::string("unlimited")
                                                           : std::to_string(files.rlim_cur)));
        }
        Service service(*settings, &OpenAnyStorage);
        service.Start();
        std::printf("bulwark-server listening on %s\n", service.Url().c_str());
        std::fflush(stdout);
        for (;;) {
            int received = 0;
            sigwait(&signals, &received);
            if (received != SIGPIPE) break;
        }
        Log(LogLevel::Info, "stopping");
        service.Stop();
        return 0;
    } catch (const std::exception& error) {
        Log(LogLevel::Error, error.what());
        return 1;
    }
}
