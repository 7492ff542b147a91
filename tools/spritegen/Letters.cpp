/*
 * Turns capital letters into line segments and fills them as solid strokes. TextStrokes sets the
 * glyphs side by side, scales them from grid units to pixels and reports the total width. DrawText
 * calls it at the origin, centres the result with that width, and then widens each segment into a
 * quad, adding discs where strokes meet at a slant. The two share one rule: a stroke is a contour
 * of its own with two points, because DrawText reads just the first two points of each contour.
 */
#include "Letters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace spritegen {

namespace {

// Grid y runs downwards, from 0 at the top of the letter to 6 at its foot. The width sets how far
// the next letter moves on and does not clip: the foot of L runs to 3.2 with a width of 3.
struct Glyph {
    float width;
    std::vector<std::pair<vec2, vec2>> strokes;  // on a grid 6 units high
};

// Built once, on the first call, and shared afterwards. Lookup is by exact character, so lower
// case finds nothing.
const std::map<char, Glyph>& Alphabet() {
    static const std::map<char, Glyph> glyphs = {
        {'A',
         {4,
          {{{0, 6}, {0, 1}},
           {{0, 1}, {1, 0}},
           {{1, 0}, {3, 0}},
           {{3, 0}, {4, 1}},
           {{4, 1}, {4, 6}},
           {{0, 3.4f}, {4, 3.4f}}}}},
        {'B',
         {4,
          {{{0, 0}, {0, 6}},
           {{0, 0}, {3, 0}},
           {{3, 0}, {4, 1}},
           {{4, 1}, {4, 2}},
           {{4, 2}, {3, 3}},
           {{0, 3}, {3, 3}},
           {{3, 3}, {4, 4}},
           {{4, 4}, {4, 5}},
           {{4, 5}, {3, 6}},
           {{0, 6}, {3, 6}}}}},
        {'D',
         {4,
          {{{0, 0}, {0, 6}},
           {{0, 0}, {3, 0}},
           {{3, 0}, {4, 1}},
           {{4, 1}, {4, 5}},
           {{4, 5}, {3, 6}},
           {{3, 6}, {0, 6}}}}},
        {'E',
         {3.6f, {{{0, 0}, {0, 6}}, {{0, 0}, {3.6f, 0}}, {{0, 3}, {3, 3}}, {{0, 6}, {3.6f, 6}}}}},
        {'K', {4, {{{0, 0}, {0, 6}}, {{0, 3.6f}, {4, 0}}, {{1.5f, 2.3f}, {4, 6}}}}},
        {'L', {3.0f, {{{0, 0}, {0, 6}}, {{0, 6}, {3.2f, 6}}}}},
        {'R',
         {4,
          {{{0, 6}, {0, 0}},
           {{0, 0}, {3, 0}},
           {{3, 0}, {4, 1}},
           {{4, 1}, {4, 2}},
           {{4, 2}, {3, 3}},
           {{3, 3}, {0, 3}},
           {{2.2f, 3}, {4, 6}}}}},
        {'U',
         {4,
          {{{0, 0}, {0, 5}},
           {{0, 5}, {1, 6}},
           {{1, 6}, {3, 6}},
           {{3, 6}, {4, 5}},
           {{4, 5}, {4, 0}}}}},
        {'V', {4, {{{0, 0}, {2, 6}}, {{2, 6}, {4, 0}}}}},
        {'W',
         {5.2f,
          {{{0, 0}, {1, 6}},
           {{1, 6}, {2.6f, 1.8f}},
           {{2.6f, 1.8f}, {4.2f, 6}},
           {{4.2f, 6}, {5.2f, 0}}}}},
    };
    return glyphs;
}

}  // namespace

