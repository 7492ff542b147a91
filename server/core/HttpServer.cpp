#include "server/core/HttpServer.h"

// Boost 1.74's awaitable.hpp needs <utility> before it.
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "server/core/Clock.h"
#include "server/core/Log.h"

namespace bulwark::service {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using net::use_awaitable;

constexpr std::size_t kHeaderLimit = 8 * 1024;

// Runs `work` on the storage pool and resumes the caller on its own executor.
//
// GCC 12 copies a temporary with non-trivial members wrongly when it is an argument inside a
// co_await expression: every lambda handed to OnPool is first bound to a named variable.
template <class Work>
net::awaitable<std::invoke_result_t<Work>> OnPool(net::thread_pool& pool, Work work) {
    using Result = std::invoke_result_t<Work>;
    // One tuple carries both error and result. Result is default-constructed before the job runs,
    // so `work` must return a default-constructible, non-void type.
    auto [error,
          result] = co_await net::async_initiate<decltype(use_awaitable),
                                                 void(std::tuple<std::exception_ptr, Result>)>(
        [&pool](auto handler, Work job) {
            net::post(pool, [job = std::move(job), handler = std::move(handler)]() mutable {
                std::tuple<std::exception_ptr, Result> outcome;
                try {
                    std::get<1>(outcome) = job();
                } catch (...) {
                    std::get<0>(outcome) = std::current_exception();
                }
                // Read before `handler` is moved into the next lambda. Calling the handler right
                // here would resume the connection's coroutine on a pool thread, outside its
                // strand.
                auto executor = net::get_associated_executor(handler);
                net::post(executor,
                          [handler = std::move(handler), outcome = std::move(outcome)]() mutable {
                              handler(std::move(outcome));
                          });
            });
        },
        use_awaitable, std::move(work));
    if (error) std::rethrow_exception(error);
    co_return std::move(result);
}

// One open "children added" stream: owns the socket; everything runs on the connection's strand.
// An event is written at once with a non-blocking write when the socket takes it (nearly always),
// and through an asynchronous write otherwise; a stream too far behind is dropped. Its backlog is
// read from storage a page at a time, the next page once the queue has drained to half its limit.
class SseStream final : public StreamSubscriber, public std::enable_shared_from_this<SseStream> {
public:
    using Forget = std::function<void(SseStream*)>;
    // Reads the page after a key off the strand, then calls PageSent on it.
    using ReadPage = std::function<void(const std::string& cursor)>;

    SseStream(tcp::socket socket, std::size_t queueLimit, std::chrono::seconds heartbeat,
              std::shared_ptr<void> slot, std::string sessionHash, std::int64_t sessionExpiresMs)
        : socket_(std::move(socket)),
          sessionHash_(std::move(sessionHash)),
          timer_(socket_.get_executor()),
          queueLimit_(queueLimit),
          heartbeat_(heartbeat),
          slot_(std::move(slot)),
          sessionExpiresMs_(sessionExpiresMs) {
        beast::error_code ignored;
        socket_.non_blocking(true, ignored);
    }

    void Deliver(std::shared_ptr<const std::string> event, bool backlog) override {
        net::post(socket_.get_executor(),
                  [self = shared_from_this(), event, backlog] { self->Enqueue(event, backlog); });
    }
    bool Closed() const override { return closed_; }

    // Starts the heartbeat, the watch for the client going away and the reading of the backlog
    // after `cursor`; `forget` runs once at close.
    void Start(std::shared_ptr<ChildHub> hub, Forget forget, ReadPage readPage,
               std::string cursor) {
        hub_ = std::move(hub);
        forget_ = std::move(forget);
        readPage_ = std::move(readPage);
        socket_.async_read_some(net::buffer(readBuffer_),
                                [self = shared_from_this()](beast::error_code, std::size_t) {
                                    self->Close();  // a stream's client sends nothing
                                });
        ArmHeartbeat();
        PageSent(std::move(cursor));
    }

