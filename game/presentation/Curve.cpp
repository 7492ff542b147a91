/*
 * Finds the pair of keys around a time and blends their values, in a straight line or by a cubic,
 * and folds a running time into a back-and-forth one.
 */
#include "game/presentation/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"

namespace game {

void Curve::Bind(engine::Binder& b) {
    b.Field("keys", keys);
    b.Field("smooth", smooth);
}

Curve Curve::Linear(std::vector<glm::vec2> k) {
    Curve c;
    c.keys = std::move(k);
    c.smooth = false;
    return c;
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    size_t i = 1;
    // The early returns leave t strictly between the first and last key times, so this stops at an
    // existing key, the first whose time is at least t.
    while (i < keys.size() && keys[i].x < t)
        ++i;
    const glm::vec2& a = keys[i - 1];
    const glm::vec2& b = keys[i];
    float span = b.x - a.x;
    if (span <= 0.0f) return b.y;
    float u = (t - a.x) / span;
    if (!smooth) return a.y + (b.y - a.y) * u;
    auto slope = [this](size_t k) {
        size_t lo = k == 0 ? 0 : k - 1;
        size_t hi = std::min(k + 1, keys.size() - 1);
        float dt = keys[hi].x - keys[lo].x;
        return dt > 0.0f ? (keys[hi].y - keys[lo].y) / dt : 0.0f;
    };
    // Slopes are per unit of time while the cubic runs over u from 0 to 1, so each is scaled by
    // the span.
    float m0 = slope(i - 1) * span;
    float m1 = slope(i) * span;
    float u2 = u * u;
    float u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.y + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.y +
           (u3 - u2) * m1;
}

float PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    float period = 2.0f * length;
    float x = std::fmod(t, period);
    // fmod keeps the sign of t: with length 2, t = -1 gives -1, shifted to 3, then 4 - 3 = 1.
    if (x < 0.0f) x += period;
    return x <= length ? x : period - x;
}

}  // namespace game
