// Requests per second and latency of sign-ins, profile uploads and chat posts against a
// bulwark-server process on loopback (keep-alive connections, one per client thread).
//   bulwark-server-load SERVER_EXE sqlite|postgres [CLIENTS] [REQUESTS_PER_CLIENT] [IO_THREADS]
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "bench/server/BenchSupport.h"

using namespace bulwark::service;
using namespace bulwark::service::bench;

namespace {

// Result of one phase over all clients together; latencies are in milliseconds.
struct Outcome {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failures = 0;
};

// Runs `request` from all clients at once, each sending its next request as soon as the last is
// answered. The callable gets the connection, the client number and the request number, and
// returns whether the answer was the expected one. It is copied into Run but shared by the
// threads, so it must bear concurrent calls.
template <class Request>
Outcome Run(unsigned short port, int clients, int requests, Request request) {
    // One list per client, all created before the threads start. Each thread appends to its own
    // list, so no lock is needed.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Opened inside the thread, since a connection's socket and buffer serve one caller at
            // a time. Connecting counts towards the phase's total time but not towards any
            // request's latency.
            Connection connection(port);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            mine.reserve(static_cast<std::size_t>(requests));
            for (int i = 0; i < requests; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                bool ok = request(connection, c, i);
                auto t1 = std::chrono::steady_clock::now();
                // A failed request is counted here and still adds its latency below, so it is part
                // of the rate and percentiles too.
                if (!ok) ++failures;
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        });
    }
    // The lists may be read only after every thread has ended.
    for (auto& t : threads)
        t.join();
    // Wall time from before the first thread to after the last join. If 16 clients with 1000
    // requests each take 2 s, the rate is 16000 / 2 = 8000 per second.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    return {static_cast<double>(all.size()) / seconds, Percentile(all, 0.5), Percentile(all, 0.99),
            failures.load()};
}

void Report(const std::string& backend, const char* what, int clients, int requests,
            const Outcome& o) {
    std::printf(
        "%-8s %-16s %3d clients x %5d: %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  failures %d\n",
        backend.c_str(), what, clients, requests, o.perSecond, o.p50, o.p99, o.failures);
    // Shows each phase's line as soon as it is done, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s SERVER_EXE sqlite|postgres [CLIENTS] [REQUESTS] [IO_THREADS]\n",
                     argv[0]);
        return 2;
    }
    std::string exe = argv[1];
    std::string backend = argv[2];
    int clients = argc > 3 ? std::atoi(argv[3]) : 16;
    int requests = argc > 4 ? std::atoi(argv[4]) : 1000;
    std::string ioThreads = argc > 5 ? argv[5] : "4";
    char folderName[] = "/tmp/bulwark-load-XXXXXX";
    std::string folder = mkdtemp(folderName);
    {
        // Raises the limits on sign-ins, registrations and chat, so that the phases measure the
        // work of the service and not its refusals.
        ServerProcess server(
            exe, DatabaseFor(backend, folder), folder + "/secret",
            {"--io-threads", ioThreads, "--db-threads", "8", "--sign-in-per-minute", "100000000",
             "--sign-in-burst", "1000000", "--registrations-per-hour", "100000000",
             "--registration-burst", "1000000", "--chat-per-second", "1000000", "--chat-burst",
             "1000000"});
        // One account per client, registered before any phase is timed. Client c uses players[c]
        // throughout.
        std::vector<Player> players;
        for (int c = 0; c < clients; ++c)
            players.push_back(test::Register(test::TestHttp(server.Port()),
                                             "load" + std::to_string(c) + "@bulwark.game",
                                             std::string("L").append(std::to_string(c))));
        // Run finishes before Report prints, so the phases follow one another and do not compete.
        // The tokens returned by these sign-ins are not kept; later phases use those from
        // registration.
        Report(backend, "sign-in", clients, requests,
               Run(server.Port(), clients, requests, [&](Connection& connection, int c, int) {
                   const Player& p = players[static_cast<std::size_t>(c)];
                   Json body = {{"email", p.email}, {"credential", p.credential}};
                   return connection.Send("POST", "/v1/sessions", body.dump(), "") == 200;
               }));
        // Each client overwrites its own player's value, and i changes it from one request to the
        // next.
        Report(backend, "profile upload", clients, requests,
               Run(server.Port(), clients, requests, [&](Connection& connection, int c, int i) {
                   const Player& p = players[static_cast<std::size_t>(c)];
                   return connection.Send("PUT", "/v1/db/US/users/" + p.id + "/goldCoin",
                                          std::to_string(i), p.token) == 204;
               }));
        // Here all clients post to the same chat path, unlike the uploads, which go to separate
        // users.
        Report(backend, "chat post", clients, requests,
               Run(server.Port(), clients, requests, [&](Connection& connection, int c, int i) {
                   const Player& p = players[static_cast<std::size_t>(c)];
                   Json message = {{"displayName", p.name},
                                   {"senderUserId", p.id},
                                   {"message", "load message " + std::to_string(i)}};
                   return connection.Send("POST", "/v1/db/US/chatMessage", message.dump(),
                                          p.token) == 201;
               }));
    }
    // The block above has ended the server by now, so its files are no longer in use.
    std::filesystem::remove_all(folder);
    return 0;
}
