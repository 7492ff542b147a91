/*
 * Turns the text of a request target into checked values: SplitTarget cuts it at the '?',
 * ParseDbPath reads the database path and ParseChildQuery the parameters. Input is refused at the
 * first fault with an ApiError that says what is wrong, so callers get either a complete result or
 * an exception. The functions share no state. Whether a member order can be served depends on the
 * node as well, so CheckMemberOrder is a separate step for when both are known.
 */
#include "server/core/DbPath.h"

#include <charconv>
#include <vector>

#include "server/core/ApiError.h"
#include "server/core/Validation.h"

namespace bulwark::service {
namespace {

// Empty segments are kept so that the caller can refuse them: "a//b" gives "a", "" and "b", and an
// empty path gives one empty segment. The views point into `path`, which must outlive them.
std::vector<std::string_view> SplitSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
        // Nine segments are already more than a path may have, so a long run of slashes is not
        // split to its end.
        if (segments.size() > 8) break;
    }
    return segments;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two digits must follow the percent sign: "%4" has size 2 and fails here, while "%41"
            // has size 3 and gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+') {
            // Form encoding writes a space as '+'; a real plus sign has to come as %2B.
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Narrower than IsPathSegment: a hyphen is not accepted.
bool IsMemberName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSegmentLength) return false;
    for (char c : name) {
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The first empty part decides, so parts must be filled from the left without gaps: with `node`
// empty the result is 1 even if `key` is set.
int DbPath::Depth() const {
    if (node.empty()) return 1;
    if (key.empty()) return 2;
    if (member.empty()) return 3;
    return 4;
}

std::string DbPath::ToString() const {
    std::string out = region;
    for (const std::string* part : {&node, &key, &member}) {
        if (part->empty()) break;
        out += '/';
        out += *part;
    }
    return out;
}

// The match is exact, including case: "korea" is not a region.
bool IsRegion(std::string_view name) {
    for (auto region : kRegions)
        if (region == name) return true;
    return false;
}

// Refusing the empty segment matters beyond syntax, since an empty part of a DbPath means that the
// path ends before it.
bool IsPathSegment(std::string_view segment) {
    if (segment.empty() || segment.size() > kMaxSegmentLength) return false;
    for (char c : segment) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

DbPath ParseDbPath(std::string_view path) {
    if (path.empty()) throw BadRequest("bad_path", "the database path is empty");
    // Only one trailing slash is forgiven: "KOREA/users/" reads as "KOREA/users", but "KOREA//"
    // still has an empty second segment and is refused.
    if (path.back() == '/') path.remove_suffix(1);
    auto segments = SplitSegments(path);
    if (segments.size() > 4)
        throw BadRequest("bad_path", "the database path has more than 4 segments");
    // All segments are checked before any name is looked up, so a malformed path gets 400 even
    // when its region is unknown too, and the names quoted in the 404 messages hold only plain
    // characters.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!IsPathSegment(segments[i]))
            throw BadRequest("bad_path", "segment " + std::to_string(i + 1) +
                                             " of the database path is empty, longer than " +
                                             std::to_string(kMaxSegmentLength) +
                                             " characters or holds a character outside "
                                             "A-Z a-z 0-9 _ -");
    }
    DbPath out;
    out.region = std::string(segments[0]);
    if (!IsRegion(out.region))
        throw NotFound("unknown_region",
                       "region '" + out.region + "' does not exist (KOREA, US, RUSSIA or OTHER)");
    if (segments.size() > 1) {
        out.node = std::string(segments[1]);
        if (out.node != kUsersNode && out.node != kChatNode)
            throw NotFound("unknown_node",
                           "node '" + out.node + "' does not exist (users or chatMessage)");
    }
    if (segments.size() > 2) out.key = std::string(segments[2]);
    if (segments.size() > 3) out.member = std::string(segments[3]);
    return out;
}

ChildQuery ParseChildQuery(std::string_view query) {
    ChildQuery out;
    bool seenOrder = false;
    bool seenLimit = false;
    std::size_t start = 0;
    while (start < query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        auto pair = query.substr(start, end - start);
        start = end + 1;
        // Stray separators are let through, as in "a=1&&b=2" or a trailing '&'.
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        auto name = pair.substr(0, eq);
        // A parameter without '=' gets an empty value, which both known parameters then refuse.
        auto rawValue = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        // Decoding comes after the split, so an encoded '&' (%26) stays inside its value and
        // "%24key" becomes "$key". Names are not decoded and must be written plainly.
        auto value = PercentDecode(rawValue);
        if (!value)
            throw BadRequest("bad_query", "parameter '" + std::string(name.substr(0, 32)) +
                                              "' has a malformed percent escape");
        if (name == "orderBy") {
            if (seenOrder) throw BadRequest("bad_query", "orderBy is given twice");
            seenOrder = true;
            if (*value == "$key") {
                out.orderByKey = true;
            } else if (IsMemberName(*value)) {
                out.orderByKey = false;
                out.orderByMember = *value;
            } else {
                throw BadRequest("bad_query", "orderBy must be $key or a member name");
            }
        } else if (name == "limitToLast") {
            if (seenLimit) throw BadRequest("bad_query", "limitToLast is given twice");
            seenLimit = true;
            std::size_t limit = 0;
            auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), limit);
            // from_chars stops at the first character that is not a digit, so the end pointer must
            // be compared as well: "50x" parses as 50 but is refused. Empty, negative and
            // overflowing values fail through `ec`; 0 and 1001 fail the range.
            if (ec != std::errc{} || ptr != value->data() + value->size() || limit < 1 ||
                limit > kMaxQueryLimit)
                throw BadRequest("bad_query", "limitToLast must be a whole number from 1 to " +
                                                  std::to_string(kMaxQueryLimit));
            out.limitToLast = limit;
        } else {
            throw BadRequest("bad_query",
                             "unknown query parameter '" + std::string(name.substr(0, 32)) + "'");
        }
    }
    return out;
}

// Returns only for a ranked member of the users node; for another node it throws whatever the
// member is.
void CheckMemberOrder(std::string_view node, std::string_view member) {
    if (node == kUsersNode) {
        if (!IsRankedMember(member))
            throw BadRequest("bad_query", "profiles are ordered only by a ranked member (" +
                                              RankedMemberList() + ")");
        return;
    }
    throw BadRequest("bad_query", "the children of " + std::string(node) + " are ordered by $key");
}

// A later '?' stays in the query: "/a?b?c" gives "/a" and "b?c". Both views point into `target`,
// so its text must outlive the result.
Target SplitTarget(std::string_view target) {
    auto q = target.find('?');
    if (q == std::string_view::npos) return {target, {}};
    return {target.substr(0, q), target.substr(q + 1)};
}

}  // namespace bulwark::service
