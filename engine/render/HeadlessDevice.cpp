/*
 * Answers the read requests without a GPU: pixel reads fail with an error and an emptied bitmap,
 * and buffer reads copy from the shadow bytes the base class keeps.
 */
#include "engine/render/HeadlessDevice.h"

#include <cstring>

namespace engine {

bool HeadlessDevice::ReadPixels(RenderTargetHandle, Bitmap& out, std::string* error) {
    out = Bitmap{};
    if (error) *error = "screenshot: the headless renderer has no pixels";
    return false;
}

bool HeadlessDevice::DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) {
    const BufferInfo* b = FindBuffer(id);
    if (!b || offset + bytes > b->shadow.size()) return false;
    std::memcpy(out, b->shadow.data() + offset, bytes);
    return true;
}

}  // namespace engine
