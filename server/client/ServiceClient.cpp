/*
 * Turns client calls into HTTP requests on a worker thread and hands the answers back on the
 * thread that calls Poll. Request starts a coroutine that connects, sends, reads and queues a
 * completion; Poll takes the queue and runs the completions, which decode the JSON and update the
 * session. Subscriptions are longer coroutines that read an event stream, queue an entry per child
 * and reconnect after a delay. The threads meet in the queue, guarded by its mutex, and in a
 * subscription's cancelled flag; the session and the subscription map belong to the main thread.
 */
#include "server/client/ServiceClient.h"

// Boost 1.74's awaitable.hpp needs <utility> before it.
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bulwark::service {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using net::use_awaitable;

// A request sets this deadline once, so connecting, sending and reading the answer share the 15
// seconds instead of getting 15 each.
constexpr auto kRequestTimeout = std::chrono::seconds(15);
constexpr auto kStreamSilence = std::chrono::seconds(60);  // several missed heartbeats

// What the worker passes on about one exchange. Status 0 means no answer came, and networkError
// then holds the reason.
struct HttpResult {
    unsigned status = 0;
    std::string body;
    std::string networkError;
    int retryAfter = 0;
};

// Sorts an answer three ways: none at all is "network", 2xx is ok, and the rest take the service's
// own code from the body. A 404 with {"error":"not_found"} gives "not_found"; a 502 with an HTML
// page gives "http_502".
ClientStatus StatusOf(const HttpResult& result) {
    ClientStatus status;
    status.httpStatus = result.status;
    status.retryAfterSeconds = result.retryAfter;
    if (result.status == 0) {
        status.ok = false;
        status.error = "network";
        status.detail = result.networkError;
        return status;
    }
    status.ok = result.status >= 200 && result.status < 300;
    if (!status.ok) {
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // for which is_object() is false.
        Json body = Json::parse(result.body, nullptr, false);
        if (body.is_object()) {
            status.error =
                body.value("error", std::string("http_") + std::to_string(result.status));
            status.detail = body.value("detail", std::string());
        } else {
            status.error = "http_" + std::to_string(result.status);
        }
    }
    return status;
}

AccountInfo AccountOf(const Json& body) {
    AccountInfo info;
    // Calling value() on anything but an object throws, so a discarded body must leave here with
    // empty fields.
    if (!body.is_object()) return info;
    info.accountId = body.value("accountId", std::string());
    info.email = body.value("email", std::string());
    info.displayName = body.value("displayName", std::string());
    return info;
}

RankingRow RowOf(const Json& row) {
    RankingRow out;
    // The default also fixes the type value() converts to: a plain 0 would read the number as an
    // int, too narrow for a large ranking value below.
    out.rank = row.value("rank", std::size_t{0});
    out.accountId = row.value("accountId", std::string());
    out.displayName = row.value("displayName", std::string());
    out.value = row.value("value", std::int64_t{0});
    out.myself = row.value("myself", false);
    out.developer = row.value("developer", false);
    return out;
}

// Percent-encodes each byte outside the plain set, so a value cannot end its query parameter
// early. "$key" becomes "%24key": '$' is 0x24, whose halves 2 and 4 index kHex.
std::string EncodeQueryValue(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: as a negative char, a UTF-8 byte from 0x80 up would make c >> 4 a negative
    // index.
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::string ClientStatus::Message() const {
    if (ok) return "ok";
    return detail.empty() ? error : error + ": " + detail;
}

struct ServiceClient::Impl {
    // Shared by the map, the coroutine and the queued callbacks, so it outlives Unsubscribe until
    // the last of them lets go. Target, token and delay are set before the coroutine is spawned
    // and only read afterwards, so they need no lock.
    struct Subscription {
        // Atomic because the main thread sets it while the worker reads it.
        std::atomic<bool> cancelled{false};
        std::string target;
        std::string token;
        std::chrono::milliseconds delay{1000};
        std::function<void(const ChildEntry&)> onChild;  // main thread only
        Done onError;                                    // main thread only
        // Worker thread only:
        std::string lastId;
        // Points at a local of RunSubscription while that local exists and is null otherwise;
        // Cancel reaches the pending operation through it. The timer pointer works the same way.
        beast::tcp_stream* stream = nullptr;
        net::steady_timer* timer = nullptr;
    };

    // The work guard keeps run() from returning while nothing is pending; without it the worker
    // could end before the first request.
    explicit Impl(const std::string& baseUrl) : guard(net::make_work_guard(ioc)) {
        std::string rest = baseUrl;
        if (rest.rfind("http://", 0) != 0)
            throw std::invalid_argument("service URL must start with http://: " + baseUrl);
        rest = rest.substr(7);
        while (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        // A bracketed IPv6 address has colons of its own, so the port is sought after the bracket.
        // "[::1]:9000" has its bracket at 4, giving host "::1" and port "9000" from position 6;
        // "[::1]" alone gets port 80.
        if (!rest.empty() && rest.front() == '[') {
            auto close = rest.find(']');
            host = rest.substr(1, close - 1);
            port = close + 2 <= rest.size() ? rest.substr(close + 2) : "80";
        } else {
            auto colon = rest.rfind(':');
            host = rest.substr(0, colon);
            port = colon == std::string::npos ? "80" : rest.substr(colon + 1);
        }
        if (host.empty() || port.empty())
            throw std::invalid_argument("malformed service URL: " + baseUrl);
        // Comes last because the worker reads host and port without a lock, and because a throw
        // above must not leave a joinable thread behind.
        worker = std::thread([this] { ioc.run(); });
    }

    // Stopping the context drops unfinished work, and the queue goes unpolled, so completions that
    // have not yet run are never called.
    ~Impl() {
        for (auto& [id, subscription] : subscriptions)
            Cancel(subscription);
        guard.reset();
        ioc.stop();
        // The coroutines use this object through a raw pointer, so the thread must end before the
        // members are destroyed.
        worker.join();
    }

    // Called from both threads: the worker queues answers, and the main thread queues failures it
    // finds before sending anything.
    void Enqueue(std::function<void()> completion) {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(completion));
    }

    void Request(const std::string& method, const std::string& target, std::string body,
                 std::function<void(const HttpResult&)> onMain) {
        // The token is copied here, on the main thread, so the request keeps the session it was
        // made under even if the token changes before the worker starts it.
        net::co_spawn(ioc, RunRequest(method, target, std::move(body), token, std::move(onMain)),
                      net::detached);
    }

    // Parameters are taken by value because the coroutine runs after Request has returned, when
    // references to the caller's strings could dangle.
    net::awaitable<void> RunRequest(std::string method, std::string target, std::string body,
                                    std::string bearer,
                                    std::function<void(const HttpResult&)> onMain) {
        HttpResult result;
        try {
            auto executor = co_await net::this_coro::executor;
            tcp::resolver resolver(executor);
            auto endpoints = co_await resolver.async_resolve(host, port, use_awaitable);
            beast::tcp_stream stream(executor);
            stream.expires_after(kRequestTimeout);
            co_await stream.async_connect(endpoints, use_awaitable);
            http::request<http::string_body> request{http::string_to_verb(method), target, 11};
            request.set(http::field::host, host);
            request.set(http::field::user_agent, "bulwark-game");
            if (!bearer.empty()) request.set(http::field::authorization, "Bearer " + bearer);
            if (!body.empty()) request.set(http::field::content_type, "application/json");
            request.body() = std::move(body);
            // Each request has its own connection, so the service is asked to close it after
            // answering.
            request.keep_alive(false);
            request.prepare_payload();
            co_await http::async_write(stream, request, use_awaitable);
            beast::flat_buffer buffer;
            http::response<http::string_body> response;
            co_await http::async_read(stream, buffer, response, use_awaitable);
            result.status = response.result_int();
            result.body = std::move(response.body());
            auto retry = response[http::field::retry_after];
            // Only the form in seconds is understood: "30" gives 30, while a date gives 0, the
            // same as no header.
            if (!retry.empty()) result.retryAfter = std::atoi(std::string(retry).c_str());
            // The answer is already complete here. The overload with an error code keeps a failed
            // shutdown from throwing into the catch, which would turn success into a network
            // error.
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        } catch (const std::exception& error) {
            // Status 0 is what StatusOf takes for "no answer", so it is set again in case the
            // failure came after a status was stored.
            result.status = 0;
            result.networkError = error.what();
        }
        // Placed after the try so that success and failure both pass here, and the caller gets one
        // completion per request.
        Enqueue([onMain = std::move(onMain), result = std::move(result)] { onMain(result); });
    }

    // Runs one subscription for its whole life: connect, send the request, read blocks, then wait
    // and start over. The loop ends on cancellation or on a refusal that a retry would not cure.
    // Exceptions leave retry true, so a lost connection is tried again.
    net::awaitable<void> RunSubscription(std::shared_ptr<Subscription> sub) {
        auto executor = co_await net::this_coro::executor;
        while (!sub->cancelled) {
            bool retry = true;
            try {
                tcp::resolver resolver(executor);
                auto endpoints = co_await resolver.async_resolve(host, port, use_awaitable);
                beast::tcp_stream stream(executor);
                sub->stream = &stream;
                stream.expires_after(kRequestTimeout);
                co_await stream.async_connect(endpoints, use_awaitable);
                std::string request = "GET " + sub->target + " HTTP/1.1\r\nHost: " + host +
                                      "\r\nAccept: text/event-stream\r\nAuthorization: Bearer " +
                                      sub->token + "\r\n";
                // Left out until a child has arrived; after that it tells the service where to
                // resume.
                if (!sub->lastId.empty()) request += "Last-Event-ID: " + sub->lastId + "\r\n";
                request += "\r\n";
                auto out = net::buffer(request);
                co_await net::async_write(stream, out, use_awaitable);
                std::string buffer;
                auto head = net::dynamic_buffer(buffer);
                std::size_t headSize =
                    co_await net::async_read_until(stream, head, "\r\n\r\n", use_awaitable);
                // In "HTTP/1.1 200 OK" the code fills positions 9 to 11, hence the 12 bytes
                // needed. A shorter head counts as status 0, which ends the subscription.
                unsigned status =
                    buffer.size() >= 12
                        ? static_cast<unsigned>(std::atoi(buffer.substr(9, 3).c_str()))
                        : 0;
                if (status != 200) {
                    HttpResult refused;
                    refused.status = status;
                    refused.body = buffer.substr(headSize);
                    // Refusals other than "too many" or a failing service end the subscription.
                    retry = status == 429 || status >= 500;
                    ReportStreamError(sub, StatusOf(refused));
                } else {
                    // Drops the head alone: the read may have taken in the first events too, and
                    // they must stay for the loop below.
                    buffer.erase(0, headSize);
                    // Has no exit of its own: a closed connection, a minute's silence or a
                    // cancelled subscription ends it by an exception.
                    for (;;) {
                        // Set anew for each block, so the limit applies to the gap between blocks
                        // and not to the stream's total life.
                        stream.expires_after(kStreamSilence);
                        auto events = net::dynamic_buffer(buffer);
                        std::size_t size =
                            co_await net::async_read_until(stream, events, "\n\n", use_awaitable);
                        // The size runs through the blank line, but the buffer may hold more
                        // blocks behind it. They stay, and the next read finds them without
                        // waiting for the network.
                        std::string block = buffer.substr(0, size);
                        buffer.erase(0, size);
                        HandleBlock(sub, block);
                    }
                }
            } catch (const std::exception& error) {
                // Cancel closes the socket on purpose, so the error that follows is not reported.
                if (!sub->cancelled) {
                    ClientStatus lost;
                    lost.ok = false;
                    lost.error = "network";
                    lost.detail = error.what();
                    ReportStreamError(sub, lost);
                }
            }
            // The stream was destroyed with the try block. Nothing suspends between there and
            // here, so a Cancel posted to this same thread cannot see the stale pointer.
            sub->stream = nullptr;
            if (!retry || sub->cancelled) break;
            net::steady_timer timer(executor, sub->delay);
            sub->timer = &timer;
            beast::error_code ignored;
            // Cancelling the timer completes the wait with an error; redirected into a variable,
            // it does not throw, and the loop condition then sees the flag.
            co_await timer.async_wait(net::redirect_error(use_awaitable, ignored));
            sub->timer = nullptr;
        }
    }

    // Parses one server-sent event block and queues its child. The id and data lines may come in
    // either order; other fields are skipped.
    void HandleBlock(const std::shared_ptr<Subscription>& sub, const std::string& block) {
        std::string id;
        std::string data;
        std::size_t start = 0;
        while (start < block.size()) {
            auto end = block.find('\n', start);
            if (end == std::string::npos) end = block.size();
            std::string line = block.substr(start, end - start);
            start = end + 1;
            // One space after the colon is optional and not part of the value: "id: 7" is cut at 4
            // and "id:7" at 3, both giving "7".
            if (line.rfind("id:", 0) == 0)
                id = line.substr(line.size() > 3 && line[3] == ' ' ? 4 : 3);
            if (line.rfind("data:", 0) == 0)
                data += line.substr(line.size() > 5 && line[5] == ' ' ? 6 : 5);
        }
        if (data.empty()) return;  // keep-alive comments and the retry hint
        Json parsed = Json::parse(data, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("key")) return;
        ChildEntry entry{parsed["key"].get<std::string>(), parsed.value("value", Json())};
        // Moves on only for a block that held a child, so a reconnect resumes after the last child
        // queued.
        if (!id.empty()) sub->lastId = id;
        Enqueue([sub, entry = std::move(entry)] {
            // Checked again on the main thread: an entry may already be waiting when Unsubscribe
            // is called, and it must not reach the callback afterwards.
            if (!sub->cancelled && sub->onChild) sub->onChild(entry);
        });
    }

    void ReportStreamError(const std::shared_ptr<Subscription>& sub, ClientStatus status) {
        Enqueue([sub, status = std::move(status)] {
            if (!sub->cancelled && sub->onError) sub->onError(status);
        });
    }

    // The flag takes effect at once for callbacks. Closing is posted to the worker because the
    // stream and timer are used there, and it makes a pending operation fail so that the coroutine
    // wakes.
    void Cancel(const std::shared_ptr<Subscription>& sub) {
        sub->cancelled = true;
        net::post(ioc, [sub] {
            if (sub->stream) sub->stream->socket().close();
            if (sub->timer) sub->timer->cancel();
        });
    }

    // Runs inside a completion, thus on the main thread, which is why the session needs no lock.
    void KeepSession(const Json& body) {
        token = body.value("token", std::string());
        accountId = body.value("accountId", std::string());
        displayName = body.value("displayName", std::string());
    }

    std::string host;
    std::string port;
    // Declared before the guard, which the constructor makes from it; members are initialized in
    // declaration order.
    net::io_context ioc;
    net::executor_work_guard<net::io_context::executor_type> guard;
    std::thread worker;
    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;

    // Main thread only.
    std::string token;
    std::string accountId;
    std::string displayName;
    std::chrono::milliseconds reconnectDelay{1000};
    SubscriptionId nextId = 1;
    std::map<SubscriptionId, std::shared_ptr<Subscription>> subscriptions;
};

ServiceClient::ServiceClient(const std::string& baseUrl) : impl_(std::make_unique<Impl>(baseUrl)) {}

ServiceClient::~ServiceClient() = default;

// Call it on the main thread. It takes the whole queue at once, so what a completion queues in
// turn waits for the next Poll.
std::size_t ServiceClient::Poll() {
    std::vector<std::function<void()>> ready;
    {
        // The lock covers just the swap. A completion may itself call Enqueue, through SetRawJson
        // for instance, and would deadlock if the mutex were still held.
        std::lock_guard lock(impl_->queueMutex);
        ready.swap(impl_->queue);
    }
    for (auto& completion : ready)
        completion();
    return ready.size();
}

// The session starts when Poll runs this completion, not when the call returns; requests made in
// between still carry the earlier token, or none.
void ServiceClient::CreateAccount(const std::string& email, const std::string& credential,
                                  AccountDone done) {
    Json body = {{"email", email}, {"credential", credential}};
    impl_->Request("POST", "/v1/accounts", body.dump(), [this, done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        Json answer = Json::parse(result.body, nullptr, false);
        // Kept before done is called, so the callback can already make calls as the new account.
        if (status.ok) impl_->KeepSession(answer);
        if (done) done(status, status.ok ? AccountOf(answer) : AccountInfo{});
    });
}

// Handles its answer as CreateAccount does: a refused sign-in leaves the current session as it
// was.
void ServiceClient::SignIn(const std::string& email, const std::string& credential,
                           AccountDone done) {
    Json body = {{"email", email}, {"credential", credential}};
    impl_->Request("POST", "/v1/sessions", body.dump(), [this, done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        Json answer = Json::parse(result.body, nullptr, false);
        if (status.ok) impl_->KeepSession(answer);
        if (done) done(status, status.ok ? AccountOf(answer) : AccountInfo{});
    });
}

void ServiceClient::SetDisplayName(const std::string& displayName, AccountDone done) {
    Json body = {{"displayName", displayName}};
    impl_->Request("PUT", "/v1/accounts/me/displayName", body.dump(),
                   [this, done](const HttpResult& result) {
                       ClientStatus status = StatusOf(result);
                       AccountInfo info;
                       if (status.ok) {
                           info = AccountOf(Json::parse(result.body, nullptr, false));
                           // Taken from the answer and not from the argument, so the kept name is
                           // the one the service reports.
                           impl_->displayName = info.displayName;
                       }
                       if (done) done(status, info);
                   });
}

void ServiceClient::SignOut(Done done) {
    impl_->Request("DELETE", "/v1/sessions/current", "", [done](const HttpResult& result) {
        if (done) done(StatusOf(result));
    });
    // Must follow Request, which copies the token: cleared first, the DELETE would go out without
    // the session it is to end. The client counts as signed out at once, whatever the answer;
    // account id and name keep their last values.
    impl_->token.clear();
}

// Reports the account without touching the kept session, so CurrentDisplayName does not change.
void ServiceClient::FetchAccount(AccountDone done) {
    impl_->Request("GET", "/v1/accounts/me", "", [done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        if (done)
            done(status,
                 status.ok ? AccountOf(Json::parse(result.body, nullptr, false)) : AccountInfo{});
    });
}

bool ServiceClient::SignedIn() const {
    return !impl_->token.empty();
}
const std::string& ServiceClient::CurrentAccountId() const {
    return impl_->accountId;
}
const std::string& ServiceClient::CurrentDisplayName() const {
    return impl_->displayName;
}

void ServiceClient::SetValue(const std::string& path, const Json& value, Done done) {
    impl_->Request("PUT", "/v1/db/" + path, value.dump(), [done](const HttpResult& result) {
        if (done) done(StatusOf(result));
    });
}

// Checks the text before sending. The word null is valid JSON and passes; an empty string is not
// and fails here.
void ServiceClient::SetRawJson(const std::string& path, const std::string& json, Done done) {
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        // Goes through the queue so that done runs from Poll here too, not inside the caller's own
        // call. HTTP status 0 is shared with network failures; the error code tells them apart.
        impl_->Enqueue([done] {
            if (done) done(ClientStatus{false, 0, "malformed_json", "the text is not JSON", 0});
        });
        return;
    }
    SetValue(path, value, std::move(done));
}

// A POST to the path, where SetValue uses PUT: the answer names the new child's key, which done
// receives, or an empty key on failure.
void ServiceClient::Push(const std::string& path, const Json& value,
                         std::function<void(const ClientStatus&, const std::string&)> done) {
    impl_->Request("POST", "/v1/db/" + path, value.dump(), [done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        std::string key;
        if (status.ok) key = Json::parse(result.body, nullptr, false).value("key", std::string());
        if (done) done(status, key);
    });
}

// Rejects bad text the way SetRawJson does, with an empty key beside the error.
void ServiceClient::PushRawJson(const std::string& path, const std::string& json,
                                std::function<void(const ClientStatus&, const std::string&)> done) {
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        impl_->Enqueue([done] {
            if (done) done(ClientStatus{false, 0, "malformed_json", "the text is not JSON", 0}, "");
        });
        return;
    }
    Push(path, value, std::move(done));
}