    // After a page of the backlog was delivered: the key to read the next one after, or nullopt
    // when the stream is live.
    void PageSent(std::optional<std::string> next) {
        if (closed_ || !next) return;
        cursor_ = std::move(*next);
        pageWanted_ = true;
        ReadPageWhenRoom();
    }
    void PageSentSoon(std::optional<std::string> next) {
        net::post(socket_.get_executor(),
                  [self = shared_from_this(), next = std::move(next)] { self->PageSent(next); });
    }

    // The backlog counts against the limit and is never the reason to drop (a page is read only
    // when the queue has room for it); a live child that does not fit drops the stream.
    void Enqueue(const std::shared_ptr<const std::string>& event, bool backlog) {
        if (closed_) return;
        if (!backlog && queuedBytes_ + event->size() > queueLimit_) {
            // Too far behind: drop the connection; the client comes back with Last-Event-ID.
            Close();
            return;
        }
        queuedBytes_ += event->size();
        queue_.push_back(event);
        if (!writing_) Flush();
    }

    void Close() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        timer_.cancel();
        queue_.clear();
        queue_.shrink_to_fit();
        queuedBytes_ = 0;
        readPage_ = nullptr;
        if (hub_) hub_->Leave(this);
        if (forget_) forget_(this);
        slot_.reset();
    }

    void CloseSoon() {
        net::post(socket_.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

    std::size_t QueuedBytes() const { return queuedBytes_; }

    tcp::socket socket_;
    const std::string sessionHash_;  // the session it was opened with: signing out ends it

private:
    void ReadPageWhenRoom() {
        if (!pageWanted_ || closed_ || queuedBytes_ > queueLimit_ / 2) return;
        pageWanted_ = false;
        readPage_(cursor_);
    }

    // Gathers up to 64 events per write. With events of 100 and 50 bytes and 30 of the first
    // already sent, the buffers are 70 and 50 and `total` is 120.
    void Flush() {
        while (!queue_.empty() && !closed_) {
            buffers_.clear();
            std::size_t total = 0;
            for (std::size_t i = 0; i < queue_.size() && buffers_.size() < 64; ++i) {
                const auto& event = *queue_[i];
                std::size_t skip = i == 0 ? sentOfFirst_ : 0;
                buffers_.push_back(net::buffer(event.data() + skip, event.size() - skip));
                total += event.size() - skip;
            }
            beast::error_code ec;
            std::size_t written = socket_.write_some(buffers_, ec);
            if (ec && ec != net::error::would_block) {
                Close();
                return;
            }
            Consume(written);
            if (written < total) {
                // The socket is full: wait until it can take more.
                writing_ = true;
                socket_.async_wait(tcp::socket::wait_write,
                                   [self = shared_from_this()](beast::error_code error) {
                                       self->writing_ = false;
                                       if (error) {
                                           self->Close();
                                           return;
                                       }
                                       self->Flush();
                                   });
                return;
            }
        }
    }

    void Consume(std::size_t written) {
        while (written > 0 && !queue_.empty()) {
            std::size_t left = queue_.front()->size() - sentOfFirst_;
            if (written < left) {
                sentOfFirst_ += written;
                return;
            }
            written -= left;
            queuedBytes_ -= queue_.front()->size();
            queue_.pop_front();
            sentOfFirst_ = 0;
        }
        ReadPageWhenRoom();
    }

    void ArmHeartbeat() {
        // The stream ends with its session: the next heartbeat after it expired closes it.
        auto untilExpiry =
            std::chrono::milliseconds(std::max<std::int64_t>(sessionExpiresMs_ - NowMs(), 0));
        timer_.expires_after(
            std::min<std::chrono::steady_clock::duration>(heartbeat_, untilExpiry));
        timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->closed_) return;
            if (NowMs() >= self->sessionExpiresMs_) {
                self->Close();
                return;
            }
            static const auto kHeartbeat = std::make_shared<const std::string>(":\n\n");
            if (self->queue_.empty()) self->Enqueue(kHeartbeat, true);
            self->ArmHeartbeat();
        });
    }

    net::steady_timer timer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::vector<net::const_buffer> buffers_;
    std::size_t sentOfFirst_ = 0;
    std::size_t queuedBytes_ = 0;
    std::size_t queueLimit_;
    std::chrono::seconds heartbeat_;
    bool writing_ = false;
    std::atomic<bool> closed_{false};  // read by the hub on other threads
    bool pageWanted_ = false;          // the backlog goes on after cursor_
    std::string cursor_;
    std::shared_ptr<ChildHub> hub_;
    Forget forget_;
    ReadPage readPage_;
    std::shared_ptr<void> slot_;  // the connection's place among the open ones
    std::int64_t sessionExpiresMs_;
    char readBuffer_[256];
};

