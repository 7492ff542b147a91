/*
 * Works out airstrike spacing, grenade aim and skill level in plain functions that keep no state
 * between calls.
 */
#include "game/battle/SkillRules.h"

namespace game {

std::optional<float> AirstrikeDropZ(int i, int n) {
    if (n <= 0 || i < 0 || i >= n) return std::nullopt;
    // Handled apart because n - 1 would be a zero divisor below; gives 17.5.
    if (n == 1) return (distanceMin_z + distanceMax_z) * 0.5f;
    // Five bombs land at 3, 10.25, 17.5, 24.75 and 32.
    return distanceMin_z +
           (distanceMax_z - distanceMin_z) * static_cast<float>(i) / static_cast<float>(n - 1);
}

float AirstrikeGap(int n) {
    return n > 0 ? 2.0f / static_cast<float>(n) : 0.0f;
}

glm::vec3 GrenadeAimPoint(const glm::vec3& from, const std::optional<glm::vec3>& target,
                          float range) {
    if (!target) return from + range * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 toward = *target - from;
    float d = glm::length(toward);
    // A zero distance returns here, before the division by d.
    if (d <= range || d <= 0.0f) return *target;
    return from + range * (toward / d);
}

std::string SkillTableLevel(const std::string& stored, bool tutorialInBattleStep) {
    return tutorialInBattleStep ? std::string("20") : stored;
}

}  // namespace game