Path TextStrokes(const std::string& text, vec2 origin, float height, float& widthOut) {
    Path p;
    float unit = height / 6.0f;
    float x = 0;
    for (char ch : text) {
        auto it = Alphabet().find(ch);
        // An unknown character, a space included, takes 3 units and draws nothing.
        float w = it == Alphabet().end() ? 3.0f : it->second.width;
        if (it != Alphabet().end())
            for (const auto& s : it->second.strokes)
                p.MoveTo(origin + vec2(x + s.first.x, s.first.y) * unit)
                    .LineTo(origin + vec2(x + s.second.x, s.second.y) * unit);
        x += w + 1.6f;
    }
    // Takes off the gap added after the last letter. "LE" at height 60 gives 3 + 1.6 + 3.6 = 8.2
    // units of 10 px, so 82 px.
    widthOut = (x - 1.6f) * unit;
    return p;
}

namespace {

float DistanceToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 d = b - a;
    // Clamping t keeps the nearest point between a and b instead of on the endless line. The floor
    // under the divisor covers a segment of zero length, where the result is the distance to a.
    float t = std::clamp(glm::dot(p - a, d) / std::max(1e-6f, glm::dot(d, d)), 0.0f, 1.0f);
    return glm::length(p - (a + d * t));
}

}  // namespace

void DrawText(Canvas& c, const std::string& text, vec2 centre, float height, const Paint& paint) {
    float width = 0;
    Path strokes = TextStrokes(text, {0, 0}, height, width);
    vec2 origin = centre - vec2(width, height) * 0.5f;
    const float weight = TextWeight(height);
    // A tenth of a grid unit, so strokes that nearly touch count as touching. The leg of K starts
    // about 0.04 units off the arm and needs this.
    const float tolerance = height / 6.0f * 0.1f;
    std::vector<std::pair<vec2, vec2>> segs;
    for (const auto& contour : strokes.Contours())
        segs.push_back({contour.points[0] + origin, contour.points[1] + origin});
    // Each end is squared off where it is free or meets a stroke at a right angle, and
    // rounded into a bevel where strokes meet at a slant, so corners stay crisp without
    // spikes.
    Path bodies, dabs;
    for (size_t i = 0; i < segs.size(); ++i) {
        vec2 a = segs[i].first, b = segs[i].second;
        // Needs strokes longer than zero, as normalize divides by the length.
        vec2 dir = glm::normalize(b - a);
        vec2 ends[2] = {a, b};
        vec2 out[2] = {a, b};
        for (int e = 0; e < 2; ++e) {
            vec2 p = ends[e];
            vec2 away = e == 0 ? -dir : dir;
            bool joined = false, slanted = false, buried = false;
            for (size_t k = 0; k < segs.size(); ++k) {
                if (k == i) continue;
                vec2 q0 = segs[k].first, q1 = segs[k].second;
                if (glm::length(q0 - p) < tolerance || glm::length(q1 - p) < tolerance) {
                    joined = true;
                    vec2 other = glm::normalize(q1 - q0);
                    // Directions more than about 11 degrees away from a right angle count as
                    // slanted, and so does a stroke that carries straight on.
                    if (std::fabs(glm::dot(other, dir)) > 0.2f) slanted = true;
                } else if (DistanceToSegment(p, q0, q1) < tolerance) {
                    buried = true;
                }
            }
            // A slanted joint gets a disc and the quad ends at the point itself. Free ends and
            // square corners are pushed out by half the weight, which fills the corner's outer
            // notch. An end that only touches the middle of another stroke stays put, since that
            // stroke's body already covers it.
            if (slanted) {
                dabs.Circle(p, weight * 0.5f);
            } else if (!buried || joined) {
                out[e] = p + away * (weight * 0.5f);
            }
        }
        vec2 n(-dir.y, dir.x);
        n *= weight * 0.5f;
        // All pieces wound the same way, so the non-zero rule merges their overlaps.
        std::vector<vec2> quad = {out[0] + n, out[1] + n, out[1] - n, out[0] - n};
        vec2 e1 = quad[1] - quad[0], e2 = quad[2] - quad[0];
        if (e1.x * e2.y - e1.y * e2.x < 0) std::reverse(quad.begin(), quad.end());
        bodies.Polygon(quad);
    }
    // Discs are filled apart from the quads, so their winding cannot cancel the quads' under the
    // non-zero rule.
    c.Fill(bodies, paint);
    c.Fill(dabs, paint);
}

}  // namespace spritegen
