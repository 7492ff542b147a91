#pragma once
// The world map's area mask: one pixel per area, opaque black until the area is captured and
// white after, read by the planet's shader as "_AreaMask" with point filtering so that each lit
// pixel is one area's land. The pixels live on the CPU (the rules and tests read them there);
// Apply() sends what changed to the texture when there is a renderer.
//
// An area whose pixel lies outside the mask is not painted: the first such area is logged once
// per mask, and nothing outside the pixels is read or written.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderTypes.h"

namespace game {

class AreaMask {
public:
    AreaMask() = default;
    ~AreaMask();
    AreaMask(const AreaMask&) = delete;
    AreaMask& operator=(const AreaMask&) = delete;

    // A mask of width x height pixels, all opaque black (the texture is made when there is a
    // renderer). A size below 1 makes a 1 x 1 mask.
    void Create(int width, int height);
    // Paints the pixel white; false (logged once) when it lies outside the mask.
    bool Paint(glm::ivec2 pixel);
    // Sends the pixels painted since the last Apply to the texture.
    void Apply();

    bool IsLit(glm::ivec2 pixel) const;
    int32_t LitCount() const { return litCount_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    engine::TextureHandle Texture() const { return texture_; }
    bool LoggedOutside() const { return loggedOutside_; }

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;  // RGBA8, top row first
    int32_t litCount_ = 0;
    // Rows touched since the last Apply (an empty range when dirtyTop_ > dirtyBottom_).
    int dirtyTop_ = 1;
    int dirtyBottom_ = 0;
    bool loggedOutside_ = false;
    engine::TextureHandle texture_;
    void* device_ = nullptr;  // the device the texture was made on
};

}  // namespace game
