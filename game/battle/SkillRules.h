#pragma once
// The skills' arithmetic apart from the scene.
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace game {

inline constexpr float distanceMin_z = 3.0f;
inline constexpr float distanceMax_z = 32.0f;
inline constexpr float min_x = -16.0f;
inline constexpr float max_x = 16.0f;

// Where along z bomb i of an airstrike of n lands: evenly from distanceMin_z to distanceMax_z in
// order. A single bomb falls at the middle of that range; n of 0 or less drops nothing (no z).
std::optional<float> AirstrikeDropZ(int i, int n);
// Seconds between two bombs: 2 ÷ n (0 when nothing is dropped).
float AirstrikeGap(int n);

// Where a grenade is aimed from `from` at the target (if any) with a throw range: the target
// itself when within range, else the point at the end of the range toward it; straight ahead
// (+z) at the end of the range without a target.
glm::vec3 GrenadeAimPoint(const glm::vec3& from, const std::optional<glm::vec3>& target,
                          float range);

// The table level a mortar or airstrike reads: "20" during the tutorial's in-battle step, else
// the stored level.
std::string SkillTableLevel(const std::string& stored, bool tutorialInBattleStep);

}  // namespace game
