/*
 * Keeps an RGBA pixel buffer on the CPU and mirrors its changes to a texture when a render context
 * exists. Create has to come first, since until then the size is zero and Paint refuses every
 * pixel. Paint widens a range of touched rows; Apply uploads that range as one block and empties
 * it.
 */
#include "game/preparation/AreaMask.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

AreaMask::~AreaMask() {
    Release();
}

// Destroys the texture only through the device that made it. If the context is gone or now has
// another device, the handle is just dropped, because it means nothing there.
void AreaMask::Release() {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (texture_ && context && &context->Device() == device_) context->Device().Destroy(texture_);
    texture_ = {};
    device_ = nullptr;
}

void AreaMask::Create(int width, int height) {
    Release();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // The zero fill left alpha at 0 too, so every fourth byte is raised to make the black opaque.
    for (size_t i = 3; i < pixels_.size(); i += 4)
        pixels_[i] = 255;
    litCount_ = 0;
    dirtyTop_ = 1;
    dirtyBottom_ = 0;
    loggedOutside_ = false;
    if (engine::RenderContext* context = engine::RenderContext::Current()) {
        engine::TextureDesc desc;
        desc.width = width_;
        desc.height = height_;
        desc.format = engine::TextureFormat::RGBA8;
        desc.filter = engine::TextureFilter::Nearest;
        desc.wrap = engine::TextureWrap::Repeat;
        texture_ = context->Device().CreateTexture(desc, pixels_.data());
        device_ = &context->Device();
        if (!texture_) engine::Log::Error("the world map's area mask texture cannot be made");
    }
}

bool AreaMask::Paint(glm::ivec2 p) {
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) {
        if (!loggedOutside_) {
            loggedOutside_ = true;
            engine::Log::Error("world map: area pixel " + std::to_string(p.x) + "," +
                               std::to_string(p.y) + " lies outside the " + std::to_string(width_) +
                               " x " + std::to_string(height_) +
                               " area mask; such areas stay dark");
        }
        return false;
    }
    // Four bytes per pixel, row by row: in a mask 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    uint8_t* px = &pixels_[(static_cast<size_t>(p.y) * width_ + p.x) * 4];
    // Counted only on the change from black, so painting a pixel twice does not count it twice.
    if (px[0] == 0) ++litCount_;
    px[0] = px[1] = px[2] = 255;
    if (dirtyTop_ > dirtyBottom_) {
        dirtyTop_ = dirtyBottom_ = p.y;
    } else {
        dirtyTop_ = std::min(dirtyTop_, p.y);
        dirtyBottom_ = std::max(dirtyBottom_, p.y);
    }
    return true;
}

void AreaMask::Apply() {
    if (dirtyTop_ > dirtyBottom_) return;
    engine::RenderContext* context = engine::RenderContext::Current();
    if (texture_ && context && &context->Device() == device_) {
        // After painting rows 5 and 2 the range is 2 to 5, so 4 full rows are sent, the untouched
        // ones between included.
        const int rows = dirtyBottom_ - dirtyTop_ + 1;
        context->Device().UpdateTexture(texture_, 0, dirtyTop_, width_, rows,
                                        &pixels_[static_cast<size_t>(dirtyTop_) * width_ * 4]);
    }
    dirtyTop_ = 1;
    dirtyBottom_ = 0;
}

bool AreaMask::IsLit(glm::ivec2 p) const {
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return false;
    return pixels_[(static_cast<size_t>(p.y) * width_ + p.x) * 4] != 0;
}

}  // namespace game
