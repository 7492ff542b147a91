/*
 * Turns parsed HTTP requests into responses. Handle passes ordinary requests to Route, which picks
 * a handler by path; handlers report problems by throwing, and FailureResponse maps each exception
 * to a status and JSON body. Event streams take a separate way in, OpenStream, which validates the
 * request and returns a plan for reading the backlog and joining a hub instead of a finished
 * response. The object owns none of its collaborators, so they must outlive it.
 */
#include "server/core/Api.h"

#include <algorithm>

#include "server/core/DbPath.h"
#include "server/core/Log.h"
#include "server/core/PushKey.h"
#include "server/core/Validation.h"

namespace bulwark::service {
namespace {

constexpr std::string_view kDbPrefix = "/v1/db/";
constexpr std::string_view kEventsPrefix = "/v1/events/";
constexpr std::string_view kRankingsPrefix = "/v1/rankings/";

HttpResponse JsonResponse(unsigned status, const Json& body) {
    HttpResponse response;
    response.status = status;
    // Compact output. The replace handler swaps invalid UTF-8 for the replacement character; the
    // default handler would throw while the answer is being built.
    response.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

HttpResponse NoContent() {
    HttpResponse response;
    response.status = 204;
    // A 204 has no body, so the default JSON content type is cleared.
    response.contentType.clear();
    return response;
}

ApiError StorageUnavailableError() {
    return ApiError(503, "storage_unavailable",
                    "the service's storage cannot be reached; try again", 5);
}

// FailureResponse takes the Allow header from the last word of this detail, so a list of methods
// must be joined by commas without spaces.
ApiError MethodNotAllowed(const std::string& allow) {
    return ApiError(405, "method_not_allowed", "this path takes " + allow);
}

void RequireMethod(const HttpRequest& request, const char* method) {
    if (request.method != method) throw MethodNotAllowed(method);
}

Json RequireJsonBody(const HttpRequest& request) {
    // A missing content type is accepted. Parameters and the spaces before them are cut off, so
    // "application/json ; charset=utf-8" compares as "application/json"; the comparison is
    // case-sensitive.
    if (!request.contentType.empty()) {
        std::string_view type = request.contentType;
        type = type.substr(0, type.find(';'));
        while (!type.empty() && type.back() == ' ')
            type.remove_suffix(1);
        if (type != "application/json")
            throw ApiError(415, "unsupported_media_type", "send the body as application/json");
    }
    if (request.body.empty()) throw BadRequest("malformed_json", "the request body is empty");
    return ParseJsonBody(request.body);
}

// The object check comes first so that an array or a bare value gets a clear 400. An empty string
// passes here; rules about content belong to the callee.
std::string StringMember(const Json& body, const char* name) {
    if (!body.is_object()) throw BadRequest("invalid_value", "the body must be a JSON object");
    auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        throw BadRequest("invalid_value", std::string(name) + ": missing or not a string");
    return it->get<std::string>();
}

Json AccountJson(const AccountRecord& account) {
    return Json{
        {"accountId", account.id}, {"email", account.email}, {"displayName", account.displayName}};
}

// The raw token appears in this answer alone, at registration and at sign-in; the account routes
// use AccountJson, which has no token.
Json SignedInJson(const SignedIn& signedIn) {
    Json body = AccountJson(signedIn.account);
    body["token"] = signedIn.token;
    body["expiresAt"] = signedIn.expiresMs;
    return body;
}

Json RowJson(const RankRow& row) {
    return Json{
        {"rank", row.rank},   {"accountId", row.accountId}, {"displayName", row.displayName},
        {"value", row.value}, {"myself", row.myself},       {"developer", row.developer}};
}

}  // namespace

Api::Api(const Settings& settings, Storage& storage, Accounts& accounts, Database& database,
         Rankings& rankings, ChildHubs& hubs)
    : settings_(settings),
      storage_(storage),
      accounts_(accounts),
      database_(database),
      rankings_(rankings),
      hubs_(hubs) {}

// substr clamps to the target's length, so a shorter target simply compares unequal. Route has no
// events branch: such targets must go to OpenStream, or they end in a 404.
bool Api::IsStreamTarget(std::string_view target) {
    return target.substr(0, kEventsPrefix.size()) == kEventsPrefix;
}

HttpResponse Api::ErrorResponse(const ApiError& error) {
    HttpResponse response = JsonResponse(static_cast<unsigned>(error.status),
                                         Json{{"error", error.code}, {"detail", error.detail}});
    response.retryAfterSeconds = error.retryAfterSeconds;
    return response;
}

HttpResponse Api::Handle(const HttpRequest& request) {
    try {
        return Route(request);
    } catch (...) {
        return FailureResponse(std::current_exception());
    }
}

// Rethrows the stored exception to sort it by type. ApiError derives from std::runtime_error, so
// its handler has to precede the one for std::exception. Unexpected errors are logged with their
// text, while the client gets only a general 500.
HttpResponse Api::FailureResponse(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        HttpResponse response = ErrorResponse(error);
        // For "this path takes GET,PUT,POST" the text after the last space is "GET,PUT,POST".
        if (error.status == 405) response.allow = error.detail.substr(error.detail.rfind(' ') + 1);
        return response;
    } catch (const StorageUnavailable& error) {
        Log(LogLevel::Error, std::string("storage unavailable: ") + error.what());
        return ErrorResponse(StorageUnavailableError());
    } catch (const std::exception& error) {
        Log(LogLevel::Error, std::string("request failed: ") + error.what());
    } catch (...) {
        Log(LogLevel::Error, "request failed");
    }
    return ErrorResponse(ApiError(500, "internal", "the service could not answer; try again"));
}

HttpResponse Api::Route(const HttpRequest& request) {
    auto [path, query] = SplitTarget(request.target);
    if (path == "/v1/health") {
        // Liveness: the process answers. Whether it can serve is /v1/ready.
        RequireMethod(request, "GET");
        return JsonResponse(200, Json{{"status", "ok"}, {"storage", storage_.BackendName()}});
    }
    if (path == "/v1/ready") {
        RequireMethod(request, "GET");
        // Only an exception from Ping prevents the 200 below; Handle then turns it into an error
        // answer.
        storage_.Ping();
        return JsonResponse(200, Json{{"status", "ready"}, {"storage", storage_.BackendName()}});
    }
    if (path == "/v1/config") {
        RequireMethod(request, "GET");
        Json regions = Json::array();
        for (auto region : kRegions)
            regions.push_back(region);
        return JsonResponse(200, Json{{"developerId", settings_.developerId},
                                      {"storeLink", settings_.storeLink},
                                      {"regions", regions},
                                      {"maxChatCharacters", settings_.maxChatCharacters},
                                      {"maxBodyBytes", settings_.maxBodyBytes}});
    }
    // Both prefixes are 12 characters long. The remainder is empty for the collection itself or
    // something like "/me"; "/v1/accountsX" also gets here, and its remainder "X" ends in the
    // handler's 404.
    if (path.substr(0, 12) == "/v1/accounts") return AccountRoutes(request, path.substr(12));
    if (path.substr(0, 12) == "/v1/sessions") return SessionRoutes(request, path.substr(12));
    if (path.substr(0, kDbPrefix.size()) == kDbPrefix)
        return DbRoutes(request, path.substr(kDbPrefix.size()), query);
    if (path.substr(0, kRankingsPrefix.size()) == kRankingsPrefix)
        return RankingRoutes(request, path.substr(kRankingsPrefix.size()));
    throw NotFound("no_route", "no such endpoint; see docs/server.md");
}

HttpResponse Api::AccountRoutes(const HttpRequest& request, std::string_view rest) {
    if (rest.empty()) {
        RequireMethod(request, "POST");
        Json body = RequireJsonBody(request);
        // C++ does not fix the order in which arguments are evaluated, so when both members are
        // missing the error may name either one.
        auto created = accounts_.Create(StringMember(body, "email"),
                                        StringMember(body, "credential"), request.clientAddress);
        return JsonResponse(201, SignedInJson(created));
    }
    if (rest == "/me") {
        RequireMethod(request, "GET");
        return JsonResponse(200, AccountJson(accounts_.Authenticate(request.authorization)));
    }
    if (rest == "/me/displayName") {
        RequireMethod(request, "PUT");
        // The caller is authenticated before the body is looked at, so a bad token gets a 401 even
        // when the JSON is malformed too.
        auto account = accounts_.Authenticate(request.authorization);
        Json body = RequireJsonBody(request);
        auto updated = accounts_.SetDisplayName(account, StringMember(body, "displayName"));
        return JsonResponse(200, AccountJson(updated));
    }
    throw NotFound("no_route", "no such endpoint under /v1/accounts");
}

// Signing in needs no bearer token, just the credential in the body; signing out acts on the
// session named by the Authorization header and takes no body.
HttpResponse Api::SessionRoutes(const HttpRequest& request, std::string_view rest) {
    if (rest.empty()) {
        RequireMethod(request, "POST");
        Json body = RequireJsonBody(request);
        auto signedIn = accounts_.SignIn(StringMember(body, "email"),
                                         StringMember(body, "credential"), request.clientAddress);
        return JsonResponse(200, SignedInJson(signedIn));
    }
    if (rest == "/current") {
        RequireMethod(request, "DELETE");
        accounts_.SignOut(request.authorization);
        return NoContent();
    }
    throw NotFound("no_route", "no such endpoint under /v1/sessions");
}

// Checks the shape of the request first (path, method, query, member name) and authenticates
// afterwards, so a malformed request gets its 4xx without a session lookup. A write is then
// checked for permission before its body is parsed.
HttpResponse Api::DbRoutes(const HttpRequest& request, std::string_view rawPath,
                           std::string_view query) {
    DbPath path = ParseDbPath(rawPath);
    if (request.method != "GET" && request.method != "PUT" && request.method != "POST")
        throw MethodNotAllowed("GET,PUT,POST");
    if (request.method != "GET" && !query.empty())
        throw BadRequest("bad_query", "only reads take query parameters");
    ChildQuery childQuery = ParseChildQuery(query);
    // Depth 2 is a region and a node, the one level whose children can be queried.
    if (path.Depth() != 2 && !query.empty())
        throw BadRequest("bad_query", "query parameters apply to a node's children only");
    if (path.Depth() == 4) {
        // Any node other than the users node is checked against the chat members.
        bool known =
            path.node == kUsersNode ? IsProfileMember(path.member) : IsChatMember(path.member);
        if (!known)
            throw NotFound("not_found",
                           "'" + path.member + "' is not a member of that node's children");
    }
    auto account = accounts_.Authenticate(request.authorization);
    if (request.method == "GET") return JsonResponse(200, database_.Get(account, path, childQuery));
    if (request.method == "PUT") {
        // CheckCanSet and CheckCanPush refuse by throwing, so they must run as statements of their
        // own ahead of the body parsing.
        database_.CheckCanSet(account, path);
        database_.Set(account, path, RequireJsonBody(request));
        return NoContent();
    }
    database_.CheckCanPush(path);
    std::string key = database_.Push(account, path, RequireJsonBody(request));
    return JsonResponse(201, Json{{"key", key}});
}

HttpResponse Api::RankingRoutes(const HttpRequest& request, std::string_view rest) {
    RequireMethod(request, "GET");
    // "a/b" splits into region "a" and member "b". Without a slash, substr takes the whole text as
    // the region and the member stays empty; after a second slash the rest remains part of the
    // member.
    auto slash = rest.find('/');
    std::string region(rest.substr(0, slash));
    std::string member(slash == std::string_view::npos ? std::string_view{}
                                                       : rest.substr(slash + 1));
    // At most 32 characters of the client's text are echoed, which bounds the size of the error.
    if (!IsRegion(region))
        throw NotFound("unknown_region", "region '" + region.substr(0, 32) + "' does not exist");
    if (!IsRankedMember(member))
        throw NotFound("unknown_member",
                       "'" + member.substr(0, 32) + "' is not ranked (" + RankedMemberList() + ")");
    auto account = accounts_.Authenticate(request.authorization);
    auto result = rankings_.Query(region, member, account.id, settings_.developerId);
    Json rows = Json::array();
    for (const auto& row : result.rows)
        rows.push_back(RowJson(row));
    Json body = {{"region", region}, {"member", member}, {"rows", rows}};
    // Json() is null, so "me" is present in the answer even when the caller has no row.
    body["me"] = result.me ? RowJson(*result.me) : Json();
    body["meIncomplete"] = result.meIncomplete;
    return JsonResponse(200, body);
}

// Expects a target for which IsStreamTarget holds, because the prefix is cut off by length without
// being compared. Errors are caught here and returned as the other alternative of the variant,
// since this call does not go through Handle.
std::variant<StreamPlan, HttpResponse> Api::OpenStream(const HttpRequest& request) {
    try {
        if (request.method != "GET") throw MethodNotAllowed("GET");
        auto [rawPath, query] = SplitTarget(request.target);
        DbPath path = ParseDbPath(rawPath.substr(kEventsPrefix.size()));
        if (path.Depth() != 2 || path.node != kChatNode)
            throw BadRequest("bad_path", "children-added streams exist for <region>/chatMessage");
        ChildQuery childQuery = ParseChildQuery(query);
        if (!childQuery.orderByKey)
            throw BadRequest("bad_query", "a stream orders children by $key");
        std::optional<std::string> afterKey;
        if (!request.lastEventId.empty()) {
            // The id comes from the client and is compared with stored keys below, so anything not
            // shaped like a push key is refused.
            if (!IsPushKey(request.lastEventId))
                throw BadRequest("bad_last_event_id", "Last-Event-ID is not a key of this node");
            afterKey = request.lastEventId;
        }
        auto session = accounts_.AuthenticateSession(request.authorization);
        StreamPlan plan;
        plan.accountId = session.account.id;
        plan.sessionHash = session.tokenHash;
        plan.sessionExpiresMs = session.expiresMs;
        // The plan shares ownership of the hub, so the hub stays alive as long as the stream holds
        // the plan.
        plan.hub = hubs_.Get(path.region, path.node);
        // The backlog: the last `limitToLast` children, or for a subscriber coming back what it
        // missed, up to the newest `resumeChildren` of them; read in pages as it drains them.
        std::size_t count =
            afterKey ? settings_.resumeChildren : childQuery.limitToLast.value_or(kMaxQueryLimit);
        // When no key precedes the wanted children, the cursor is empty, which sorts before every
        // non-empty key, so reading starts at the first child.
        plan.cursor = storage_.KeyBeforeLast(path.region, path.node, count).value_or(std::string());
        // Takes the later of the two positions. With keys a to f and a count of 3 the cursor is c:
        // a client returning after d resumes at e, while one returning after a also starts from c
        // and does not get b and c.
        if (afterKey && *afterKey > plan.cursor) plan.cursor = *afterKey;
        Storage* storage = &storage_;
        // Region and node are copied into the closure because path ends with this call. Storage is
        // held by plain pointer and must outlive every plan.
        plan.load = [storage, region = path.region, node = path.node](const std::string& after,
                                                                      std::size_t limit) {
            return storage->ChildrenAfterKey(region, node, after, limit);
        };
        return plan;
    } catch (const ApiError& error) {
        return ErrorResponse(error);
    } catch (const StorageUnavailable& error) {
        Log(LogLevel::Error, std::string("storage unavailable: ") + error.what());
        return ErrorResponse(StorageUnavailableError());
    } catch (const std::exception& error) {
        Log(LogLevel::Error, std::string("stream failed: ") + error.what());
        return ErrorResponse(ApiError(500, "internal", "the service could not answer; try again"));
    }
}

}  // namespace bulwark::service
