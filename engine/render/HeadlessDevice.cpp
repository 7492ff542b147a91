/*
 * Stands in for a graphics backend by keeping data in memory. Each created texture gets a map
 * entry, so textures can be counted, but the entry stays empty unless texels are kept, and the
 * other methods take an empty vector to mean "not kept". Buffer reads are served from the shadow
 * copies the base class maintains.
 */
#include "engine/render/HeadlessDevice.h"

#include <cstring>

namespace engine {

bool HeadlessDevice::ReadPixels(RenderTargetHandle, Bitmap& out, std::string* error) {
    out = Bitmap{};
    if (error) *error = "screenshot: the headless renderer has no pixels";
    return false;
}

bool HeadlessDevice::DoCreateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    std::vector<uint8_t>& texels = textures_[id];
    if (!keepTexels_) return true;
    // Zeros first, so a texture made without pixels reads back as zeros.
    texels.assign(static_cast<size_t>(desc.width) * desc.height * BytesPerTexel(desc.format), 0);
    if (pixels) std::memcpy(texels.data(), pixels, texels.size());
    return true;
}

bool HeadlessDevice::DoUpdateTexture(uint32_t id, const TextureDesc& desc, int x, int y, int w,
                                     int h, const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    std::vector<uint8_t>& texels = it->second;
    if (texels.empty()) return true;
    const size_t texel = static_cast<size_t>(BytesPerTexel(desc.format));
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int row = 0; row < h; ++row) {
        // Source rows are packed w texels wide, the texture's are desc.width. With width 8, 4
        // bytes per texel, x = 2 and y = 1, the first row lands at byte (8 + 2) * 4 = 40.
        std::memcpy(texels.data() + (static_cast<size_t>(y + row) * desc.width + x) * texel,
                    src + static_cast<size_t>(row) * w * texel, static_cast<size_t>(w) * texel);
    }
    return true;
}

const std::vector<uint8_t>* HeadlessDevice::TexelsOf(TextureHandle texture) const {
    auto it = textures_.find(texture.id);
    return it == textures_.end() || it->second.empty() ? nullptr : &it->second;
}

bool HeadlessDevice::DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) {
    const BufferInfo* b = FindBuffer(id);
    if (!b || offset + bytes > b->shadow.size()) return false;
    std::memcpy(out, b->shadow.data() + offset, bytes);
    return true;
}

}  // namespace engine
