#pragma once
// The renderer without a GPU: every resource is a record, every draw is counted and listed
// exactly as the GLES device would, and buffers keep their bytes in memory so tests can read back
// what the game uploaded (textures too, when asked: SetKeepTexels). Used by --headless runs,
// tests and CI.
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class HeadlessDevice final : public RenderDevice {
public:
    HeadlessDevice() = default;
    const char* BackendName() const override { return "headless"; }
    void MemoryBarrier(BarrierBits) override {}
    // There are no pixels without a GPU: gives false with an error saying so.
    bool ReadPixels(RenderTargetHandle target, Bitmap& out, std::string* error) override;

    size_t LiveTextureCount() const { return textures_.size(); }
    // Views the backend has gone through since the device was made: those actually drawn, not
    // those held back or skipped as unchanged.
    uint64_t ViewsExecuted() const { return viewsExecuted_; }
    // Textures made from now on keep their texels (rows as uploaded: the first row is v = 0).
    void SetKeepTexels(bool keep) { keepTexels_ = keep; }
    // Null for a texture that does not exist or was made without keeping its texels.
    const std::vector<uint8_t>* TexelsOf(TextureHandle texture) const;

protected:
    bool DoCreateProgram(uint32_t, const ShaderSource&, std::string*) override { return true; }
    bool DoCreateComputeProgram(uint32_t, const std::string&, const std::string&, glm::uvec3*,
                                std::string*) override {
        return true;
    }
    void DoDestroyProgram(uint32_t) override {}
    bool DoCreateMesh(uint32_t, const RenderMesh&, std::string*) override { return true; }
    void DoDestroyMesh(uint32_t) override {}
    bool DoCreateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    bool DoUpdateTexture(uint32_t id, const TextureDesc& desc, int x, int y, int w, int h,
                         const void* pixels) override;
    void DoDestroyTexture(uint32_t id) override { textures_.erase(id); }
    bool DoCreateRenderTarget(uint32_t, uint32_t, int, int, bool) override { return true; }
    void DoDestroyRenderTarget(uint32_t) override {}
    bool DoCreateBuffer(uint32_t, BufferKind, size_t, const void*, BufferUsage) override {
        return true;
    }
    bool DoUpdateBuffer(uint32_t, size_t, size_t, const void*) override { return true; }
    bool DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) override;
    void DoDestroyBuffer(uint32_t) override {}
    void DoDispatch(const ComputeDispatch&) override {}
    bool ShadowAllBuffers() const override { return true; }
    void BeginView(const RenderView&, const ViewContext&) override { ++viewsExecuted_; }
    void ExecuteDraw(std::span<const DrawItem>, const ViewContext&, uint32_t) override {}
    void EndView() override {}

private:
    std::unordered_map<uint32_t, std::vector<uint8_t>> textures_;  // texels, when kept
    bool keepTexels_ = false;
    uint64_t viewsExecuted_ = 0;
};

}  // namespace engine