http::response<http::string_body> ToBeast(const HttpResponse& response, bool keepAlive);

// The bytes of an answer as they go on the wire.
std::string WireText(const HttpResponse& response, bool keepAlive) {
    std::ostringstream text;
    text << ToBeast(response, keepAlive);
    return std::move(text).str();
}

http::response<http::string_body> ToBeast(const HttpResponse& response, bool keepAlive) {
    http::response<http::string_body> res{static_cast<http::status>(response.status), 11};
    res.set(http::field::server, "bulwark-server");
    res.set(http::field::cache_control, "no-store");
    if (!response.contentType.empty()) res.set(http::field::content_type, response.contentType);
    if (response.retryAfterSeconds > 0)
        res.set(http::field::retry_after, std::to_string(response.retryAfterSeconds));
    if (!response.allow.empty()) res.set(http::field::allow, response.allow);
    res.keep_alive(keepAlive);
    res.body() = response.body;
    res.prepare_payload();
    return res;
}

// An answer as it went out: what the socket took at once with a non-blocking write (nearly
// always all of it); the rest is sent by the connection.
struct Answer {
    unsigned status = 0;
    std::string text;
    std::size_t written = 0;
    bool failed = false;
};

Answer WriteAnswer(const HttpResponse& response, bool keepAlive, tcp::socket& socket) {
    Answer answer;
    answer.status = response.status;
    answer.text = WireText(response, keepAlive);
    beast::error_code error;
    answer.written = socket.write_some(net::buffer(answer.text), error);
    if (error == net::error::would_block) {
        answer.written = 0;
    } else if (error) {
        answer.failed = true;
    }
    return answer;
}

// Closes a request's commit wait and, once what it wrote is durable, writes its answer (or the
// failure of its commit) from whichever thread learns of it: at once here when nothing waits,
// otherwise on the storage's commit thread, which answers its whole group that way. The
// connection then resumes on its own executor.
template <class Token>
auto AnswerWhenDurable(std::unique_ptr<CommitWait> wait, HttpResponse response, bool keepAlive,
                       tcp::socket& socket, Token&& token) {
    return net::async_initiate<Token, void(Answer)>(
        [](auto handler, std::unique_ptr<CommitWait> wait, HttpResponse response, bool keepAlive,
           tcp::socket* socket) {
            using Handler = decltype(handler);
            auto resume = std::make_shared<Handler>(std::move(handler));
            wait->Close([resume, response = std::move(response), keepAlive,
                         socket](std::exception_ptr error) {
                Answer answer =
                    WriteAnswer(error ? Api::FailureResponse(error) : response, keepAlive, *socket);
                auto executor = net::get_associated_executor(*resume);
                net::post(executor, [resume, answer = std::move(answer)]() mutable {
                    (*resume)(std::move(answer));
                });
            });
        },
        token, std::move(wait), std::move(response), keepAlive, &socket);
}

