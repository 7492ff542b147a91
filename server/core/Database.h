#pragma once
// The cloud database as players see it: reads, writes and pushes under the access rules.
//
// - Signed-in players read profiles ("users") and chat ("chatMessage") of any region.
// - A player writes only <region>/users/<own id> (the whole record or one member); the record's
//   members and their types are checked, and its displayName and email must be the account's.
// - Chat messages are pushed only to <region>/chatMessage, by a player with a display name, with
//   senderUserId and displayName of that player; they are never rewritten or removed.
#include <string>

#include "server/core/DbPath.h"
#include "server/core/Json.h"
#include "server/core/Rankings.h"
#include "server/core/RateLimiter.h"
#include "server/core/Settings.h"
#include "server/core/Storage.h"

namespace bulwark::service {

class Database {
public:
    // Member-ordered reads of profiles are answered from `rankings`; chat is read by key only.
    Database(Storage& storage, const Settings& settings, const Rankings& rankings);

    // {"value": ...} for a child or member, {"children": [{"key","value"}...]} for a node.
    Json Get(const AccountRecord& reader, const DbPath& path, const ChildQuery& query);
    // Throw ApiError 403 when the rules forbid the write, before its body is looked at.
    void CheckCanSet(const AccountRecord& writer, const DbPath& path) const;
    void CheckCanPush(const DbPath& path) const;

    void Set(const AccountRecord& writer, const DbPath& path, const Json& value);
    std::string Push(const AccountRecord& writer, const DbPath& path, const Json& value);

    // Children of a node in query order (ascending), the last `limit` of them.
    std::vector<StoredChild> QueryChildren(const DbPath& path, const ChildQuery& query);

private:
    Storage& storage_;
    const Settings& settings_;
    const Rankings& rankings_;
    TokenBuckets chat_;
};

}  // namespace bulwark::service