void ServiceClient::GetValue(const std::string& path,
                             std::function<void(const ClientStatus&, const Json&)> done) {
    impl_->Request("GET", "/v1/db/" + path, "", [done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        Json value;
        // A missing "value" member and a failed request both give null, so the caller needs the
        // status to tell them apart.
        if (status.ok) value = Json::parse(result.body, nullptr, false).value("value", Json());
        if (done) done(status, value);
    });
}

void ServiceClient::QueryChildren(
    const std::string& path, const ChildQueryOptions& options,
    std::function<void(const ClientStatus&, const std::vector<ChildEntry>&)> done) {
    // The order name is encoded because its default, "$key", holds a reserved character; the path
    // goes in as given.
    std::string target = "/v1/db/" + path + "?orderBy=" + EncodeQueryValue(options.orderBy);
    if (options.limitToLast > 0) target += "&limitToLast=" + std::to_string(options.limitToLast);
    impl_->Request("GET", target, "", [done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        std::vector<ChildEntry> children;
        if (status.ok) {
            Json body = Json::parse(result.body, nullptr, false);
            // Indexing a non-const object adds a null for a missing member, so an answer without
            // "children" gives an empty list. The is_object() test must come first, since a
            // discarded value cannot be indexed.
            if (body.is_object() && body["children"].is_array())
                for (auto& child : body["children"])
                    children.push_back(
                        {child.value("key", std::string()), child.value("value", Json())});
        }
        if (done) done(status, children);
    });
}

