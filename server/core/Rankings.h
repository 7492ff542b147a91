#pragma once
// Rankings of the players of a region by one profile member, kept in memory: one order-statistic
// sequence per region and ranked member, rebuilt from storage at start and updated with every
// committed profile change.
//
// The answer equals a walk over all profiles from the highest value down (equal values: greater
// account id first; profiles without the member last): the first eight profiles that have a
// display name take ranks 1 to 8 (profiles without one are passed over there and take no rank);
// after that every profile takes the next rank. The signed-in player's own row is the one the walk
// gives it; when the walk reaches the player's profile beyond rank 8 and it lacks its display name
// or the value, the own row is incomplete.
#include <array>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/RankOrder.h"
#include "server/core/Storage.h"
#include "server/core/Validation.h"

namespace bulwark::service {

inline constexpr std::size_t kRankingRows = 8;

struct RankRow {
    std::size_t rank = 0;
    std::string accountId;
    std::string displayName;
    std::int64_t value = 0;
    bool myself = false;
    bool developer = false;
};

struct RankingResult {
    std::vector<RankRow> rows;
    std::optional<RankRow> me;
    bool meIncomplete = false;  // the walk reached the own profile without a name or value
};

class Rankings {
public:
    Rankings();
    ~Rankings();

    // Reads every profile of every region.
    void Load(Storage& storage);
    // A committed change of users/<key>; older versions than the one held are ignored.
    void Apply(const std::string& region, const std::string& key, std::int64_t version,
               const std::optional<std::string>& value);
    // Throws std::invalid_argument for an unknown region or a member that is not ranked.
    RankingResult Query(const std::string& region, const std::string& member,
                        const std::string& ownId, const std::string& developerId) const;

    // Keys of the last `limit` profiles of the region in the database's ascending order by
    // `member` (profiles without it first, equal values by key), read from the index: what a
    // member-ordered read of the whole profile node answers, without reading the node.
    std::vector<std::string> LastKeysByMember(const std::string& region, const std::string& member,
                                              std::size_t limit) const;

private:
    struct Index;
    struct Region;
    // Reads the stored profiles of one region into `index`, without its orders.
    static void ScanRegion(Storage& storage, const std::string& region, Index& index);
    std::array<std::unique_ptr<Region>, 4> regions_;
    Region& RegionOf(const std::string& region) const;
};

}  // namespace bulwark::service
