/*
 * Turns flat art into finished icons and supplies the paints, shapes and noise that give it depth.
 * FinishIcon belongs at the end of a drawing, since it outlines whatever has been painted by then.
 * Hash feeds both Noise, which Fbm layers, and Blob; nothing is stored between calls, so equal
 * seeds and arguments give equal results.
 */
#include "Style.h"

#include <cmath>

namespace spritegen {

namespace {
constexpr float kPi = 3.14159265358979f;

// Unsigned arithmetic wraps, so negative cells are fine too. The low 24 bits fit a float exactly
// and give 0 to 1 inclusive.
float Hash(uint32_t seed, int x, int y) {
    uint32_t h =
        seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}
}  // namespace

Canvas FinishIcon(const Canvas& art, const IconFinish& f) {
    Canvas out(art.Width(), art.Height());
    // The shadow is cast from the outline, not the bare art. The canvas does not grow, so art
    // needs a margin for both.
    Canvas outline = art.Dilated(f.outline, Hex(f.ink));
    out.Composite(outline.Silhouette(f.shadowOffset, f.shadowBlur, Hex(0x000000, f.shadowAlpha)));
    out.Composite(outline);
    out.Composite(art);
    return out;
}

float Noise(uint32_t seed, vec2 p) {
    // floor, not a plain cast, keeps cells even below zero: -0.3 gives cell -1 and fraction 0.7.
    int i = static_cast<int>(std::floor(p.x)), j = static_cast<int>(std::floor(p.y));
    float fx = p.x - i, fy = p.y - j;
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = Hash(seed, i, j), b = Hash(seed, i + 1, j), c = Hash(seed, i, j + 1),
          d = Hash(seed, i + 1, j + 1);
    float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

float Fbm(uint32_t seed, vec2 p, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed, so layers do not repeat one pattern. Four weights sum to
        // 0.9375; dividing by that restores the 0 to 1 range.
        sum += amp * Noise(seed + static_cast<uint32_t>(o) * 101u, p);
        norm += amp;
        amp *= 0.5f;
        p *= 2.03f;
    }
    return sum / norm;
}

Paint Lit(Color base, float y0, float y1, float light, float dark) {
    return Paint::Linear({0, y0}, {0, y1},
                         {{0.0f, Shade(base, light)}, {0.55f, base}, {1.0f, Shade(base, dark)}});
}

std::vector<vec2> Blob(uint32_t seed, vec2 c, vec2 r, int n, float rough, float degrees) {
    std::vector<vec2> pts;
    float rot = degrees * kPi / 180.0f;
    for (int i = 0; i < n; ++i) {
        // The jitter is at most a quarter of the step between points, 11.25 of 45 degrees for n =
        // 8, so the points keep their order.
        float a = rot + 2 * kPi * i / n + (Hash(seed, i, 7) - 0.5f) * (kPi / n);
        float k = 1.0f + (Hash(seed, i, 3) * 2.0f - 1.0f) * rough;
        pts.push_back({c.x + r.x * k * std::cos(a), c.y + r.y * k * std::sin(a)});
    }
    return pts;
}

void Facets(Canvas& c, const std::vector<vec2>& poly, vec2 apex, Color base, float contrast) {
    const vec2 light = glm::normalize(vec2(-0.6f, -0.8f));
    for (size_t i = 0; i < poly.size(); ++i) {
        vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        vec2 mid = (a + b) * 0.5f - apex;
        float len = glm::length(mid);
        // An edge centred on the apex has no direction and gets the plain base colour instead of a
        // division by zero.
        float lit = len > 1e-4f ? glm::dot(mid / len, light) : 0.0f;
        Path tri;
        tri.Polygon({apex, a, b});
        c.Fill(tri, Shade(base, 1.0f + contrast * lit));
        c.Stroke(tri, 0.8f, Shade(base, 1.0f + contrast * lit));  // close hairline gaps
    }
}

void Sheen(Canvas& c, vec2 centre, vec2 radius, float degrees, float alpha) {
    Path p;
    p.Ellipse(centre, radius.x, radius.y, degrees);
    c.Fill(p,
           Paint::Radial(centre, std::max(radius.x, radius.y),
                         {{0.0f, Hex(0xffffff, alpha)}, {1.0f, Hex(0xffffff, 0.0f)}}),
           Blend::Atop);
}

void Sparkle(Canvas& c, vec2 p, float s, Color color) {
    Path star;
    star.Polygon({{p.x, p.y - s},
                  {p.x + s * 0.18f, p.y - s * 0.18f},
                  {p.x + s, p.y},
                  {p.x + s * 0.18f, p.y + s * 0.18f},
                  {p.x, p.y + s},
                  {p.x - s * 0.18f, p.y + s * 0.18f},
                  {p.x - s, p.y},
                  {p.x - s * 0.18f, p.y - s * 0.18f}});
    c.Fill(star, color);
}

}  // namespace spritegen
