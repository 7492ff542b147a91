#pragma once
// Paths of the cloud database and the query part of a request target.
//
// The tree is: region ("KOREA", "US", "RUSSIA", "OTHER") / node ("users", "chatMessage") /
// child key / member. A path names one of these levels; deeper paths do not exist.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bulwark::service {

inline constexpr std::array<std::string_view, 4> kRegions = {"KOREA", "US", "RUSSIA", "OTHER"};
inline constexpr std::string_view kUsersNode = "users";
inline constexpr std::string_view kChatNode = "chatMessage";
inline constexpr std::size_t kMaxSegmentLength = 128;
inline constexpr std::size_t kMaxQueryLimit = 1000;

struct DbPath {
    std::string region;
    std::string node;    // empty when the path names the region itself
    std::string key;     // empty when the path names the node
    std::string member;  // empty when the path names the child

    int Depth() const;  // 1 region, 2 node, 3 child, 4 member
    std::string ToString() const;
};

// Parses "KOREA/users/abc" (no leading slash). Throws ApiError 400 "bad_path" for a malformed path
// and 404 for an unknown region or node.
DbPath ParseDbPath(std::string_view path);

bool IsRegion(std::string_view name);
bool IsPathSegment(std::string_view segment);

// Children ordering of a query: by key, or by the value of one member.
struct ChildQuery {
    bool orderByKey = true;
    std::string orderByMember;  // set when !orderByKey
    std::optional<std::size_t> limitToLast;
};

// Parses "orderBy=...&limitToLast=N" (values may be percent-encoded; "$key" orders by key).
// Throws ApiError 400 "bad_query" naming the parameter at fault.
ChildQuery ParseChildQuery(std::string_view query);

// A node's children are ordered by a member only where an index holds that member, so that no
// read goes through a whole node: profiles by a ranked member (the rankings), chat by none (the
// game reads chat by key). Throws ApiError 400 "bad_query" for any other member order.
void CheckMemberOrder(std::string_view node, std::string_view member);

// Splits a request target into path and query at the first '?'.
struct Target {
    std::string_view path;
    std::string_view query;
};
Target SplitTarget(std::string_view target);

}  // namespace bulwark::service
