/*
 * Stores RGBA texels as 16-bit halves in row order and converts on access: Set packs through
 * FloatToHalf, At unpacks through HalfToFloat. Coordinates outside the image read as zero and
 * ignore writes.
 */
#include "game/presentation/HalfTexture.h"

#include <cstring>

#include <glm/gtc/packing.hpp>

namespace game {

// A negative size counts as zero here, so the texel array is empty instead of huge.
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
    // IEEE conversion with rounding to the nearest half, ties to even, as GPUs store RGBA16F.
    uint32_t f;
    std::memcpy(&f, &value, 4);
    const uint32_t sign = (f >> 16) & 0x8000u;
    const uint32_t magnitude = f & 0x7fffffffu;
    if (magnitude >= 0x7f800000u) {  // infinity or NaN
        return static_cast<uint16_t>(sign | 0x7c00u | (magnitude > 0x7f800000u ? 0x200u : 0u));
    }
    // The bound is 65520, midway between the largest finite half, 65504, and 65536; from there on
    // rounding gives infinity.
    if (magnitude >= 0x477ff000u) return static_cast<uint16_t>(sign | 0x7c00u);  // overflows
    if (magnitude < 0x38800000u) {
        // A subnormal half (or zero): shift the significand with its hidden bit into place.
        if (magnitude < 0x33000000u) return static_cast<uint16_t>(sign);
        const uint32_t exponent = magnitude >> 23;
        const uint32_t significand = (magnitude & 0x7fffffu) | 0x800000u;
        // For 2^-15 the exponent is 112 and the shift 14, so 0x800000 becomes 0x200, which is 512
        // steps of 2^-24.
        const uint32_t shift = 126u - exponent;  // 14 + (113 - exponent) - ... into 10 bits
        uint32_t half = significand >> (shift + 0u);
        const uint32_t rest = significand & ((1u << shift) - 1u);
        const uint32_t halfway = 1u << (shift - 1u);
        if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    // Subtracting 112 << 23 changes the exponent bias from 127 to 15: 1.0f, 0x3f800000, becomes
    // 0x3c00.
    uint32_t half = ((magnitude - 0x38000000u) >> 13);
    const uint32_t rest = magnitude & 0x1fffu;
    // A carry out of the significand runs into the exponent, which is the correct next half.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;
    return static_cast<uint16_t>(sign | half);
}

float HalfToFloat(uint16_t half) {
    return glm::unpackHalf1x16(half);
}

}  // namespace game
