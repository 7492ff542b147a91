#pragma once
// A half-float RGBA image held on the CPU: what a baked animation texture holds, readable by
// code (exports, tests, the headless build). Texel (x, y) is row y, column x; row 0 comes
// first in memory and in exported files.
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace game {

struct HalfTexture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> texels;  // width * height * 4 half floats, RGBA

    HalfTexture() = default;
    HalfTexture(int w, int h);

    bool Empty() const { return width <= 0 || height <= 0; }
    glm::vec4 At(int x, int y) const;
    void Set(int x, int y, glm::vec4 value);
    const void* Data() const { return texels.data(); }
};

uint16_t FloatToHalf(float value);
float HalfToFloat(uint16_t half);

}  // namespace game
