// A soak of the service: mixed requests for a bounded time while thousands of chat streams stay
// open, some reconnecting with their Last-Event-ID and some resuming from a forged, oldest key.
// The server's resident memory is sampled throughout; the run fails when it grows by more than
// 10 % after the warm-up, or when any answer is an error other than a rate limit.
//   bulwark-server-soak SERVER_EXE sqlite|postgres SECONDS [STREAMS] [REQUEST_THREADS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "bench/server/BenchSupport.h"

using namespace bulwark::service;
using namespace bulwark::service::bench;
using Clock = std::chrono::steady_clock;

namespace {

// With the default 10 000 streams each account holds 50 of them, which is why main raises the
// limit of streams per account.
constexpr int kPlayers = 200;
constexpr int kSourceAddresses = 64;    // streams come from 127.0.1.1 .. 127.0.1.64
const std::string kForgedKey(20, '-');  // the smallest push key there is

// Answers by status, for every kind of request.
class Tally {
public:
    // Called by the worker threads and by the main thread's stream handling at the same time,
    // hence the lock. A kind or status not seen before starts at zero when the map creates its
    // entry.
    void Count(const std::string& what, unsigned status) {
        std::lock_guard lock(mutex_);
        ++counts_[what][status];
    }
    // Answers that are neither a success nor a rate limit.
    long Errors() const {
        // Answers of 429 are left out because the load goes past the limits on purpose, as with
        // the chat posts.
        std::lock_guard lock(mutex_);
        long errors = 0;
        for (const auto& [what, statuses] : counts_)
            for (const auto& [status, count] : statuses)
                if (status >= 300 && status != 429) errors += count;
        return errors;
    }
    void Print() const {
        std::lock_guard lock(mutex_);
        for (const auto& [what, statuses] : counts_) {
            std::printf("  %-16s", what.c_str());
            for (const auto& [status, count] : statuses)
                std::printf("  %u: %ld", status, count);
            std::printf("\n");
        }
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::map<std::string, std::map<unsigned, long>> counts_;
};

// Reads the server's process from outside, so the soak's own sockets and buffers are not in the
// figure. Gives 0 when the process or the line is not there.
long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// One slot per stream, reused for each new connection. An fd of -1 means not connected. Open
// resets the buffer and `answered`, but leaves `player` and `lastId`, so a later connection can
// resume where the last one ended.
struct Stream {
    int fd = -1;
    std::size_t player = 0;
    std::string buffer;
    std::string lastId;
    bool answered = false;
    bool forged = false;
};

// Holds the client side of the streams on one epoll set. Resize must come first, then Open
// connects a slot, Pump reads and queues the slots that ended, and Reopen connects those again. It
// has no lock of its own: the main thread alone uses it, and shares only the tally with the
// workers. The players and the tally are kept by reference and must outlive it.
class Streams {
public:
    Streams(unsigned short port, const std::vector<Player>& players, Tally& tally)
        : port_(port), players_(players), tally_(tally), epoll_(epoll_create1(EPOLL_CLOEXEC)) {}
    ~Streams() {
        for (auto& s : streams_)
            if (s.fd >= 0) close(s.fd);
        close(epoll_);
    }

    // Connects the slot anew, ending its present connection if it has one. Closing the old socket
    // also takes it out of the epoll set, since no other descriptor refers to it. An ending made
    // here is not counted as dropped.
    void Open(std::size_t index, const std::string& lastEventId, bool forged) {
        Stream& s = streams_[index];
        if (s.fd >= 0) close(s.fd);
        s.buffer.clear();
        s.answered = false;
        s.forged = forged;
        s.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks one. Spreading the streams over 64 loopback
        // addresses gives each address its own range of ports towards the server's single port.
        // Stream 70 has 70 % 64 = 6 and comes from 127.0.1.7.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr =
            htonl(0x7F000101u + static_cast<std::uint32_t>(index % kSourceAddresses));
        bind(s.fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is tallied as status 0, which no HTTP answer has, and the slot is left
        // marked as not connected.
        if (connect(s.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            tally_.Count("stream open", 0);
            close(s.fd);
            s.fd = -1;
            return;
        }
        std::string request =
            "GET /v1/events/US/chatMessage?limitToLast=50 HTTP/1.1\r\nHost: x\r\n"
            "Authorization: Bearer " +
            players_[s.player].token + "\r\n";
        // A stream that has not seen an id yet sends no Last-Event-ID header and starts like a new
        // one.
        if (!lastEventId.empty()) request += "Last-Event-ID: " + lastEventId + "\r\n";
        request += "\r\n";
        ::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL);
        epoll_event event{};
        event.events = EPOLLIN;
        // The event carries the slot's index instead of the descriptor, so Pump finds the stream
        // without a lookup.
        event.data.u64 = index;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, s.fd, &event);
    }