void ServiceClient::LoadRanking(const std::string& region, const std::string& member,
                                std::function<void(const ClientStatus&, const RankingInfo&)> done) {
    impl_->Request("GET", "/v1/rankings/" + region + "/" + member, "",
                   [done](const HttpResult& result) {
                       ClientStatus status = StatusOf(result);
                       RankingInfo info;
                       if (status.ok) {
                           Json body = Json::parse(result.body, nullptr, false);
                           if (body.is_object()) {
                               if (body["rows"].is_array())
                                   for (auto& row : body["rows"])
                                       info.rows.push_back(RowOf(row));
                               // Without an object here, info.me stays unset, which callers can
                               // tell from a row full of zeros.
                               if (body["me"].is_object()) info.me = RowOf(body["me"]);
                               info.meIncomplete = body.value("meIncomplete", false);
                           }
                       }
                       if (done) done(status, info);
                   });
}

void ServiceClient::FetchConfig(
    std::function<void(const ClientStatus&, const ServiceConfig&)> done) {
    impl_->Request("GET", "/v1/config", "", [done](const HttpResult& result) {
        ClientStatus status = StatusOf(result);
        // Stays at empty strings when the request fails or the body is not an object; done is
        // still called with it.
        ServiceConfig config;
        if (status.ok) {
            Json body = Json::parse(result.body, nullptr, false);
            if (body.is_object()) {
                config.developerId = body.value("developerId", std::string());
                config.storeLink = body.value("storeLink", std::string());
            }
        }
        if (done) done(status, config);
    });
}

