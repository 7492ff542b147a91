/*
 * Turns stored counts and table text into bounded numbers; the functions work from their arguments
 * alone and share no state.
 */
#include "game/settlement/ResidentialRules.h"

#include <algorithm>
#include <cmath>

#include "game/data/TableRecords.h"
#include "game/data/TableValues.h"

namespace game {

int32_t HousesDue(int64_t maxPopulation, size_t slots) {
    // 25 residents give floor(2.5) + 1 = 3 and exactly 10 give 2; -20 gives -1, which the clamp
    // lifts to 0.
    const float due = std::floor(static_cast<float>(maxPopulation) / 10.0f) + 1.0f;
    const float most = static_cast<float>(slots);
    return static_cast<int32_t>(std::clamp(due, 0.0f, most));
}

int32_t GatheringFigures(int64_t maxPopulation, int64_t population) {
    // Both are stored as 32-bit numbers, so the difference cannot overflow 64 bits.
    const int64_t free = maxPopulation - population;
    // The clamp runs in 64 bits before the cast, so a large difference cannot wrap.
    return static_cast<int32_t>(std::clamp<int64_t>(free, 0, gatheringFigureLimit));
}

std::optional<ResidentPrice> ResidentPriceOf(const ResidentialData& table, std::string* error) {
    auto grain = ParseTableInt64(table.populationPrice_grain);
    auto gem = ParseTableInt64(table.populationPrice_gem);
    const auto bad = [&](const char* column, const std::string& text) {
        if (error) {
            *error = std::string("ResidentialData ") + column + " \"" + text +
                     "\" is not a whole number of 0 or more";
        }
        return std::nullopt;
    };
    // Grain is checked first, so when both columns are bad the error names grain.
    if (!grain || *grain < 0) return bad("populationPrice_grain", table.populationPrice_grain);
    if (!gem || *gem < 0) return bad("populationPrice_gem", table.populationPrice_gem);
    return ResidentPrice{*grain, *gem};
}

}  // namespace game
