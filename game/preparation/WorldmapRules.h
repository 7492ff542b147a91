#pragma once
// The world map's rules: reading the area list, turning and zooming the planet, what a captured
// area adds, the figures of the top bar, and how many areas the camp's victories have earned.
// The manager and the top bar only apply these.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game::WorldmapRules {

// The area list: one "x,y" line per area (two decimal integers), read up to the first blank line
// or the end. `error` names the file and the line of the first fault; an empty list is a fault.
struct AreaList {
    std::vector<glm::ivec2> areas;
    std::string error;
    bool Ok() const { return error.empty(); }
};
AreaList ParseAreaList(std::string_view text, std::string_view fileName);

// The planet's two rotation properties, in degrees.
struct Rotation {
    float x = 48.0f;   // "_RotationX": the tilt, held within kMinRotationX .. kMaxRotationX
    float y = 244.0f;  // "_RotationY": the turn about the axis, unbounded
};
inline constexpr float kMinRotationX = -65.0f;
inline constexpr float kMaxRotationX = 70.0f;
inline constexpr float kStartFieldOfView = 21.0f;
inline constexpr float kDragReach = 120.0f;  // pixels from the touch's start that still speed up

// One frame of a one-finger drag: the finger at `touch`, having begun at `start`. The turn grows
// with the distance from the start (up to kDragReach on each axis).
Rotation Drag(Rotation r, glm::vec2 start, glm::vec2 touch, float dt, float rotationSpeed,
              float smoothingFactor);

// One frame of a two-finger pinch: the fingers `distance` apart, having begun `initialDistance`
// apart. Spreading the fingers narrows the field of view (zooms in).
float Pinch(float fieldOfView, float initialDistance, float distance, float dt, float sensitivity,
            float minFov, float maxFov);
// A mouse wheel step stands for a pinch this much wider (toward the user: narrower) for a frame.
inline constexpr float kWheelPinchPixels = 150.0f;

// The planet direction of a point of the area mask ((u, v) from 0 to 1 across and down): the
// direction (-sin t sin p, -cos t, sin t cos p) with t = v x 180 and p = u x 360 degrees.
glm::vec3 MaskDirection(glm::vec2 uv);

// The stored number of captured areas as the map can use it: within 0 .. areaCount - 1.
int32_t ClampCapturedIndex(int64_t stored, int32_t areaCount);
// The index a capture stores: one more, never past the last area.
int32_t NextCapturedIndex(int32_t captured, int32_t areaCount);
// The survivors a capture rescues: round(r x capturedAfter / areaCount x 200000) with halves to
// even, within 1 .. 200000; r is the draw in [0, 1].
int64_t CaptureGain(double r, int32_t capturedAfter, int32_t areaCount);
inline constexpr int64_t kMaxCaptureGain = 200000;

// "N0" without a culture: thousands grouped by ",", no decimals.
std::string GroupThousands(int64_t value);
// The share of land held, as the top bar writes it: (captured + 1) / areaCount x 100 in single
// precision, "0.####" (up to four decimals, no trailing zeros, a point).
std::string LandShare(int32_t captured, int32_t areaCount);

// The number of areas the camp holds once the wave before `nextLevel` is won: each victory at
// level L takes kAreasPerVictoryBase + kAreasPerVictoryStep x (L - 1) areas.
inline constexpr int64_t kAreasPerVictoryBase = 24;
inline constexpr int64_t kAreasPerVictoryStep = 6;
int64_t AreasEarned(int64_t nextLevel);
// The save key counting the captures the victories have made so far (absent: none). It keeps
// counting once the whole list is held, where each capture still rescues survivors.
inline constexpr std::string_view kVictoryCapturesKey = "VictoryCaptures";
// How many captures the map owes when it opens: what the victories earned beyond the captures
// they have made (at most kMaxCapturesPerVisit; the rest wait for the next visit).
inline constexpr int32_t kMaxCapturesPerVisit = 100000;
int32_t CapturesOwed(int64_t nextLevel, int64_t victoryCaptures);

}  // namespace game::WorldmapRules
