/*
 * Paints the planet's surface and cloud layer as RGBA pixels and writes the area list as text.
 * Both pictures turn each pixel centre into a direction with DirectionOf, as the area mask does,
 * so they line up with it at any size. The surface takes its heights and sea level from the Land
 * it is given, while the clouds use noise with a seed of their own.
 */
#include "PlanetArt.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "Rng.h"
#include "stb_image_write.h"

namespace worldgen {

namespace {

// Clamps before scaling, so grain or a bright mix can't wrap round; 0.5 becomes 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Needs at least one stop, in ascending order; values outside the range take the end colours. On
// the land ramp 0.5 lies halfway between the stops at 0.35 and 0.65, so their colours mix equally.
glm::vec3 Ramp(float t, std::initializer_list<std::pair<float, glm::vec3>> stops) {
    auto it = stops.begin();
    if (t <= it->first) return it->second;
    // prev takes the old position as it moves on, so it stays one stop behind.
    for (auto prev = it++; it != stops.end(); prev = it++) {
        if (t <= it->first)
            return glm::mix(prev->second, it->second,
                            (t - prev->first) / (it->first - prev->first));
    }
    return (stops.end() - 1)->second;
}

// Cheap repeatable grain so that flat colours do not band.
float Grain(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f;
}

}  // namespace

bool Picture::SavePng(const std::string& path) const {
    // The last argument is the row stride in bytes, for rows packed without padding.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// Two passes: the colours depend on the highest and deepest samples, which are known only once all
// heights are in.
Picture DrawSurface(const Land& land, int width, int height) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const float sea = land.Threshold();
    std::vector<float> heights(static_cast<size_t>(width) * height);
    // Starting a little off sea level keeps both divisions below from dividing by zero.
    float peak = sea + 1e-3f, deep = sea - 1e-3f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float h = land.Height(DirectionOf((x + 0.5f) / width, (y + 0.5f) / height));
            heights[static_cast<size_t>(y) * width + x] = h;
            peak = std::max(peak, h);
            deep = std::min(deep, h);
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec3 d = DirectionOf((x + 0.5f) / width, (y + 0.5f) / height);
            // Heights above the sea as 0..1 of the highest peak, depths as 0..1 of the deepest.
            const float raw = heights[static_cast<size_t>(y) * width + x] - sea;
            // Land and sea scale separately. With sea 0.1, peak 0.5 and deepest -0.7, a height of
            // 0.3 gives 0.5 and -0.3 gives -0.5; exactly sea level counts as sea.
            const float h = raw > 0.0f ? raw / (peak - sea) : raw / (sea - deep);
            // Hugs the poles: at |y| = 0.9 the mix below is about 0.24, and it is full from about
            // 0.98.
            const float ice = std::pow(std::fabs(d.y), 16.0f);
            glm::vec3 c;
            bool isLand = h > 0.0f;
            if (isLand) {
                // Ash plains, scorched scrub, bare ridges and old snow on the heights.
                c = Ramp(h, {{0.0f, {0.46f, 0.41f, 0.29f}},
                             {0.08f, {0.33f, 0.34f, 0.21f}},
                             {0.35f, {0.29f, 0.26f, 0.19f}},
                             {0.65f, {0.40f, 0.37f, 0.33f}},
                             {0.85f, {0.55f, 0.53f, 0.51f}},
                             {0.95f, {0.80f, 0.80f, 0.82f}}});
            } else {
                c = Ramp(-h, {{0.0f, {0.17f, 0.30f, 0.35f}},
                              {0.08f, {0.09f, 0.18f, 0.26f}},
                              {0.40f, {0.05f, 0.10f, 0.17f}}});
            }
            c = glm::mix(c, glm::vec3(0.82f, 0.85f, 0.88f), std::clamp(ice * 1.3f, 0.0f, 1.0f));
            // One grain value for all three channels shifts brightness, not hue, by about three
            // steps of 255 at most.
            c += glm::vec3(Grain(x, y) * 0.025f);
            uint8_t* o = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
            o[0] = Byte(c.r);
            o[1] = Byte(c.g);
            o[2] = Byte(c.b);
            // Alpha follows height alone, so ice over the sea still counts as sea.
            o[3] = isLand ? 255 : 0;
        }
    return p;
}

Picture DrawClouds(int width, int height) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const uint32_t seed = static_cast<uint32_t>(content::SeedOf("WorldmapClouds"));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec3 d = DirectionOf((x + 0.5f) / width, (y + 0.5f) / height);
            // Streaks: the field is squeezed across the turning direction, and warped.
            const glm::vec3 q(d.x * 2.2f, d.y * 6.0f, d.z * 2.2f);
            const glm::vec3 warp(Fbm(q, seed + 3u, 2), Fbm(q, seed + 5u, 2), Fbm(q, seed + 9u, 2));
            const float v = Fbm(q * 1.4f + warp * 1.2f, seed, 5);
            // Noise up to 0.06 is clear sky; cover is full from about 0.35.
            const float cover = std::clamp((v - 0.06f) * 3.4f, 0.0f, 1.0f);
            uint8_t* o = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
            o[0] = o[1] = o[2] = 255;
            // Squaring thins the edges: half cover gives alpha 48, full cover 191.
            o[3] = Byte(cover * cover * 0.75f);
        }
    return p;
}

std::string AreaListText(const Land& land) {
    std::string out;
    // Eight bytes fit the longest line, "511,511" and its newline.
    out.reserve(land.Areas().size() * 8);
    // A line's position is the area's number, so the order must stay as Land gives it.
    for (glm::ivec2 a : land.Areas()) {
        out += std::to_string(a.x);
        out += ',';
        out += std::to_string(a.y);
        out += '\n';
    }
    return out;
}

}  // namespace worldgen
