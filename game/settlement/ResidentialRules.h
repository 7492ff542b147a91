#pragma once
// The residential area's arithmetic apart from its scenes: how many houses stand for the camp's
// residents, how many free residents stand on the gathering square, and what one more resident
// costs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct ResidentialData;

// The square shows at most this many figures, whatever the save says.
inline constexpr int32_t gatheringFigureLimit = 1000;

// One house for every ten residents and one for the first: floor(m / 10) + 1 (in single
// precision), never more than `slots` houses nor fewer than none.
int32_t HousesDue(int64_t maxPopulation, size_t slots);

// The free residents ("MaxPopulation" - "Population") who stand on the square, held between 0
// and gatheringFigureLimit: a corrupt count never draws more nor below nothing.
int32_t GatheringFigures(int64_t maxPopulation, int64_t population);

// One resident's price, read from the residential table.
struct ResidentPrice {
    int64_t grain = 0;
    int64_t gem = 0;
};
// Nothing, with `error` naming the column and its text, when either price is not a whole number
// of 0 or more.
std::optional<ResidentPrice> ResidentPriceOf(const ResidentialData& table, std::string* error);

}  // namespace game
