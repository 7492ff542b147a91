#include "server/core/Rankings.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "server/core/DbPath.h"
#include "server/core/Json.h"

namespace bulwark::service {
namespace {

constexpr std::size_t kMembers = kRankedMembers.size();

std::size_t MemberIndex(const std::string& member) {
    for (std::size_t i = 0; i < kMembers; ++i)
        if (kRankedMembers[i] == member) return i;
    throw std::invalid_argument("member '" + member + "' is not ranked");
}

// A profile as read from its JSON text.
struct ProfileState {
    std::int64_t version = -1;
    bool present = false;
    bool hasName = false;
    std::string displayName;
    std::array<std::optional<std::int64_t>, kMembers> values{};
};

ProfileState ParseProfile(std::int64_t version, const std::optional<std::string>& value);

// What the rankings keep of one profile, in 32 bytes; its ranked values are in the region's
// value table. Display names are at most 6 characters (24 bytes of UTF-8); those longer than
// fit here are kept aside.
struct CompactProfile {
    static constexpr std::size_t kInlineName = 20;
    std::int64_t version = -1;
    std::uint8_t valueMask = 0;  // bit m: the profile has ranked member m
    bool present = false;
    bool hasName = false;
    std::uint8_t nameLength = 0;  // > kInlineName: the name is in Region::longNames
    char name[kInlineName] = {};
};
static_assert(sizeof(CompactProfile) == 32);

}  // namespace

struct Rankings::Region {
    Region() {
        for (std::size_t m = 0; m < kMembers; ++m)
            orders.emplace_back(&ids, &values, m, kMembers);
    }

    std::uint32_t SlotOf(const std::string& key) {
        std::uint32_t slot = ids.Intern(key);
        if (slot == profiles.size()) {
            profiles.emplace_back();
            values.resize(values.size() + kMembers, 0);
        }
        return slot;
    }

    bool Has(std::uint32_t slot, std::size_t m) const {
        return (profiles[slot].valueMask >> m) & 1u;
    }
    std::int64_t Value(std::uint32_t slot, std::size_t m) const {
        return values[slot * kMembers + m];
    }
    std::string_view Name(std::uint32_t slot) const {
        const auto& p = profiles[slot];
        if (p.nameLength > CompactProfile::kInlineName) return longNames.at(slot);
        return std::string_view(p.name, p.nameLength);
    }
    // Keeps everything of `next` but its values (which the caller moves through the orders).
    void Store(std::uint32_t slot, const ProfileState& next) {
        auto& p = profiles[slot];
        p.version = next.version;
        p.present = next.present;
        p.hasName = next.hasName;
        longNames.erase(slot);
        if (next.displayName.size() > CompactProfile::kInlineName) {
            p.nameLength = CompactProfile::kInlineName + 1;
            longNames[slot] = next.displayName;
        } else {
            p.nameLength = static_cast<std::uint8_t>(next.displayName.size());
            std::copy(next.displayName.begin(), next.displayName.end(), p.name);
        }
    }
    void SetValue(std::uint32_t slot, std::size_t m, const std::optional<std::int64_t>& value) {
        auto bit = static_cast<std::uint8_t>(1u << m);
        if (value) {
            values[slot * kMembers + m] = *value;
            profiles[slot].valueMask |= bit;
        } else {
            values[slot * kMembers + m] = 0;
            profiles[slot].valueMask &= static_cast<std::uint8_t>(~bit);
        }
    }

