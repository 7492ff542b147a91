/*
 * Applies the access rules to reads, writes and pushes, and turns JSON values into the text that
 * storage holds and back. A write passes the rule check first, then the check of its value against
 * the writer's account, and only then reaches storage. Reads of a node go by key straight to
 * storage, or by member through the rankings, which supply the keys to load. Pushes also spend
 * from a rate limit kept per account.
 */
#include "server/core/Database.h"

#include <cmath>

#include "server/core/ApiError.h"
#include "server/core/Clock.h"
#include "server/core/Validation.h"

namespace bulwark::service {
namespace {

AccountIdentity IdentityOf(const AccountRecord& account) {
    return AccountIdentity{account.id, account.email, account.displayName};
}

}  // namespace

// Storage, settings and rankings are held by reference, so all three must outlive this object.
Database::Database(Storage& storage, const Settings& settings, const Rankings& rankings)
    : storage_(storage),
      settings_(settings),
      rankings_(rankings),
      chat_(settings.limits.chatPerSecond, settings.limits.chatBurst) {}

std::vector<StoredChild> Database::QueryChildren(const DbPath& path, const ChildQuery& query) {
    std::size_t limit = query.limitToLast.value_or(kMaxQueryLimit);
    if (query.orderByKey) return storage_.LastChildrenByKey(path.region, path.node, limit);

    // Reading every child of a node for one answer would let any player stall the service: a
    // member order is served only from an index (profiles by a ranked member, from the rankings).
    CheckMemberOrder(path.node, query.orderByMember);
    // The rankings of this region name at most `limit` keys, and only those children are loaded.
    return storage_.GetChildren(
        path.region, path.node,
        rankings_.LastKeysByMember(path.region, query.orderByMember, limit));
}

Json Database::Get(const AccountRecord&, const DbPath& path, const ChildQuery& query) {
    switch (path.Depth()) {
        case 1:
            throw Forbidden("read a node of the region (users or chatMessage), not the region");
        case 2: {
            Json children = Json::array();
            for (auto& child : QueryChildren(path, query))
                children.push_back({{"key", child.key}, {"value", Json::parse(child.value)}});
            return Json{{"children", std::move(children)}};
        }
        default: {
            // Child and member reads both load the whole child. A missing child is answered with a
            // null value, not an error.
            auto child = storage_.GetChild(path.region, path.node, path.key);
            if (!child) return Json{{"value", nullptr}};
            Json value = Json::parse(child->value);
            if (path.Depth() == 3) return Json{{"value", std::move(value)}};
            // A record that is not an object has no members, so it ends in the same null as an
            // absent member.
            auto it = value.is_object() ? value.find(path.member) : value.end();
            return Json{{"value", it == value.end() ? Json() : *it}};
        }
    }
}

void Database::CheckCanSet(const AccountRecord& writer, const DbPath& path) const {
    // Comes before the depth check so that a write anywhere under chat gets the chat refusal,
    // whatever its depth.
    if (path.node == kChatNode)
        throw Forbidden("chat messages are added with a push and never rewritten or removed");
    if (path.Depth() < 3) throw Forbidden("write a player's own profile: users/<your account id>");
    if (path.key != writer.id) throw Forbidden("a player writes only users/<own account id>");
}

void Database::CheckCanPush(const DbPath& path) const {
    if (path.Depth() != 2 || path.node != kChatNode)
        throw Forbidden("children are pushed only to <region>/chatMessage");
}

void Database::Set(const AccountRecord& writer, const DbPath& path, const Json& value) {
    // Checked here as well, so the rule holds even when the caller did not ask CheckCanSet
    // beforehand.
    CheckCanSet(writer, path);
    AccountIdentity owner = IdentityOf(writer);
    if (path.Depth() == 3) {
        std::optional<std::string> next;
        // The value is checked before storage is touched, so a bad profile changes nothing. A null
        // value leaves `next` empty: no record.
        if (!value.is_null()) next = CheckProfile(value, owner).dump();
        // The current record is ignored: a whole-record write replaces it, and members left out of
        // the new value are not carried over.
        storage_.UpdateChild(path.region, path.node, path.key,
                             [&](const std::optional<std::string>&) { return next; });
        return;
    }
    if (!IsProfileMember(path.member))
        throw BadRequest("invalid_value",
                         "'" + path.member + "' is not a member of a profile record");
    std::optional<Json> member;
    if (!value.is_null()) member = CheckProfileMember(path.member, value, owner);
    // The merge is done inside the callback, on the record that storage passes in, and not on a
    // copy read earlier that could be out of date.
    storage_.UpdateChild(
        path.region, path.node, path.key,
        [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            Json record = Json::object();
            if (current) {
                // Parsed without exceptions: stored text that is not a JSON object counts as an
                // empty record, and the write goes on from there.
                record = Json::parse(*current, nullptr, false);
                if (!record.is_object()) record = Json::object();
            }
            if (member) {
                record[path.member] = *member;
            } else {
                record.erase(path.member);
            }
            // An empty record is not stored: taking the last member away, or any member from an
            // absent record, yields no record.
            if (record.empty()) return std::nullopt;
            return record.dump();
        });
}

std::string Database::Push(const AccountRecord& writer, const DbPath& path, const Json& value) {
    CheckCanPush(path);
    Json message = CheckChatMessage(value, IdentityOf(writer), settings_.maxChatCharacters);
    // Taken only after the message passed its check, so a refused message costs the player
    // nothing. The wait is rounded up: 0.2 seconds is reported as 1, not 0.
    if (double wait = chat_.Take(writer.id); wait > 0)
        throw TooManyRequests("one chat message per second (with a small burst)",
                              static_cast<int>(std::ceil(wait)));
    return storage_
        .PushChild(path.region, path.node, message.dump(), static_cast<std::uint64_t>(NowMs()))
        .key;
}

}  // namespace bulwark::service
