#include "server/core/Rankings.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "server/core/DbPath.h"
#include "server/core/ProfileScan.h"
#include "server/core/RankValues.h"

namespace bulwark::service {
namespace {

constexpr std::size_t kMembers = kRankedMembers.size();

// The index found here selects both the entry in a profile's values and the matching RankOrder.
std::size_t MemberIndex(const std::string& member) {
    for (std::size_t i = 0; i < kMembers; ++i)
        if (kRankedMembers[i] == member) return i;
    throw std::invalid_argument("member '" + member + "' is not ranked");
}

// What the rankings keep of one profile, in 32 bytes; its ranked values are in the region's
// value table. Display names are at most 6 characters (24 bytes of UTF-8); those longer than
// fit here are kept aside.
struct CompactProfile {
    static constexpr std::size_t kInlineName = 20;
    std::int64_t version = -1;
    std::uint8_t valueMask = 0;  // bit m: the profile has ranked member m
    bool present = false;
    bool hasName = false;
    std::uint8_t nameLength = 0;  // > kInlineName: the name is in Index::longNames
    char name[kInlineName] = {};
};
static_assert(sizeof(CompactProfile) == 32);

}  // namespace

// Everything the rankings keep of a region's profiles.
struct Rankings::Index {
    Index() : values(kMembers) {
        for (std::size_t m = 0; m < kMembers; ++m)
            orders.emplace_back(&ids, &values, m);
    }
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    std::uint32_t SlotOf(std::string_view key) {
        std::uint32_t slot = ids.Intern(key);
        if (slot == profiles.size()) {
            profiles.emplace_back();
            values.AddSlot();
        }
        return slot;
    }

    bool Has(std::uint32_t slot, std::size_t m) const {
        return (profiles[slot].valueMask >> m) & 1u;
    }
    std::int64_t Value(std::uint32_t slot, std::size_t m) const { return values.Get(slot, m); }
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
        values.Set(slot, m, value.value_or(0));
        if (value)
            profiles[slot].valueMask |= bit;
        else
            profiles[slot].valueMask &= static_cast<std::uint8_t>(~bit);
    }
    // The profile at `theirs` in another index replaces this one's when it is newer.
    void TakeNewer(const Index& from, std::uint32_t theirs) {
        const auto& profile = from.profiles[theirs];
        std::uint32_t slot = SlotOf(from.ids.Id(theirs));
        if (profile.version <= profiles[slot].version) return;
        profiles[slot] = profile;
        longNames.erase(slot);
        if (profile.nameLength > CompactProfile::kInlineName)
            longNames[slot] = from.longNames.at(theirs);
        for (std::size_t m = 0; m < kMembers; ++m)
            values.Set(slot, m, from.Value(theirs, m));
    }
    // Builds every member's order from the profiles, the sorts on one thread per member. What
    // the index keeps is allocated on this thread: memory a short-lived thread allocates stays
    // with that thread's malloc arena after it is freed (a million profiles took 190 MiB more).
    void BuildOrders() {
        std::vector<std::vector<RankEntry>> entries(kMembers);
        for (std::size_t m = 0; m < kMembers; ++m) {
            entries[m].reserve(profiles.size());
            for (std::uint32_t slot = 0; slot < profiles.size(); ++slot)
                if (Has(slot, m)) entries[m].push_back({Value(slot, m), slot});
        }
        // Equal values are ordered by account id: compare places in id order instead (slots of a
        // first load are made in key order already).
        std::vector<std::uint32_t> byId(profiles.size());
        std::iota(byId.begin(), byId.end(), 0u);
        auto idLess = [this](std::uint32_t a, std::uint32_t b) { return ids.Id(a) < ids.Id(b); };
        if (!std::is_sorted(byId.begin(), byId.end(), idLess))
            std::sort(byId.begin(), byId.end(), idLess);
        std::vector<std::uint32_t> idRank(profiles.size());
        for (std::uint32_t place = 0; place < byId.size(); ++place)
            idRank[byId[place]] = place;
        std::vector<std::thread> sorters;
        for (std::size_t m = 0; m < kMembers; ++m)
            sorters.emplace_back(
                [this, m, &entries, &idRank] { orders[m].Sort(entries[m], &idRank); });
        for (auto& sorter : sorters)
            sorter.join();
        for (std::size_t m = 0; m < kMembers; ++m) {
            orders[m].AssignSorted(entries[m]);
            std::vector<RankEntry>().swap(entries[m]);
        }
    }