    mutable std::shared_mutex mutex;
    IdTable ids;
    std::vector<CompactProfile> profiles;
    std::vector<std::int64_t> values;  // kMembers per slot
    std::unordered_map<std::uint32_t, std::string> longNames;
    std::vector<RankOrder> orders;
};

Rankings::Rankings() {
    for (auto& region : regions_)
        region = std::make_unique<Region>();
}

Rankings::~Rankings() = default;

Rankings::Region& Rankings::RegionOf(const std::string& region) const {
    for (std::size_t i = 0; i < kRegions.size(); ++i)
        if (kRegions[i] == region) return *regions_[i];
    throw std::invalid_argument("region '" + region + "' does not exist");
}

void Rankings::Load(Storage& storage) {
    for (std::size_t r = 0; r < kRegions.size(); ++r) {
        std::string regionName(kRegions[r]);
        std::vector<std::pair<std::string, ProfileState>> scanned;
        storage.ScanChildren(regionName, std::string(kUsersNode), [&](const StoredChild& child) {
            scanned.emplace_back(child.key, ParseProfile(child.version, child.value));
        });
        // Changes applied meanwhile are newer or equal; the orders are then built in one go.
        Region& region = *regions_[r];
        std::unique_lock lock(region.mutex);
        // Room for all at once: growing by doubling would leave up to half of it unused.
        std::size_t keyBytes = 0;
        for (const auto& entry : scanned)
            keyBytes += entry.first.size();
        region.ids.Reserve(scanned.size(), keyBytes);
        region.profiles.reserve(region.profiles.size() + scanned.size());
        region.values.reserve(region.values.size() + scanned.size() * kMembers);
        for (auto& [key, profile] : scanned) {
            std::uint32_t slot = region.SlotOf(key);
            if (profile.version <= region.profiles[slot].version) continue;
            region.Store(slot, profile);
            for (std::size_t m = 0; m < kMembers; ++m)
                region.SetValue(slot, m, profile.values[m]);
        }
        scanned.clear();
        scanned.shrink_to_fit();
        for (std::size_t m = 0; m < kMembers; ++m) {
            std::vector<RankEntry> entries;
            for (std::uint32_t slot = 0; slot < region.profiles.size(); ++slot)
                if (region.Has(slot, m)) entries.push_back({region.Value(slot, m), slot});
            region.orders[m].Assign(std::move(entries));
        }
    }
}

namespace {

ProfileState ParseProfile(std::int64_t version, const std::optional<std::string>& value) {
    ProfileState next;
    next.version = version;
    if (!value) return next;
    Json parsed = Json::parse(*value, nullptr, false);
    if (!parsed.is_object()) return next;
    next.present = true;
    auto name = parsed.find("displayName");
    if (name != parsed.end() && name->is_string()) {
        next.hasName = true;
        next.displayName = name->get<std::string>();
    }
    for (std::size_t i = 0; i < kMembers; ++i) {
        auto it = parsed.find(std::string(kRankedMembers[i]));
        if (it != parsed.end() && it->is_number_integer()) next.values[i] = it->get<std::int64_t>();
    }
    return next;
}

}  // namespace

void Rankings::Apply(const std::string& regionName, const std::string& key, std::int64_t version,
                     const std::optional<std::string>& value) {
    ProfileState next = ParseProfile(version, value);
    Region& region = RegionOf(regionName);
    std::unique_lock lock(region.mutex);
    std::uint32_t slot = region.SlotOf(key);
    if (version <= region.profiles[slot].version) return;
    for (std::size_t m = 0; m < kMembers; ++m) {
        std::optional<std::int64_t> current;
        if (region.Has(slot, m)) current = region.Value(slot, m);
        if (current == next.values[m]) continue;
        // The order reads the value table: out with the old value, in with the new one.
        if (current) region.orders[m].Erase({*current, slot});
        region.SetValue(slot, m, next.values[m]);
        if (next.values[m]) region.orders[m].Insert({*next.values[m], slot});
    }
    region.Store(slot, next);
}

std::vector<std::string> Rankings::LastKeysByMember(const std::string& regionName,
                                                    const std::string& member,
                                                    std::size_t limit) const {
    std::size_t m = MemberIndex(member);
    const Region& region = RegionOf(regionName);
    std::shared_lock lock(region.mutex);
    // The index walks from the greatest value (equal values: greatest key first), the reverse
    // of the ascending order.
    std::vector<std::string> keys;
    region.orders[m].Walk([&](const RankEntry& entry) {
        if (keys.size() >= limit) return false;
        keys.emplace_back(region.ids.Id(entry.slot));
        return true;
    });
    if (keys.size() < limit) {
        // Fewer profiles hold the member than asked for: those without it come before them.
        std::vector<std::string_view> without;
        for (std::uint32_t slot = 0; slot < region.profiles.size(); ++slot)
            if (region.profiles[slot].present && !region.Has(slot, m))
                without.push_back(region.ids.Id(slot));
        std::sort(without.begin(), without.end(), std::greater<>());
        for (std::size_t i = 0; i < without.size() && keys.size() < limit; ++i)
            keys.emplace_back(without[i]);
    }
    std::reverse(keys.begin(), keys.end());
    return keys;
}

RankingResult Rankings::Query(const std::string& regionName, const std::string& member,
                              const std::string& ownId, const std::string& developerId) const {
    std::size_t m = MemberIndex(member);
    const Region& region = RegionOf(regionName);
    std::shared_lock lock(region.mutex);
    const RankOrder& order = region.orders[m];
    RankingResult result;

    std::size_t rank = 1;
    std::size_t walked = 0;   // entries the top of the walk went through
    std::size_t skipped = 0;  // of those, passed over for lack of a display name
    bool ownSeen = false;
    order.Walk([&](const RankEntry& entry) {
        if (rank > kRankingRows) return false;
        ++walked;
        const auto& profile = region.profiles[entry.slot];
        std::string id(region.ids.Id(entry.slot));
        if (id == ownId) ownSeen = true;
        if (!profile.hasName) {
            ++skipped;
            return true;
        }
        std::string name(region.Name(entry.slot));
        RankRow row{rank, id, name, entry.value, id == ownId, id == developerId};
        if (row.myself) result.me = RankRow{rank, id, name, entry.value, true, false};
        result.rows.push_back(std::move(row));
        ++rank;
        return true;
    });
    if (ownSeen || ownId.empty()) return result;

    auto slot = region.ids.Find(ownId);
    if (!slot) return result;
    const auto& own = region.profiles[*slot];
    if (!own.present) return result;
    if (!region.Has(*slot, m)) {
        // Profiles without the value come after all others: passed over while ranks 1 to 8 are
        // still open, incomplete once the walk is beyond them.
        if (rank > kRankingRows) result.meIncomplete = true;
        return result;
    }
    std::int64_t ownValue = region.Value(*slot, m);
    std::size_t position = order.PositionOf({ownValue, *slot});
    std::size_t ownRank = position + 1 - skipped;
    if (!own.hasName) {
        result.meIncomplete = true;
        return result;
    }
    result.me = RankRow{ownRank, ownId, std::string(region.Name(*slot)), ownValue, true, false};
    return result;
}

}  // namespace bulwark::service
