/*
 * Holds the world map's arithmetic and text handling as functions that keep no state and touch
 * neither scene nor save. The captured index is zero-based and tops out at the last area, and the
 * functions given an area count answer a count of 0 or less with a fixed value instead of dividing
 * or indexing by it.
 */
#include "game/preparation/WorldmapRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace game::WorldmapRules {

namespace {

// The whole text must be one number in range: "12x", " 12" and "+12" are refused, "-12" is
// accepted.
bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

AreaList ParseAreaList(std::string_view text, std::string_view fileName) {
    AreaList list;
    int line = 0;
    size_t at = 0;
    // Using <= allows one more pass at the very end, where a final newline yields an empty row and
    // stops the loop.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view row = text.substr(at, end - at);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++line;
        // The first empty row ends the list, and rows after it are not read.
        if (row.empty()) break;
        const size_t comma = row.find(',');
        glm::ivec2 pixel;
        if (comma == std::string_view::npos || !ParseInt(row.substr(0, comma), pixel.x) ||
            !ParseInt(row.substr(comma + 1), pixel.y)) {
            // Cleared so that an error never comes with a partial list.
            list.areas.clear();
            list.error = std::string(fileName) + " line " + std::to_string(line) + ": \"" +
                         std::string(row) + "\" is not two whole numbers \"x,y\"";
            return list;
        }
        list.areas.push_back(pixel);
        at = end + 1;
    }
    if (list.areas.empty()) list.error = std::string(fileName) + " line 1: the list holds no area";
    return list;
}

Rotation Drag(Rotation r, glm::vec2 start, glm::vec2 touch, float dt, float rotationSpeed,
              float smoothingFactor) {
    const float dx = std::clamp(touch.x - start.x, -kDragReach, kDragReach);
    const float dy = std::clamp(touch.y - start.y, -kDragReach, kDragReach);
    const float s = std::clamp(smoothingFactor, 0.0f, 1.0f);
    // With dt 0.02, speed 5 and smoothing 0.2, k is 0.0042, so a dx of 10 lowers y by 0.042. Only
    // x is limited; y may grow without bound.
    const float k = dt * rotationSpeed * 0.35f * 0.6f * s;
    r.y -= k * dx;
    r.x = std::clamp(r.x - k * dy, kMinRotationX, kMaxRotationX);
    return r;
}

float Pinch(float fieldOfView, float initialDistance, float distance, float dt, float sensitivity,
            float minFov, float maxFov) {
    // Fingers moving apart narrow the view: from 200 to 260 with dt 0.02 and sensitivity 10 gives
    // -0.6. The clamp needs minFov <= maxFov.
    const float next = fieldOfView + dt * (initialDistance - distance) * sensitivity * 0.05f;
    return std::clamp(next, minFov, maxFov);
}

// Gives a unit vector: v runs from (0, -1, 0) at 0 to (0, 1, 0) at 1, and uv (0, 0.5) gives (0, 0,
// 1).
glm::vec3 MaskDirection(glm::vec2 uv) {
    const float theta = uv.y * std::numbers::pi_v<float>;
    const float phi = uv.x * 2.0f * std::numbers::pi_v<float>;
    return {-std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi)};
}

int32_t ClampCapturedIndex(int64_t stored, int32_t areaCount) {
    if (areaCount <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(stored, 0, areaCount - 1));
}

int32_t NextCapturedIndex(int32_t captured, int32_t areaCount) {
    if (areaCount <= 0) return 0;
    // Widened before adding 1 so that the largest index cannot overflow.
    return static_cast<int32_t>(std::min<int64_t>(areaCount - 1, int64_t{captured} + 1));
}

int64_t CaptureGain(double r, int32_t capturedAfter, int32_t areaCount) {
    if (areaCount <= 0) return 1;
    // The ceiling grows with the land held: r 0.5 at 50 of 100 areas gives a quarter of
    // kMaxCaptureGain.
    const double raw = r * capturedAfter / areaCount * static_cast<double>(kMaxCaptureGain);
    const auto rounded = static_cast<int64_t>(std::nearbyint(raw));  // halves to even
    return std::clamp<int64_t>(rounded, 1, kMaxCaptureGain);
}

std::string GroupThousands(int64_t value) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so the smallest value has one too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string LandShare(int32_t captured, int32_t areaCount) {
    if (areaCount <= 0) return "0";
    const float share = static_cast<float>(captured + 1) / static_cast<float>(areaCount) * 100.0f;
    char text[64];
    // to_chars ignores the locale: always a point, never a grouping.
    auto [end, ec] = std::to_chars(text, text + sizeof text, share, std::chars_format::fixed, 4);
    std::string out(text, ec == std::errc() ? end : text);
    // Four decimals guarantee a point, which stops the stripping: "100.0000" becomes "100." and
    // then "100".
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

int64_t AreasEarned(int64_t nextLevel) {
    // Past a million victories every list is long held; the cap keeps the sum in 64 bits.
    const int64_t victories = std::clamp<int64_t>(nextLevel - 1, 0, 1'000'000);
    // Sums a rising series in which victory k earns the base plus k - 1 steps; three victories
    // earn three bases and three steps.
    return kAreasPerVictoryBase * victories +
           kAreasPerVictoryStep * victories * (victories - 1) / 2;
}

int32_t CapturesOwed(int64_t nextLevel, int64_t victoryCaptures) {
    const int64_t owed = AreasEarned(nextLevel) - std::max<int64_t>(0, victoryCaptures);
    // More captures made than earned counts as none owed, and what the cap cuts off stays owed for
    // a later visit.
    return static_cast<int32_t>(std::clamp<int64_t>(owed, 0, kMaxCapturesPerVisit));
}

}  // namespace game::WorldmapRules
