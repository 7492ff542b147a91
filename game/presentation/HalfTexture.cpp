#include "game/presentation/HalfTexture.h"

#include <glm/gtc/packing.hpp>

namespace game {

HalfTexture::HalfTexture(int w, int h)
    : width(w), height(h), texels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4, 0) {}

glm::vec4 HalfTexture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    const uint16_t* p = &texels[(static_cast<size_t>(y) * width + x) * 4];
    return {HalfToFloat(p[0]), HalfToFloat(p[1]), HalfToFloat(p[2]), HalfToFloat(p[3])};
}

void HalfTexture::Set(int x, int y, glm::vec4 value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint16_t* p = &texels[(static_cast<size_t>(y) * width + x) * 4];
    for (int c = 0; c < 4; ++c)
        p[c] = FloatToHalf(value[c]);
}

uint16_t FloatToHalf(float value) {
    return glm::packHalf1x16(value);
}

float HalfToFloat(uint16_t half) {
    return glm::unpackHalf1x16(half);
}

}  // namespace game
