#include "game/battle/WallDamageRules.h"

#include <algorithm>
#include <iterator>

#include <glm/common.hpp>

namespace game {
namespace {

// The wall's colour by what is left of its hit points. Its wood is dark already, so darkening it
// more does not show: a struck wall smoulders instead, its wood turning ember red (the red lifted
// above white, the green and blue drained) step by step as it breaks. Between two rows the
// colour runs evenly.
struct TintRow {
    float health;  // fraction of the hit points left
    glm::vec4 color;
};
constexpr TintRow kTints[] = {
    {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},  {0.75f, {1.6f, 0.9f, 0.8f, 1.0f}},
    {0.5f, {2.1f, 0.8f, 0.65f, 1.0f}}, {0.25f, {2.6f, 0.7f, 0.5f, 1.0f}},
    {0.0f, {3.0f, 0.6f, 0.4f, 1.0f}},
};
// What a blow lifts it to.
constexpr glm::vec4 kFlash{1.9f, 1.6f, 1.35f, 1.0f};

float HealthFraction(int32_t current, int32_t max) {
    if (max <= 0) return 1.0f;
    return std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f);
}

}  // namespace

int32_t WallDamageStage(int32_t current, int32_t max) {
    if (max <= 0) return 0;
    // Whole-number comparisons, so a wall at exactly half is still stage 1.
    const int64_t c = std::max<int64_t>(current, 0) * 4;
    const int64_t m = max;
    if (c >= 3 * m) return 0;
    if (c >= 2 * m) return 1;
    if (c >= m) return 2;
    return 3;
}

float WallFlashLeft(float sinceBlow) {
    if (sinceBlow < 0.0f || sinceBlow >= wallFlashSeconds) return 0.0f;
    return 1.0f - sinceBlow / wallFlashSeconds;
}

glm::vec4 WallTint(int32_t current, int32_t max, float flash) {
    const float health = HealthFraction(current, max);
    glm::vec4 worn = kTints[std::size(kTints) - 1].color;
    for (size_t i = 1; i < std::size(kTints); ++i) {
        const TintRow& above = kTints[i - 1];
        const TintRow& below = kTints[i];
        if (health < below.health) continue;
        const float t = (health - below.health) / (above.health - below.health);
        worn = glm::mix(below.color, above.color, t);
        break;
    }
    return glm::mix(worn, kFlash, std::clamp(flash, 0.0f, 1.0f));
}

bool WallBurns(int32_t stage) {
    return stage >= 3;
}

float WallSparkInterval(int32_t stage) {
    switch (stage) {
        case 1:
            return 1.6f;
        case 2:
            return 0.8f;
        case 3:
            return 0.35f;
        default:
            return 0.0f;
    }
}

}  // namespace game