// Writes a short refusal on a socket just accepted, without waiting, and closes it.
void Refuse(tcp::socket& socket, const HttpResponse& refusal) {
    std::string text = WireText(refusal, false);
    beast::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(net::buffer(text), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace

struct HttpServer::Impl {
    Impl(const Settings& s, Api& a)
        : settings(s),
          api(a),
          ioc(std::make_unique<net::io_context>()),
          pool(std::make_unique<net::thread_pool>(static_cast<std::size_t>(s.requestThreads))),
          acceptor(std::make_unique<tcp::acceptor>(*ioc)) {}
    // Suspended connections are destroyed with the io_context, while the rest is still there.
    ~Impl() {
        pool->join();
        pool.reset();
        acceptor.reset();
        {
            std::lock_guard lock(streamsMutex);
            streams.clear();
        }
        ioc.reset();
    }

    net::awaitable<void> Accept();
    net::awaitable<void> Serve(tcp::socket socket, std::string clientAddress,
                               std::shared_ptr<void> slot);
    net::awaitable<void> Stream(tcp::socket socket, StreamPlan plan, std::shared_ptr<void> slot);
    // A place among the open connections for `address`, or the refusal to answer.
    std::variant<std::shared_ptr<void>, HttpResponse> Admit(const std::string& address);
    void EndStreamsOf(const std::string& sessionHash);

    const Settings& settings;
    Api& api;
    std::unique_ptr<net::io_context> ioc;
    std::unique_ptr<net::thread_pool> pool;  // requests and storage work; joined before ioc goes
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    std::atomic<unsigned short> port{0};
    bool started = false;

    mutable std::mutex streamsMutex;
    std::unordered_map<const SseStream*, std::shared_ptr<SseStream>> streams;
    // Counts from admission on, so it includes streams whose head is still being written and that
    // are not in `streams` yet.
    std::unordered_map<std::string, int> streamsPerAccount;

    std::mutex connectionsMutex;
    int connections = 0;
    std::unordered_map<std::string, int> connectionsPerAddress;
    int connectionLimit = 0;  // the setting, lowered to what the descriptor limit allows

    std::atomic<int> inFlight{0};  // requests read and not yet answered
    std::atomic<bool> draining{false};
};

std::variant<std::shared_ptr<void>, HttpResponse> HttpServer::Impl::Admit(
    const std::string& address) {
    std::lock_guard lock(connectionsMutex);
    if (connections >= connectionLimit)
        return Api::ErrorResponse(
            ApiError(503, "service_busy", "the service has all the connections it can hold", 1));
    int& mine = connectionsPerAddress[address];
    if (mine >= settings.connectionsPerAddress) {
        return Api::ErrorResponse(
            ApiError(429, "too_many_connections", "this address has too many connections open", 5));
    }
    ++mine;
    ++connections;
    // Released when the connection (or the stream it became) closes.
    return std::shared_ptr<void>(nullptr, [this, address](void*) {
        std::lock_guard lock(connectionsMutex);
        --connections;
        auto it = connectionsPerAddress.find(address);
        if (it != connectionsPerAddress.end() && --it->second <= 0) connectionsPerAddress.erase(it);
    });
}

void HttpServer::Impl::EndStreamsOf(const std::string& sessionHash) {
    std::lock_guard lock(streamsMutex);
    for (auto& [raw, stream] : streams)
        if (stream->sessionHash_ == sessionHash) stream->CloseSoon();
}

net::awaitable<void> HttpServer::Impl::Accept() {
    for (;;) {
        beast::error_code ec;
        tcp::socket socket = co_await acceptor->async_accept(
            net::make_strand(*ioc), net::redirect_error(use_awaitable, ec));
        if (ec) {
            if (ec == net::error::operation_aborted || !acceptor->is_open()) co_return;
            // Out of descriptors and the like: wait a little instead of spinning.
            net::steady_timer pause(co_await net::this_coro::executor,
                                    std::chrono::milliseconds(50));
            co_await pause.async_wait(net::redirect_error(use_awaitable, ec));
            continue;
        }
        auto remote = socket.remote_endpoint(ec);
        std::string address = ec ? std::string("unknown") : remote.address().to_string();
        auto admitted = Admit(address);
        if (auto* refusal = std::get_if<HttpResponse>(&admitted)) {
            Refuse(socket, *refusal);
            continue;
        }
        auto executor = socket.get_executor();
        net::co_spawn(executor,
                      Serve(std::move(socket), std::move(address),
                            std::move(std::get<std::shared_ptr<void>>(admitted))),
                      net::detached);
    }
}

net::awaitable<void> HttpServer::Impl::Serve(tcp::socket socket, std::string clientAddress,
                                             std::shared_ptr<void> slot) {
    beast::error_code ec;
    // Writes of answers are tried at once, without blocking (see below).
    socket.non_blocking(true, ec);
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    const auto headerTime = std::chrono::seconds(settings.headerSeconds);
    const auto idleTime = std::chrono::seconds(settings.idleSeconds);
    bool first = true;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(settings.maxBodyBytes);
        if (buffer.size() == 0) {
            // A new connection must begin its request soon; a kept-alive one may wait longer.
            stream.expires_after(first ? headerTime : idleTime);
            std::size_t got = co_await stream.async_read_some(
                buffer.prepare(4096), net::redirect_error(use_awaitable, ec));
            if (ec) co_return;
            buffer.commit(got);
        }
        first = false;
        // Once begun, a request is read within a few seconds (a slow sender holds no place).
        stream.expires_after(headerTime);
        co_await http::async_read_header(stream, buffer, parser,
                                         net::redirect_error(use_awaitable, ec));
        if (!ec && !parser.is_done()) {
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                co_await net::async_write(stream, net::buffer(kContinue),
                                          net::redirect_error(use_awaitable, ec));
            }
            if (!ec)
                co_await http::async_read(stream, buffer, parser,
                                          net::redirect_error(use_awaitable, ec));
        }
        if (ec) {
            if (ec == http::error::end_of_stream || ec == net::error::eof ||
                ec == beast::error::timeout || ec == net::error::operation_aborted ||
                ec == net::error::connection_reset)
                co_return;
            HttpResponse error;
            if (ec == http::error::body_limit)
                error = Api::ErrorResponse(ApiError(413, "payload_too_large",
                                                    "request bodies are limited to " +
                                                        std::to_string(settings.maxBodyBytes) +
                                                        " bytes"));
            else if (ec == http::error::header_limit)
                error = Api::ErrorResponse(
                    ApiError(431, "headers_too_large", "request headers are limited to 8 KiB"));
            else
                error = Api::ErrorResponse(
                    ApiError(400, "bad_request", "malformed HTTP request: " + ec.message()));
            auto res = ToBeast(error, false);
            stream.expires_after(std::chrono::seconds(5));
            co_await http::async_write(stream, res, net::redirect_error(use_awaitable, ec));
            stream.socket().shutdown(tcp::socket::shutdown_both, ec);
            co_return;
        }
        auto started = std::chrono::steady_clock::now();
        ++inFlight;
        struct InFlight {
            std::atomic<int>& count;
            ~InFlight() { --count; }
        } inFlightGuard{inFlight};
        auto& req = parser.get();
        HttpRequest request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        request.body = std::move(req.body());
        request.authorization = std::string(req[http::field::authorization]);
        request.lastEventId = std::string(req["Last-Event-ID"]);
        request.contentType = std::string(req[http::field::content_type]);
        request.clientAddress = clientAddress;
        // A service that is stopping answers what it has read and closes the connection.
        bool keepAlive = req.keep_alive() && !draining;
        std::string path(SplitTarget(req.target()).path);
        // Kept apart: the request itself moves on to its handler.
        std::string method = request.method;
        auto logRequest = [&](unsigned status, const char* what) {
            if (!settings.logRequests && status < 500) return;
            auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
            char latency[32];
            std::snprintf(latency, sizeof latency, "%.1f ms", static_cast<double>(micros) / 1000);
            Log(status >= 500 ? LogLevel::Warning : LogLevel::Info,
                clientAddress + " " + method + " " + path + " " + std::to_string(status) + what +
                    " " + latency);
        };

        if (Api::IsStreamTarget(request.target)) {
            auto open = [this, request] { return api.OpenStream(request); };
            auto opened = co_await OnPool(*pool, std::move(open));
            if (auto* plan = std::get_if<StreamPlan>(&opened)) {
                logRequest(200, " stream");
                stream.expires_never();
                tcp::socket raw = stream.release_socket();
                StreamPlan accepted = std::move(*plan);
                co_await Stream(std::move(raw), std::move(accepted), std::move(slot));
                co_return;
            }
            const auto& refusal = std::get<HttpResponse>(opened);
            logRequest(refusal.status, "");
            auto res = ToBeast(refusal, keepAlive);
            co_await http::async_write(stream, res, net::redirect_error(use_awaitable, ec));
            if (ec || !keepAlive) co_return;
            continue;
        }

        stream.expires_never();
        Answer answer;
        if (auto wait = api.GetStorage().OpenCommitWait()) {
            // A storage that commits in groups: the request runs here, on the network thread,
            // its writes done at once in the open transaction, and is answered once that is
            // durable, without a hand-off to another thread and back.
            HttpResponse response = api.Handle(request);
            auto answering = AnswerWhenDurable(std::move(wait), std::move(response), keepAlive,
                                               stream.socket(), use_awaitable);
            answer = co_await std::move(answering);
        } else {
            // The request waits for its commit on the request pool; the thread that makes the
            // answer writes it at once, without waiting for a network thread to take it over.
            // Nothing else uses the socket meanwhile.
            auto handle = [this, request = std::move(request), keepAlive,
                           socket = &stream.socket()] {
                return WriteAnswer(api.Handle(request), keepAlive, *socket);
            };
            answer = co_await OnPool(*pool, std::move(handle));
        }
        if (!answer.failed && answer.written < answer.text.size()) {
            stream.expires_after(headerTime);
            co_await net::async_write(stream,
                                      net::buffer(answer.text.data() + answer.written,
                                                  answer.text.size() - answer.written),
                                      net::redirect_error(use_awaitable, ec));
        }
        logRequest(answer.status, "");
        if (ec || answer.failed) co_return;
        if (!keepAlive) {
            stream.socket().shutdown(tcp::socket::shutdown_send, ec);
            co_return;
        }
    }
}