ServiceClient::SubscriptionId ServiceClient::SubscribeChildAdded(
    const std::string& path, std::size_t limitToLast,
    std::function<void(const ChildEntry&)> onChild, Done onError) {
    auto sub = std::make_shared<Impl::Subscription>();
    // "%24key" is "$key" already encoded. This ordering is fixed, unlike in QueryChildren.
    sub->target = "/v1/events/" + path + "?orderBy=%24key";
    if (limitToLast > 0) sub->target += "&limitToLast=" + std::to_string(limitToLast);
    // Token and delay are copied for the subscription's whole life: a later sign-in or
    // SetReconnectDelay affects new subscriptions only.
    sub->token = impl_->token;
    sub->delay = impl_->reconnectDelay;
    sub->onChild = std::move(onChild);
    sub->onError = std::move(onError);
    // Ids count up from 1 and are not reused, so an old id cannot cancel a newer subscription.
    SubscriptionId id = impl_->nextId++;
    impl_->subscriptions[id] = sub;
    net::co_spawn(impl_->ioc, impl_->RunSubscription(sub), net::detached);
    return id;
}

void ServiceClient::Unsubscribe(SubscriptionId id) {
    auto it = impl_->subscriptions.find(id);
    // An unknown id, or one already unsubscribed, is ignored.
    if (it == impl_->subscriptions.end()) return;
    impl_->Cancel(it->second);
    // Drops just the map's share; the coroutine holds its own until it has finished.
    impl_->subscriptions.erase(it);
}

void ServiceClient::SetReconnectDelay(std::chrono::milliseconds delay) {
    impl_->reconnectDelay = delay;
}

}  // namespace bulwark::service
