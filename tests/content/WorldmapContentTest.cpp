// The shipped world map: 92 382 areas, each a distinct pixel of the 512 x 512 mask, lying on the
// land of the planet's surface map (the two share one mapping), with area 0 facing the player
// when the map opens.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Bitmap.h"
#include "game/preparation/WorldmapRules.h"

namespace game {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(std::string(BULWARK_SOURCE_DIR) + "/content/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WorldmapContent, TheAreasAreDistinctLandPixelsOfTheMask) {
    const WorldmapRules::AreaList list =
        WorldmapRules::ParseAreaList(Read("worldmap/AreaList.txt"), "worldmap/AreaList.txt");
    ASSERT_TRUE(list.Ok()) << list.error;
    ASSERT_EQ(list.areas.size(), 92382u);
    std::string error;
    engine::Bitmap surface = engine::Bitmap::Load(
        std::string(BULWARK_SOURCE_DIR) + "/content/worldmap/Planet_Surface.png", &error);
    ASSERT_FALSE(surface.Empty()) << error;
    std::set<std::pair<int, int>> seen;
    size_t onLand = 0;
    for (glm::ivec2 a : list.areas) {
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x < 512 && a.y < 512) << a.x << "," << a.y;
        EXPECT_TRUE(seen.insert({a.x, a.y}).second) << a.x << "," << a.y << " twice";
        // The surface texel under the mask pixel's centre (top row first, as both are bound).
        const int sx = static_cast<int>((a.x + 0.5f) / 512.0f * surface.width);
        const int sy = static_cast<int>((a.y + 0.5f) / 512.0f * surface.height);
        onLand += surface.pixels[(static_cast<size_t>(sy) * surface.width + sx) * 4 + 3] > 127;
    }
    // Coasts sampled at other points may fall either way; the land itself must match.
    EXPECT_GT(onLand, list.areas.size() * 98 / 100);
    // Area 0 faces the camera (at -z) at the start rotation: world = Rx(48) Ry(244) planet.
    const glm::vec3 d = WorldmapRules::MaskDirection((glm::vec2(list.areas[0]) + 0.5f) / 512.0f);
    const float a = glm::radians(48.0f), b = glm::radians(244.0f);
    const glm::vec3 y(d.x * std::cos(b) + d.z * std::sin(b), d.y,
                      -d.x * std::sin(b) + d.z * std::cos(b));
    const glm::vec3 world(y.x, y.y * std::cos(a) - y.z * std::sin(a),
                          y.y * std::sin(a) + y.z * std::cos(a));
    EXPECT_LT(world.z, -0.8f) << "area 0 faces away from the player";
}

}  // namespace
}  // namespace game