net::awaitable<void> HttpServer::Impl::Stream(tcp::socket socket, StreamPlan plan,
                                              std::shared_ptr<void> slot) {
    auto sse =
        std::make_shared<SseStream>(std::move(socket), settings.streamQueueBytes,
                                    std::chrono::seconds(settings.heartbeatSeconds),
                                    std::move(slot), plan.sessionHash, plan.sessionExpiresMs);
    beast::error_code ec;
    bool admitted = false;
    {
        std::lock_guard lock(streamsMutex);
        int& open = streamsPerAccount[plan.accountId];
        if (open < settings.streamsPerAccount) {
            ++open;
            admitted = true;
        }
    }
    if (!admitted) {
        auto refusal =
            ToBeast(Api::ErrorResponse(ApiError(429, "too_many_streams",
                                                "this account has " +
                                                    std::to_string(settings.streamsPerAccount) +
                                                    " chat streams open already",
                                                5)),
                    false);
        co_await http::async_write(sse->socket_, refusal, net::redirect_error(use_awaitable, ec));
        sse->Close();
        co_return;
    }
    static const std::string kHead =
        "HTTP/1.1 200 OK\r\nServer: bulwark-server\r\nContent-Type: text/event-stream\r\n"
        "Cache-Control: no-store\r\nConnection: keep-alive\r\nX-Accel-Buffering: no\r\n\r\n"
        "retry: 1000\n\n";
    auto release = [this, accountId = plan.accountId](SseStream* closed) {
        std::lock_guard lock(streamsMutex);
        streams.erase(closed);
        if (--streamsPerAccount[accountId] <= 0) streamsPerAccount.erase(accountId);
    };
    auto head = net::buffer(kHead);
    co_await net::async_write(sse->socket_, head, net::redirect_error(use_awaitable, ec));
    if (ec) {
        release(sse.get());
        co_return;
    }
    {
        std::lock_guard lock(streamsMutex);
        streams[sse.get()] = sse;
    }
    // A page holds what fits in a quarter of the queue, at about 1 KiB an event.
    std::size_t pageSize = std::clamp<std::size_t>(settings.streamQueueBytes / 4096, 1, 256);
    auto readPage = [this, weak = std::weak_ptr<SseStream>(sse), hub = plan.hub, load = plan.load,
                     pageSize](const std::string& cursor) {
        net::post(*pool, [weak, hub, load, pageSize, cursor] {
            auto stream = weak.lock();
            if (!stream) return;
            try {
                stream->PageSentSoon(hub->SendPage(stream, load, cursor, pageSize));
            } catch (const std::exception& error) {
                Log(LogLevel::Error, std::string("stream backlog failed: ") + error.what());
                stream->CloseSoon();
            }
        });
    };
    // The stream lives on in its own handlers.
    sse->Start(plan.hub, std::move(release), std::move(readPage), plan.cursor);
}

