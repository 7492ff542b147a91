// Time from a chat post until every one of N connected stream subscribers has it.
//   bulwark-server-fanout SERVER_EXE sqlite|postgres SUBSCRIBERS [ROUNDS] [SERVER_IO_THREADS]
// The subscribers are non-blocking sockets on one epoll loop in this process; the service runs
// in its own process (each side then needs only N descriptors).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "bench/server/BenchSupport.h"

using namespace bulwark::service;
using namespace bulwark::service::bench;
using Clock = std::chrono::steady_clock;

namespace {

// State of one stream. Its index in the subscribers vector is also the number stored in its epoll
// event, which is how pump finds it again.
struct Subscriber {
    int fd = -1;
    std::string buffer;
    bool ready = false;  // the 200 answer has come
    int rounds = 0;      // markers seen
    Clock::time_point lastArrival;
};

// On a non-blocking socket connect normally returns before the handshake is done. Completion shows
// later as EPOLLOUT, so thousands of connections can be opened without waiting for each in turn.
int Connect(unsigned short port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s SERVER_EXE sqlite|postgres SUBSCRIBERS [ROUNDS] [IO_THREADS]\n",
                     argv[0]);
        return 2;
    }
    RaiseDescriptorLimit();
    std::string exe = argv[1], backend = argv[2];
    int count = std::atoi(argv[3]);
    int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
    std::string ioThreads = argc > 5 ? argv[5] : "4";
    char folderName[] = "/tmp/bulwark-fanout-XXXXXX";
    std::string folder = mkdtemp(folderName);
    {
        // The limits on chat, streams and connections are raised far above what a run needs, so
        // that delivery is measured and not the rate limiter. The enclosing block ends the server
        // before its folder is removed.
        ServerProcess server(
            exe, DatabaseFor(backend, folder), folder + "/secret",
            {"--io-threads", ioThreads, "--db-threads", "8", "--chat-per-second", "1000",
             "--chat-burst", "1000", "--streams-per-account", "100000", "--connections-per-address",
             "1000000", "--max-connections", "1000000"});
        // All subscribers use the poster's session (the limit of streams per account is raised).
        Player poster =
            test::Register(test::TestHttp(server.Port()), "poster@bulwark.game", "Poster");
        std::string request =
            "GET /v1/events/US/chatMessage?limitToLast=1 HTTP/1.1\r\nHost: x\r\n"
            "Authorization: Bearer " +
            poster.token + "\r\n\r\n";
        int epoll = epoll_create1(EPOLL_CLOEXEC);
        std::vector<Subscriber> subscribers(static_cast<std::size_t>(count));
        auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            auto& s = subscribers[static_cast<std::size_t>(i)];
            s.fd = Connect(server.Port());
            epoll_event event{};
            // EPOLLOUT reports that the connection is up and the request can go out; EPOLLIN
            // reports the answer and later events.
            event.events = EPOLLIN | EPOLLOUT;
            event.data.u32 = static_cast<std::uint32_t>(i);
            epoll_ctl(epoll, EPOLL_CTL_ADD, s.fd, &event);
        }
        std::vector<epoll_event> events(1024);
        std::vector<bool> sent(static_cast<std::size_t>(count), false);
        int ready = 0;
        int arrived = 0;
        // Captured by reference in pump, which looks for the marker of the current round. Zero
        // means that no post is awaited yet.
        int round = 0;
        auto pump = [&](int timeoutMs) {
            int n = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), timeoutMs);
            // One timestamp serves the whole batch and is taken before any reading, so a
            // subscriber late in the batch is not charged for the work on those before it.
            auto now = Clock::now();
            for (int k = 0; k < n; ++k) {
                auto index = events[static_cast<std::size_t>(k)].data.u32;
                auto& s = subscribers[index];
                if ((events[static_cast<std::size_t>(k)].events & EPOLLOUT) && !sent[index]) {
                    ::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL);
                    sent[index] = true;
                    // An idle socket stays writable, and level-triggered epoll would report it on
                    // every wait. Once the request is out, only input is watched.
                    epoll_event in{};
                    in.events = EPOLLIN;
                    in.data.u32 = index;
                    epoll_ctl(epoll, EPOLL_CTL_MOD, s.fd, &in);
                }
                if (!(events[static_cast<std::size_t>(k)].events & EPOLLIN)) continue;
                char chunk[8192];
                ssize_t got;
                while ((got = ::recv(s.fd, chunk, sizeof chunk, 0)) > 0)
                    s.buffer.append(chunk, static_cast<std::size_t>(got));
                if (!s.ready && s.buffer.find("retry:") != std::string::npos) {
                    s.ready = true;
                    ++ready;
                }
                // The closing quote is part of the marker, so "round 1" is not found inside "round
                // 10".
                std::string marker = "\"round " + std::to_string(round) + "\"";
                // Comparing s.rounds with the round counts each subscriber once. The buffer is
                // cleared only after a match, so a marker split over two reads is still found when
                // its rest arrives.
                if (round > 0 && s.rounds < round && s.buffer.find(marker) != std::string::npos) {
                    s.rounds = round;
                    s.lastArrival = now;
                    ++arrived;
                    s.buffer.clear();
                }
            }
        };
        while (ready < count && Clock::now() - start < std::chrono::seconds(120))
            pump(100);
        double connectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (ready < count) {
            std::fprintf(stderr, "only %d of %d subscribers connected\n", ready, count);
            return 1;
        }
        // Let the backlog of each settle before measuring.
        for (int i = 0; i < 20; ++i)
            pump(10);
        // Drops response headers and old messages, so that the searches in the measured rounds
        // start on empty buffers.
        for (auto& s : subscribers)
            s.buffer.clear();
        std::vector<double> allDone;
        std::vector<double> medians;
        Connection posting(server.Port());
        // Assigns the outer variable instead of declaring a new one; pump would otherwise keep
        // seeing zero and count no arrivals.
        for (round = 1; round <= rounds; ++round) {
            arrived = 0;
            Json message = {{"displayName", poster.name},
                            {"senderUserId", poster.id},
                            {"message", "round " + std::to_string(round)}};
            auto t0 = Clock::now();
            // Send blocks until the service answers, which may be after the first deliveries, so
            // it runs beside the pump loop. The thread uses message and posting by reference and
            // is joined before either goes away. Latencies start at t0 and so include starting
            // this thread.
            std::thread post([&] {
                posting.Send("POST", "/v1/db/US/chatMessage", message.dump(), poster.token);
            });
            while (arrived < count && Clock::now() - t0 < std::chrono::seconds(30))
                pump(5);
            post.join();
            // Only subscribers that got this round's message enter the figures. Those that missed
            // it within 30 seconds are reported on stderr instead.
            std::vector<double> latencies;
            for (auto& s : subscribers)
                if (s.rounds == round)
                    latencies.push_back(
                        std::chrono::duration<double, std::milli>(s.lastArrival - t0).count());
            // The 1.0 percentile is the largest latency, the moment when the last counted
            // subscriber had the message.
            allDone.push_back(latencies.empty() ? 0 : Percentile(latencies, 1.0));
            medians.push_back(Percentile(latencies, 0.5));
            if (arrived < count)
                std::fprintf(stderr, "round %d: only %d of %d got the message\n", round, arrived,
                             count);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // Summarises the rounds in two ways: the median and worst of each round's slowest
        // delivery, then the median of each round's median. With 5 rounds the median is the third
        // smallest value.
        std::printf(
            "%-8s fan-out to %5d subscribers (connected in %.1f s): all have it after median %.1f "
            "ms, "
            "worst %.1f ms over %d posts; median subscriber %.1f ms\n",
            backend.c_str(), count, connectSeconds, Percentile(allDone, 0.5),
            Percentile(allDone, 1.0), rounds, Percentile(medians, 0.5));
        for (auto& s : subscribers)
            close(s.fd);
        close(epoll);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
