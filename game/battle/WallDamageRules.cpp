#include "game/battle/WallDamageRules.h"

#include <algorithm>

#include <glm/common.hpp>

namespace game {
namespace {

// What the wall's colour goes toward when nothing is left of it, and what a blow lifts it to.
constexpr glm::vec4 kCharred{0.22f, 0.16f, 0.15f, 1.0f};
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
    const glm::vec4 worn = glm::mix(kCharred, glm::vec4(1.0f), HealthFraction(current, max));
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