    // Deals the streams out to the players in turn: with 200 players, stream 450 belongs to player
    // 50. There must be at least one player.
    void Resize(std::size_t count) {
        streams_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            streams_[i].player = i % players_.size();
    }
    std::size_t Size() const { return streams_.size(); }
    const std::string& LastId(std::size_t index) const { return streams_[index].lastId; }

    // Reads what has come for up to `timeoutMs`; a stream the server closed (or refused) waits
    // for Reopen.
    void Pump(int timeoutMs) {
        // At most 512 streams are handled per call. The set is level-triggered, so the others that
        // are ready are reported again by the next call.
        epoll_event events[512];
        int n = epoll_wait(epoll_, events, 512, timeoutMs);
        for (int k = 0; k < n; ++k) {
            std::size_t index = events[k].data.u64;
            Stream& s = streams_[index];
            char chunk[16384];
            ssize_t got = 0;
            bool closed = false;
            // The sockets are blocking ones; MSG_DONTWAIT makes the loop stop once everything that
            // has arrived is read.
            while ((got = ::recv(s.fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
                s.buffer.append(chunk, static_cast<std::size_t>(got));
            // The loop ends with `got` at 0 when the server closed the stream, or below 0. EAGAIN
            // then only says that nothing more is there yet; other errors count as closed.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
            // Twelve characters hold "HTTP/1.1 200": the status starts at offset 9 and atoi stops
            // at the blank after it. The flag makes each connection count once, however many reads
            // it takes.
            if (!s.answered && s.buffer.size() >= 12) {
                unsigned status = static_cast<unsigned>(std::atoi(s.buffer.c_str() + 9));
                tally_.Count(s.forged ? "forged resume" : "stream open", status);
                s.answered = true;
                // A refused request is handled like a stream that ended, so Reopen tries it again.
                if (status != 200) closed = true;
            }
            // Keep the last id seen; the rest of the text is not needed.
            for (auto at = s.buffer.find("\nid: "); at != std::string::npos;
                 at = s.buffer.find("\nid: ", at + 1))
                if (at + 25 <= s.buffer.size()) s.lastId = s.buffer.substr(at + 5, 20);
            // Bounds the memory per stream. The last 64 characters stay because an id line may be
            // cut between two reads: "\nid: " with its 20 characters takes 25, so its beginning is
            // still there when the rest arrives.
            if (s.buffer.size() > 4096) s.buffer.erase(0, s.buffer.size() - 64);
            if (closed) {
                epoll_ctl(epoll_, EPOLL_CTL_DEL, s.fd, nullptr);
                close(s.fd);
                // Without this, Open or the destructor would close the old number again, which by
                // then may belong to another socket.
                s.fd = -1;
                ++dropped_;
                reopen_.push_back(index);  // as the game's client does, after a pause
            }
        }
    }
    long Dropped() const { return dropped_; }
    // Opens again, with their Last-Event-ID, the streams that ended since the last call.
    void Reopen() {
        // Takes the list over and leaves an empty one for the next endings. A queued stream may
        // have been opened again by the churn in the meantime; it has a descriptor then and is
        // skipped.
        auto pending = std::move(reopen_);
        reopen_.clear();
        for (std::size_t index : pending)
            if (streams_[index].fd < 0) Open(index, streams_[index].lastId, false);
    }

private:
    unsigned short port_;
    const std::vector<Player>& players_;
    Tally& tally_;
    int epoll_;
    std::vector<Stream> streams_;
    long dropped_ = 0;
    std::vector<std::size_t> reopen_;
};

}  // namespace

// Registers the players, opens the streams and starts the workers; from then on the main thread
// pumps the streams, churns them and samples the memory until the time is up. The verdict comes
// after the workers are joined. Exit codes: 0 passed, 1 failed, 2 wrong arguments.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SERVER_EXE sqlite|postgres SECONDS [STREAMS] [THREADS]\n",
                     argv[0]);
        return 2;
    }
    // Done before the server process and the streams exist: by default this process alone holds 10
    // 000 sockets.
    RaiseDescriptorLimit();
    std::string exe = argv[1], backend = argv[2];
    int seconds = std::atoi(argv[3]);
    int streamCount = argc > 4 ? std::atoi(argv[4]) : 10000;
    int threads = argc > 5 ? std::atoi(argv[5]) : 4;
    // This also catches text that is no number, for which atoi gives 0.
    if (seconds <= 0 || streamCount <= 0 || threads <= 0) {
        std::fprintf(stderr, "SECONDS, STREAMS and THREADS must be positive\n");
        return 2;
    }
    // mkdtemp writes the chosen name over the X's, so it needs a writable array and not a literal.
    char folderName[] = "/tmp/bulwark-soak-XXXXXX";
    std::string folder = mkdtemp(folderName);
    int status = 0;
    {
        // The default limits, except those a soak from one machine would hit by design: many
        // streams per account and many sign-ins from the few loopback addresses.
        ServerProcess server(exe, DatabaseFor(backend, folder), folder + "/secret",
                             {"--streams-per-account", "1000", "--registrations-per-hour", "100000",
                              "--registration-burst", "1000", "--sign-in-per-minute", "6000",
                              "--sign-in-burst", "200"});
        test::TestHttp http(server.Port());
        // Filled completely before the workers start and not changed afterwards, which is why they
        // can read it without a lock.
        std::vector<Player> players;
        for (int p = 0; p < kPlayers; ++p)
            players.push_back(test::Register(http, "soak" + std::to_string(p) + "@bulwark.game",
                                             "S" + std::to_string(p)));
        Tally tally;
        Streams streams(server.Port(), players, tally);
        streams.Resize(static_cast<std::size_t>(streamCount));
        // Taken before the streams open, so opening them uses up part of the run and falls into
        // the warm-up.
        auto start = Clock::now();
        for (std::size_t i = 0; i < streams.Size(); ++i) {
            streams.Open(i, "", false);
            // Reads the waiting answers at streams 0, 200, 400 and so on without blocking, so they
            // do not pile up unread while the rest are opened.
            if (i % 200 == 0) streams.Pump(0);
        }
        auto end = start + std::chrono::seconds(seconds);
        std::atomic<bool> stop{false};
        std::atomic<long> requests{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // `t` is captured by value because the loop goes on changing it. The rest is captured
            // by reference and outlives the workers, which are joined in this block.
            workers.emplace_back([&, t] {
                // Each thread gets its own repeatable sequence: thread 0 is seeded with 1, thread
                // 1 with 7920.
                std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1);
                Connection connection(server.Port());
                for (long i = 0; !stop; ++i) {
                    const Player& p = players[random() % players.size()];
                    std::string body;
                    // The mix by weight: 20 % chat posts, 30 % profile uploads, 10 % each of
                    // rankings, chat reads and sign-ins, and 20 % readiness checks.
                    switch (random() % 10) {
                        case 0:
                        case 1: {  // chat: mostly within the limit, sometimes past it
                            Json message = {{"displayName", p.name},
                                            {"senderUserId", p.id},
                                            {"message", "soak " + std::to_string(i)}};
                            tally.Count("chat post",
                                        connection.Send("POST", "/v1/db/US/chatMessage",
                                                        message.dump(), p.token));
                            break;
                        }
                        case 2:
                        case 3:
                        case 4:
                            tally.Count(
                                "profile upload",
                                connection.Send(
                                    "PUT", "/v1/db/US/users/" + p.id,
                                    test::ProfileOf(p, static_cast<std::int64_t>(random() % 100000))
                                        .dump(),
                                    p.token));
                            break;
                        case 5:
                            tally.Count(
                                "ranking",
                                connection.Send("GET", "/v1/rankings/US/goldCoin", "", p.token));
                            break;
                        case 6:
                            tally.Count(
                                "chat read",
                                connection.Send("GET", "/v1/db/US/chatMessage?limitToLast=50", "",
                                                p.token));
                            break;
                        case 7: {
                            // Only the status of the answer is used; the player goes on with the
                            // token from the registration.
                            Json credentials = {{"email", p.email}, {"credential", p.credential}};
                            tally.Count("sign-in", connection.Send("POST", "/v1/sessions",
                                                                   credentials.dump(), ""));
                            break;
                        }
                        default:
                            tally.Count("ready", connection.Send("GET", "/v1/ready", "", ""));
                    }
                    ++requests;
                    // About 250 requests a second per thread.
                    std::this_thread::sleep_for(std::chrono::milliseconds(4));
                }
            });
        }
        std::mt19937 random(12345);
        std::vector<std::pair<double, long>> memory;  // seconds since start, KiB
        auto nextSample = start;
        auto nextChurn = start + std::chrono::seconds(1);
        long reconnects = 0, forged = 0;
        while (Clock::now() < end) {
            // The wait of at most 20 ms keeps the loop from spinning and limits how late the churn
            // and the samples below can be.
            streams.Pump(20);
            auto now = Clock::now();
            if (now >= nextChurn) {
                streams.Reopen();
                // Each second: 20 streams come back with their Last-Event-ID, 5 with a forged one.
                for (int k = 0; k < 20; ++k) {
                    // The drawn stream may be connected, and Open then ends it first. If it has no
                    // id yet, it comes back without the header.
                    std::size_t index = random() % streams.Size();
                    streams.Open(index, streams.LastId(index), false);
                    ++reconnects;
                }
                for (int k = 0; k < 5; ++k) {
                    // The forged key is only sent, not stored in lastId. Should the server drop
                    // this stream, Reopen resumes it from the last id it really received.
                    streams.Open(random() % streams.Size(), kForgedKey, true);
                    ++forged;
                }
                // Counted from the planned time and not from `now`, so small delays do not add up.
                nextChurn += std::chrono::seconds(1);
            }
            if (now >= nextSample) {
                double at = std::chrono::duration<double>(now - start).count();
                memory.emplace_back(at, ResidentKiB(server.Pid()));
                std::printf(
                    "%6.0f s  server resident %7.1f MiB  requests %ld  streams dropped %ld\n", at,
                    static_cast<double>(memory.back().second) / 1024, requests.load(),
                    streams.Dropped());
                std::fflush(stdout);
                // Aims at about 30 samples: every 20 s in a run of 600 s. In a run of 20 s the
                // integer division gives 0, and the minimum of one second applies.
                nextSample += std::chrono::seconds(std::max(1, seconds / 30));
            }
        }
        // Each worker finishes its current request and its pause before it sees the flag. Joining
        // them comes before the totals are read, so no count changes any more.
        stop = true;
        for (auto& worker : workers)
            worker.join();
        // Warm-up: the first sixth of the run (streams opened, caches and pools filled).
        double warmUp = seconds / 6.0;
        // The baseline is the first sample at or after the warm-up; 0 means not found yet. In a
        // run of 600 s the samples before 100 s are skipped.
        long baseline = 0, peak = 0;
        for (const auto& [at, kib] : memory) {
            if (at < warmUp) continue;
            if (baseline == 0) baseline = kib;
            peak = std::max(peak, kib);
        }
        // Compares the highest sample, not the last, so a rise that goes away again counts too. A
        // baseline of 200 000 KiB and a peak of 230 000 KiB give 0.15, which is over the limit of
        // 0.10.
        double growth = baseline > 0 ? static_cast<double>(peak - baseline) / baseline : 0;
        std::printf(
            "%s soak: %d s, %d streams, %ld requests, %ld reconnects, %ld forged resumes, "
            "%ld streams dropped by the server and reopened\n",
            backend.c_str(), seconds, streamCount, requests.load(), reconnects, forged,
            streams.Dropped());
        std::printf("  resident after warm-up %.1f MiB, peak after it %.1f MiB (%+.1f %%)\n",
                    static_cast<double>(baseline) / 1024, static_cast<double>(peak) / 1024,
                    growth * 100);
        tally.Print();
        if (growth > 0.10) {
            std::printf("FAILED: memory grew by more than 10 %%\n");
            status = 1;
        }
        if (long errors = tally.Errors(); errors > 0) {
            std::printf("FAILED: %ld error answers beyond rate limits\n", errors);
            status = 1;
        }
    }
    // The block above has ended, so the ServerProcess object is destroyed before the folder with
    // its database and secret is removed.
    std::filesystem::remove_all(folder);
    return status;
}
