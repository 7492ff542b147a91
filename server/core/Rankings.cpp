#include "server/core/Rankings.h"

#include <algorithm>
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

// What the rankings keep of one profile.
struct ProfileState {
    std::int64_t version = -1;
    bool present = false;
    bool hasName = false;
    std::string displayName;
    std::array<std::optional<std::int64_t>, kMembers> values{};
};

ProfileState ParseProfile(std::int64_t version, const std::optional<std::string>& value);

}  // namespace

struct Rankings::Region {
    using Profile = ProfileState;

    Region() {
        for (std::size_t i = 0; i < kMembers; ++i)
            orders.emplace_back(&ids);
    }

    std::uint32_t SlotOf(const std::string& key) {
        auto it = slotOf.find(key);
        if (it != slotOf.end()) return it->second;
        auto slot = static_cast<std::uint32_t>(ids.size());
        ids.push_back(key);
        profiles.emplace_back();
        slotOf.emplace(key, slot);
        return slot;
    }

    mutable std::shared_mutex mutex;
    std::vector<std::string> ids;
    std::unordered_map<std::string, std::uint32_t> slotOf;
    std::vector<Profile> profiles;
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
        for (auto& [key, profile] : scanned) {
            std::uint32_t slot = region.SlotOf(key);
            if (profile.version > region.profiles[slot].version)
                region.profiles[slot] = std::move(profile);
        }
        for (std::size_t m = 0; m < kMembers; ++m) {
            std::vector<RankEntry> entries;
            for (std::uint32_t slot = 0; slot < region.profiles.size(); ++slot)
                if (region.profiles[slot].values[m])
                    entries.push_back({*region.profiles[slot].values[m], slot});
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
    Region::Profile next = ParseProfile(version, value);
    Region& region = RegionOf(regionName);
    std::unique_lock lock(region.mutex);
    std::uint32_t slot = region.SlotOf(key);
    auto& profile = region.profiles[slot];
    if (version <= profile.version) return;
    for (std::size_t i = 0; i < kMembers; ++i) {
        if (profile.values[i] == next.values[i]) continue;
        if (profile.values[i]) region.orders[i].Erase({*profile.values[i], slot});
        if (next.values[i]) region.orders[i].Insert({*next.values[i], slot});
    }
    profile = std::move(next);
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
        keys.push_back(region.ids[entry.slot]);
        return true;
    });
    if (keys.size() < limit) {
        // Fewer profiles hold the member than asked for: those without it come before them.
        std::vector<const std::string*> without;
        for (std::uint32_t slot = 0; slot < region.profiles.size(); ++slot)
            if (region.profiles[slot].present && !region.profiles[slot].values[m])
                without.push_back(&region.ids[slot]);
        std::sort(without.begin(), without.end(),
                  [](const std::string* a, const std::string* b) { return *a > *b; });
        for (std::size_t i = 0; i < without.size() && keys.size() < limit; ++i)
            keys.push_back(*without[i]);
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
        const std::string& id = region.ids[entry.slot];
        if (id == ownId) ownSeen = true;
        if (!profile.hasName) {
            ++skipped;
            return true;
        }
        RankRow row{rank, id, profile.displayName, entry.value, id == ownId, id == developerId};
        if (row.myself)
            result.me = RankRow{rank, id, profile.displayName, entry.value, true, false};
        result.rows.push_back(std::move(row));
        ++rank;
        return true;
    });
    if (ownSeen || ownId.empty()) return result;

    auto slot = region.slotOf.find(ownId);
    if (slot == region.slotOf.end()) return result;
    const auto& own = region.profiles[slot->second];
    if (!own.present) return result;
    if (!own.values[m]) {
        // Profiles without the value come after all others: passed over while ranks 1 to 8 are
        // still open, incomplete once the walk is beyond them.
        if (rank > kRankingRows) result.meIncomplete = true;
        return result;
    }
    std::size_t position = order.PositionOf({*own.values[m], slot->second});
    std::size_t ownRank = position + 1 - skipped;
    if (!own.hasName) {
        result.meIncomplete = true;
        return result;
    }
    result.me = RankRow{ownRank, ownId, own.displayName, *own.values[m], true, false};
    return result;
}

}  // namespace bulwark::service
