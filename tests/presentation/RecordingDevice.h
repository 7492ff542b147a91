/*
 * Stands in for a GPU when only the compute work matters: creating and updating resources succeeds
 * without doing anything, draws are ignored, and each dispatch is copied into `dispatches`. The
 * device base class keeps the bytes of the buffers, and DoDispatch reads the bound records from
 * there. Read-backs are counted in `reads` and then refused, so code that relies on one fails as
 * well as being counted.
 */
#pragma once
// A renderer without a GPU that records what compute work it is given and counts every read
// back from the device, so tests can see a bake's dispatches and that nothing comes back.
#include <cstring>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/VertexAnimation.h"

namespace game::testing {

class RecordingDevice final : public engine::RenderDevice {
public:
    // What one dispatch was given, copied at the time of the call. The copy matters because a bake
    // may release its record buffer right after dispatching.
    struct Dispatched {
        engine::ProgramHandle program;
        glm::uvec3 groups{0};
        // Stays -1 when the dispatch carried no VertCount, which sets a missing value apart from a
        // count of zero.
        int vertCount = -1;
        engine::TextureHandle outPosition, outNormal, outPose;
        std::vector<engine::VertInfo> records;  // the "meshInfo" buffer as it was bound
    };

    const char* BackendName() const override { return "recording"; }
    void MemoryBarrier(engine::BarrierBits) override {}
    bool ReadPixels(engine::RenderTargetHandle, engine::Bitmap&, std::string* error) override {
        // Counted before refusing, so a failed attempt shows up in `reads` too. The bitmap is left
        // untouched.
        ++reads;
        if (error) *error = "no pixels";
        return false;
    }

    std::vector<Dispatched> dispatches;
    int reads = 0;  // buffer and pixel read-backs asked of the device

protected:
    bool DoCreateProgram(uint32_t, const engine::ShaderSource&, std::string*) override {
        return true;
    }
    // Reports success without writing the group size, so the caller's value stays as it was.
    bool DoCreateComputeProgram(uint32_t, const std::string&, const std::string&, glm::uvec3*,
                                std::string*) override {
        return true;
    }
    void DoDestroyProgram(uint32_t) override {}
    bool DoCreateMesh(uint32_t, const engine::RenderMesh&, std::string*) override { return true; }
    void DoDestroyMesh(uint32_t) override {}
    bool DoCreateTexture(uint32_t, const engine::TextureDesc&, const void*) override {
        return true;
    }
    bool DoUpdateTexture(uint32_t, const engine::TextureDesc&, int, int, int, int,
                         const void*) override {
        return true;
    }
    void DoDestroyTexture(uint32_t) override {}
    bool DoCreateRenderTarget(uint32_t, uint32_t, int, int, bool) override { return true; }
    void DoDestroyRenderTarget(uint32_t) override {}
    bool DoCreateBuffer(uint32_t, engine::BufferKind, size_t, const void*,
                        engine::BufferUsage) override {
        return true;
    }
    bool DoUpdateBuffer(uint32_t, size_t, size_t, const void*) override { return true; }
    bool DoReadBuffer(uint32_t, size_t, size_t, void*) override {
        ++reads;
        return false;
    }
    void DoDestroyBuffer(uint32_t) override {}
    void DoDispatch(const engine::ComputeDispatch& d) override {
        Dispatched rec;
        rec.program = d.program;
        rec.groups = d.groups;
        // A dispatch without values is still recorded, with its program and groups and the
        // defaults for the rest.
        if (d.values) {
            rec.vertCount = d.values->GetInt("VertCount", -1);
            rec.outPosition = d.values->GetTexture("OutPosition");
            rec.outNormal = d.values->GetTexture("OutNormal");
            rec.outPose = d.values->GetTexture("OutPose");
            if (const BufferInfo* b = FindBuffer(d.values->GetBuffer("meshInfo").id)) {
                // The division drops an incomplete record at the end, and the copy length is
                // worked out from the record count, so the copy never reads past the shadow bytes.
                rec.records.resize(b->shadow.size() / sizeof(engine::VertInfo));
                std::memcpy(rec.records.data(), b->shadow.data(),
                            rec.records.size() * sizeof(engine::VertInfo));
            }
        }
        dispatches.push_back(std::move(rec));
    }
    // Asks the base class to keep a CPU copy of every buffer. DoDispatch depends on it: that copy
    // is the only place the "meshInfo" records can be read from.
    bool ShadowAllBuffers() const override { return true; }
    void BeginView(const engine::RenderView&, const ViewContext&) override {}
    void ExecuteDraw(std::span<const engine::DrawItem>, const ViewContext&, uint32_t) override {}
    void EndView() override {}
};

}  // namespace game::testing
