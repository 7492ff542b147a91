#pragma once
// The look shared by every icon: a soft drop shadow, a dark outline around the whole
// silhouette, light from the upper left; plus noise for painted surfaces.
#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "Palette.h"

namespace spritegen {

// Colour from the shared palette.
inline Color Pal(uint32_t rgb, float alpha = 1.0f) {
    return Hex(rgb, alpha);
}

// Ink used for outlines.
constexpr uint32_t kInk = 0x1c1814;

struct IconFinish {
    float outline = 5.0f;  // pixels
    float shadowBlur = 7.0f;
    vec2 shadowOffset{0.0f, 6.0f};
    float shadowAlpha = 0.45f;
    uint32_t ink = kInk;
};

// Puts art on a fresh canvas with its shadow and outline.
Canvas FinishIcon(const Canvas& art, const IconFinish& finish = {});

// Value noise in [0, 1] and a few octaves of it.
float Noise(uint32_t seed, vec2 p);
float Fbm(uint32_t seed, vec2 p, int octaves = 4);

// A lit vertical gradient from a base colour.
Paint Lit(Color base, float y0, float y1, float light = 1.25f, float dark = 0.7f);

// An irregular polygon around a centre: radius varies by +/- rough; seeded.
std::vector<vec2> Blob(uint32_t seed, vec2 centre, vec2 radius, int points, float rough,
                       float degrees = 0);

// Fills a polygon as low-poly facets, each lit by its outward direction.
void Facets(Canvas& c, const std::vector<vec2>& poly, vec2 apex, Color base,
            float contrast = 0.35f);

// A soft white sheen limited to what is already painted.
void Sheen(Canvas& c, vec2 centre, vec2 radius, float degrees, float alpha = 0.35f);

// Four-pointed sparkle.
void Sparkle(Canvas& c, vec2 centre, float size, Color color = {1, 1, 1, 1});

}  // namespace spritegen