    IdTable ids;
    std::vector<CompactProfile> profiles;
    RankValues values;
    std::unordered_map<std::uint32_t, std::string> longNames;
    std::vector<RankOrder> orders;
};

struct Rankings::Region {
    mutable std::shared_mutex mutex;
    std::unique_ptr<Index> index = std::make_unique<Index>();
};

Rankings::Rankings() {
    for (auto& region : regions_)
        region = std::make_unique<Region>();
}

// Defined here because deleting the regions needs the complete Region type.
Rankings::~Rankings() = default;

Rankings::Region& Rankings::RegionOf(const std::string& region) const {
    for (std::size_t i = 0; i < kRegions.size(); ++i)
        if (kRegions[i] == region) return *regions_[i];
    throw std::invalid_argument("region '" + region + "' does not exist");
}

// The texts come in batches, each read on several threads (reading them is most of the work).
void Rankings::ScanRegion(Storage& storage, const std::string& region, Index& index) {
    constexpr std::size_t kBatch = 16384;
    std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<StoredChild> batch;
    std::vector<ProfileState> read(kBatch);
    auto flush = [&] {
        std::vector<std::thread> readers;
        std::size_t share = (batch.size() + threads - 1) / threads;
        for (std::size_t begin = 0; begin < batch.size(); begin += share)
            readers.emplace_back([&, begin] {
                for (std::size_t i = begin; i < std::min(batch.size(), begin + share); ++i)
                    read[i] = ReadProfile(batch[i].version, batch[i].value);
            });
        for (auto& reader : readers)
            reader.join();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            std::uint32_t slot = index.SlotOf(batch[i].key);
            if (read[i].version <= index.profiles[slot].version) continue;
            index.Store(slot, read[i]);
            for (std::size_t m = 0; m < kMembers; ++m)
                index.SetValue(slot, m, read[i].values[m]);
        }
        batch.clear();
    };
    storage.ScanChildren(region, std::string(kUsersNode), [&](const StoredChild& child) {
        batch.push_back(child);
        if (batch.size() == kBatch) flush();
    });
    flush();
}

void Rankings::Load(Storage& storage) {
    for (std::size_t r = 0; r < kRegions.size(); ++r) {
        auto fresh = std::make_unique<Index>();
        ScanRegion(storage, std::string(kRegions[r]), *fresh);
        Region& region = *regions_[r];
        {
            // Changes applied meanwhile are newer or equal; so are profiles removed while the
            // changes of other instances could not be heard (they stay until the next start).
            std::unique_lock lock(region.mutex);
            const Index& live = *region.index;
            for (std::uint32_t slot = 0; slot < live.profiles.size(); ++slot)
                fresh->TakeNewer(live, slot);
            fresh->BuildOrders();
            std::swap(region.index, fresh);
        }
        // The former index is freed outside the lock.
    }
}

void Rankings::Apply(const std::string& regionName, const std::string& key, std::int64_t version,
                     const std::optional<std::string>& value) {
    ProfileState next = ReadProfile(version, value);
    Region& guarded = RegionOf(regionName);
    std::unique_lock lock(guarded.mutex);
    Index& region = *guarded.index;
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
    const Region& guarded = RegionOf(regionName);
    std::shared_lock lock(guarded.mutex);
    const Index& region = *guarded.index;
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
    const Region& guarded = RegionOf(regionName);
    std::shared_lock lock(guarded.mutex);
    const Index& region = *guarded.index;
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
