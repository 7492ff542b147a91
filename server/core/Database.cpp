#include "server/core/Database.h"

#include <algorithm>
#include <cmath>

#include "server/core/ApiError.h"
#include "server/core/Clock.h"
#include "server/core/Validation.h"

namespace bulwark::service {
namespace {

int TypeRank(const Json* v) {
    if (!v || v->is_null()) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 2 : 1;
    if (v->is_number()) return 3;
    if (v->is_string()) return 4;
    return 5;
}

AccountIdentity IdentityOf(const AccountRecord& account) {
    return AccountIdentity{account.id, account.email, account.displayName};
}

}  // namespace

int CompareForOrder(const Json* a, const Json* b) {
    int ta = TypeRank(a), tb = TypeRank(b);
    if (ta != tb) return ta < tb ? -1 : 1;
    if (ta == 3) {
        if (a->is_number_integer() && b->is_number_integer() && !a->is_number_unsigned() &&
            !b->is_number_unsigned()) {
            auto x = a->get<std::int64_t>(), y = b->get<std::int64_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        double x = a->get<double>(), y = b->get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == 4) {
        int c = a->get_ref<const std::string&>().compare(b->get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return 0;
}

Database::Database(Storage& storage, const Settings& settings, const Rankings& rankings)
    : storage_(storage),
      settings_(settings),
      rankings_(rankings),
      chat_(settings.limits.chatPerSecond, settings.limits.chatBurst) {}

std::vector<StoredChild> Database::QueryChildren(const DbPath& path, const ChildQuery& query) {
    std::size_t limit = query.limitToLast.value_or(kMaxQueryLimit);
    if (query.orderByKey) return storage_.LastChildrenByKey(path.region, path.node, limit);

    if (path.node == kUsersNode) {
        // Reading every profile for one answer would let any player stall the service: profiles
        // are ordered by the ranking index, which holds the ranked members only.
        if (!IsRankedMember(query.orderByMember))
            throw BadRequest("bad_query", "profiles are ordered only by a ranked member (" +
                                              RankedMemberList() + ")");
        return storage_.GetChildren(
            path.region, path.node,
            rankings_.LastKeysByMember(path.region, query.orderByMember, limit));
    }
    // Ordering chat by a member reads the whole node and keeps the last `limit` children.
    struct Ranked {
        Json member;
        bool has;
        StoredChild child;
    };
    auto before = [](const Ranked& a, const Ranked& b) {
        int c = CompareForOrder(a.has ? &a.member : nullptr, b.has ? &b.member : nullptr);
        return c != 0 ? c < 0 : a.child.key < b.child.key;
    };
    std::vector<Ranked> kept;  // a heap whose top is the lowest kept child
    auto heapOrder = [&](const Ranked& a, const Ranked& b) { return before(b, a); };
    storage_.ScanChildren(path.region, path.node, [&](const StoredChild& child) {
        Json value = Json::parse(child.value, nullptr, false);
        Ranked entry{Json(), false, child};
        if (value.is_object()) {
            auto it = value.find(query.orderByMember);
            if (it != value.end()) {
                entry.member = *it;
                entry.has = true;
            }
        }
        if (kept.size() < limit) {
            kept.push_back(std::move(entry));
            std::push_heap(kept.begin(), kept.end(), heapOrder);
        } else if (before(kept.front(), entry)) {
            std::pop_heap(kept.begin(), kept.end(), heapOrder);
            kept.back() = std::move(entry);
            std::push_heap(kept.begin(), kept.end(), heapOrder);
        }
    });
    std::sort(kept.begin(), kept.end(), before);
    std::vector<StoredChild> out;
    out.reserve(kept.size());
    for (auto& entry : kept)
        out.push_back(std::move(entry.child));
    return out;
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
            auto child = storage_.GetChild(path.region, path.node, path.key);
            if (!child) return Json{{"value", nullptr}};
            Json value = Json::parse(child->value);
            if (path.Depth() == 3) return Json{{"value", std::move(value)}};
            auto it = value.is_object() ? value.find(path.member) : value.end();
            return Json{{"value", it == value.end() ? Json() : *it}};
        }
    }
}

void Database::CheckCanSet(const AccountRecord& writer, const DbPath& path) const {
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
    CheckCanSet(writer, path);
    AccountIdentity owner = IdentityOf(writer);
    if (path.Depth() == 3) {
        std::optional<std::string> next;
        if (!value.is_null()) next = CheckProfile(value, owner).dump();
        storage_.UpdateChild(path.region, path.node, path.key,
                             [&](const std::optional<std::string>&) { return next; });
        return;
    }
    if (!IsProfileMember(path.member))
        throw BadRequest("invalid_value",
                         "'" + path.member + "' is not a member of a profile record");
    std::optional<Json> member;
    if (!value.is_null()) member = CheckProfileMember(path.member, value, owner);
    storage_.UpdateChild(
        path.region, path.node, path.key,
        [&](const std::optional<std::string>& current) -> std::optional<std::string> {
            Json record = Json::object();
            if (current) {
                record = Json::parse(*current, nullptr, false);
                if (!record.is_object()) record = Json::object();
            }
            if (member) {
                record[path.member] = *member;
            } else {
                record.erase(path.member);
            }
            if (record.empty()) return std::nullopt;
            return record.dump();
        });
}

std::string Database::Push(const AccountRecord& writer, const DbPath& path, const Json& value) {
    CheckCanPush(path);
    Json message = CheckChatMessage(value, IdentityOf(writer), settings_.maxChatCharacters);
    if (double wait = chat_.Take(writer.id); wait > 0)
        throw TooManyRequests("one chat message per second (with a small burst)",
                              static_cast<int>(std::ceil(wait)));
    return storage_
        .PushChild(path.region, path.node, message.dump(), static_cast<std::uint64_t>(NowMs()))
        .key;
}

}  // namespace bulwark::service
