#pragma once
// The service's HTTP API as plain request -> response functions (no sockets): routing, JSON
// bodies, authentication and error answers. See docs/server.md for every endpoint.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/core/Accounts.h"
#include "server/core/ApiError.h"
#include "server/core/ChildHub.h"
#include "server/core/Database.h"
#include "server/core/Rankings.h"
#include "server/core/Settings.h"

namespace bulwark::service {

struct HttpRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string authorization;
    std::string lastEventId;
    std::string contentType;
    std::string clientAddress;
};

struct HttpResponse {
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/json";
    int retryAfterSeconds = 0;
    std::string allow;  // for 405 answers
};

// What an accepted "children added" stream needs: the hub, how to read the backlog in pages, and
// the key after which the subscriber's backlog starts.
struct StreamPlan {
    std::shared_ptr<ChildHub> hub;
    ChildHub::LoadPage load;
    std::string cursor;
    std::string accountId;    // whose stream it is (streams per account are limited)
    std::string sessionHash;  // the session it was opened with: signing out ends the stream
    std::int64_t sessionExpiresMs = 0;  // and so does the session's end
};

class Api {
public:
    Api(const Settings& settings, Storage& storage, Accounts& accounts, Database& database,
        Rankings& rankings, ChildHubs& hubs);

    // Answers one request; never throws.
    HttpResponse Handle(const HttpRequest& request);
    // GET /v1/events/<region>/<node>: a plan, or the error to answer.
    std::variant<StreamPlan, HttpResponse> OpenStream(const HttpRequest& request);

    static bool IsStreamTarget(std::string_view target);
    static HttpResponse ErrorResponse(const ApiError& error);
    // The answer to a request that failed with this exception (logged unless it is the
    // client's error).
    static HttpResponse FailureResponse(const std::exception_ptr& failure);

    Storage& GetStorage() { return storage_; }

private:
    HttpResponse Route(const HttpRequest& request);
    HttpResponse AccountRoutes(const HttpRequest& request, std::string_view rest);
    HttpResponse SessionRoutes(const HttpRequest& request, std::string_view rest);
    HttpResponse DbRoutes(const HttpRequest& request, std::string_view path,
                          std::string_view query);
    HttpResponse RankingRoutes(const HttpRequest& request, std::string_view rest);

    const Settings& settings_;
    Storage& storage_;
    Accounts& accounts_;
    Database& database_;
    Rankings& rankings_;
    ChildHubs& hubs_;
};

}  // namespace bulwark::service