HttpServer::HttpServer(const Settings& settings, Api& api)
    : impl_(std::make_unique<Impl>(settings, api)) {}

HttpServer::~HttpServer() {
    Stop();
}

void HttpServer::Start() {
    auto& i = *impl_;
    std::string where = i.settings.listenAddress + " port " + std::to_string(i.settings.port);
    try {
        auto address = net::ip::make_address(i.settings.listenAddress);
        tcp::endpoint endpoint(address, i.settings.port);
        i.acceptor->open(endpoint.protocol());
        i.acceptor->set_option(net::socket_base::reuse_address(true));
        i.acceptor->bind(endpoint);
        i.acceptor->listen(net::socket_base::max_listen_connections);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot listen on " + where + ": " + error.what());
    }
    i.port = i.acceptor->local_endpoint().port();
    // Every connection holds a descriptor; keep some for storage, logs and the listener.
    i.connectionLimit = i.settings.maxConnections;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        auto usable = static_cast<long long>(files.rlim_cur) - 64 - 2 * i.settings.dbThreads;
        if (usable < i.connectionLimit) {
            i.connectionLimit = static_cast<int>(std::max(1LL, usable));
            Log(LogLevel::Warning, "the descriptor limit (" + std::to_string(files.rlim_cur) +
                                       ") allows " + std::to_string(i.connectionLimit) +
                                       " connections, fewer than --max-connections " +
                                       std::to_string(i.settings.maxConnections));
        }
    }
    net::co_spawn(i.acceptor->get_executor(), i.Accept(), net::detached);
    for (int t = 0; t < i.settings.ioThreads; ++t)
        i.threads.emplace_back([&i] { i.ioc->run(); });
    i.started = true;
}

void HttpServer::Drain(std::chrono::milliseconds grace) {
    auto& i = *impl_;
    if (!i.started) return;
    i.draining = true;
    net::post(*i.ioc, [&i] {
        beast::error_code ignored;
        i.acceptor->close(ignored);
    });
    auto deadline = std::chrono::steady_clock::now() + grace;
    while (i.inFlight > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (i.inFlight > 0)
        Log(LogLevel::Warning, std::to_string(i.inFlight.load()) +
                                   " requests still unanswered after the grace period");
}

void HttpServer::EndStreamsOf(const std::string& sessionHash) {
    impl_->EndStreamsOf(sessionHash);
}

std::size_t HttpServer::OpenConnections() const {
    std::lock_guard lock(impl_->connectionsMutex);
    return static_cast<std::size_t>(impl_->connections);
}

void HttpServer::Stop() {
    auto& i = *impl_;
    if (!i.started) return;
    i.started = false;
    // Streams end with a closed connection (their clients come back with Last-Event-ID).
    DropStreams();
    for (int wait = 0; wait < 200 && OpenStreams() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    i.ioc->stop();
    for (auto& thread : i.threads)
        thread.join();
    i.threads.clear();
    beast::error_code ignored;
    i.acceptor->close(ignored);
    i.pool->join();
    // Answers still waiting for their commit are written before the connections go.
    i.api.GetStorage().Settle();
}

unsigned short HttpServer::Port() const {
    return impl_->port;
}

void HttpServer::DropStreams() {
    std::lock_guard lock(impl_->streamsMutex);
    // Closing directly would make `release` lock streamsMutex again and erase from the map during
    // this loop; CloseSoon only posts.
    for (auto& [raw, stream] : impl_->streams)
        stream->CloseSoon();
}

std::vector<std::string> HttpServer::StreamSessions() const {
    std::unordered_set<std::string> sessions;
    {
        std::lock_guard lock(impl_->streamsMutex);
        for (auto& [raw, stream] : impl_->streams)
            sessions.insert(stream->sessionHash_);
    }
    return {sessions.begin(), sessions.end()};
}

std::size_t HttpServer::OpenStreams() const {
    std::lock_guard lock(impl_->streamsMutex);
    return impl_->streams.size();
}

}  // namespace bulwark::service
