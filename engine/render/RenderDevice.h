#pragma once
// The renderer as the engine sees it, whatever the backend. Resources are made through it and
// named by handles; each frame the scene submits draws, and Render() sorts and executes them for
// one view. The bookkeeping (ids, mesh sizes, indirect counts, sorting, merging, counters and the
// executed draw list) lives here, so the headless and the GLES device count alike.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderValues.h"

namespace engine {

constexpr uint32_t kMaxJoints = 64;

struct ShaderSource {
    std::string name;  // used in every error about the program
    std::string vertex;
    std::string fragment;
    bool prelude = true;  // prepend the shared prelude (version, uniforms, lighting, fog)
};

class RenderDevice {
public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual const char* BackendName() const = 0;

    // Programs. A compile or link failure gives no handle and an error naming the program, the
    // stage and carrying the driver's message.
    ProgramHandle CreateProgram(const ShaderSource& source, std::string* error);
    ProgramHandle CreateComputeProgram(std::string_view name, std::string_view source,
                                       std::string* error);
    // The work-group size of a compute program (local_size_x/y/z).
    glm::uvec3 ComputeGroupSize(ProgramHandle program) const;
    void Destroy(ProgramHandle program);

    MeshHandle CreateMesh(const RenderMesh& mesh, std::string* error);
    bool UpdateMesh(MeshHandle handle, const RenderMesh& mesh, std::string* error);
    void Destroy(MeshHandle mesh);
    uint32_t MeshVertexCount(MeshHandle mesh) const;
    RenderSubMesh MeshSubMesh(MeshHandle mesh, uint32_t subMesh) const;

    // `pixels` may be null (contents undefined, or zero for storage textures).
    TextureHandle CreateTexture(const TextureDesc& desc, const void* pixels);
    bool UpdateTexture(TextureHandle texture, int x, int y, int w, int h, const void* pixels);
    // An RGBA8 texture from an image file; a corrupt or missing file gives an error naming it.
    TextureHandle LoadTexture(const std::string& path, std::string* error,
                              TextureFilter filter = TextureFilter::Linear);
    TextureDesc GetTextureDesc(TextureHandle texture) const;
    void Destroy(TextureHandle texture);

    // A colour texture (of `format`) with an optional depth buffer, to render views into.
    RenderTargetHandle CreateRenderTarget(int width, int height, TextureFormat format, bool depth);
    TextureHandle RenderTargetColor(RenderTargetHandle target) const;
    void Destroy(RenderTargetHandle target);

    BufferHandle CreateBuffer(BufferKind kind, size_t bytes, const void* data,
                              BufferUsage usage = BufferUsage::Static);
    bool UpdateBuffer(BufferHandle buffer, size_t offset, size_t bytes, const void* data);
    // Copies bytes back from a buffer (from the GPU on a real device).
    bool ReadBuffer(BufferHandle buffer, size_t offset, size_t bytes, void* out);
    size_t BufferSize(BufferHandle buffer) const;
    void Destroy(BufferHandle buffer);
    size_t LiveBufferCount() const { return buffers_.size(); }

    void Dispatch(const ComputeDispatch& dispatch);
    virtual void MemoryBarrier(BarrierBits bits) = 0;

    // Values every draw sees unless its material or property block sets the same name.
    ShaderValues& Globals() { return globals_; }
    const ShaderValues& Globals() const { return globals_; }
    void SetLight(const DirectionalLight& light) { light_ = light; }
    const DirectionalLight& Light() const { return light_; }
    void SetFog(const Fog& fog) { fog_ = fog; }
    const Fog& GetFog() const { return fog_; }
    // Seconds given to shaders as _Time.
    void SetTime(float seconds) { globals_.SetFloat("_Time", seconds); }

    // Frame: BeginFrame, then for each view Submit... and Render(view), then EndFrame.
    void BeginFrame();
    // Joint matrices (at most kMaxJoints) make it a skinned draw; they are copied.
    void Submit(const DrawItem& item, std::span<const glm::mat4> joints = {});
    void Render(const RenderView& view);
    void EndFrame();
    size_t PendingDraws() const { return pending_.size(); }

    // A still screen is not drawn again: with this on, each view's draws are compared with the
    // same view of the frame before and held back while they match; a frame whose views all
    // match, with no resource made, changed or freed since the last frame, is not drawn at all
    // (LastFrameDrawn() is false, and the window must keep showing the frame it shows: it is
    // not presented). Held views are drawn, in order, as soon as a view differs or a resource
    // changes, so what is drawn is always what would have been. Off by default.
    void SetSkipUnchangedFrames(bool on);
    bool SkipsUnchangedFrames() const { return skipUnchanged_; }
    // Draws the frame in progress, or else the next one, whatever it holds: a screenshot, or a
    // window uncovered or resized, whose pixels are not the last frame's any more.
    void RedrawNextFrame() { MarkChanged(); }
    // Whether the last finished frame was drawn (always, unless unchanged frames are skipped).
    bool LastFrameDrawn() const { return lastFrameDrawn_; }

    const FrameStats& Stats() const { return lastStats_; }     // last finished frame
    const FrameStats& CurrentStats() const { return stats_; }  // frame in progress
    const std::vector<DrawRecord>& LastDrawList() const { return lastDraws_; }

    // The pixels of a render target, or of the window when `target` is none, top row first.
    virtual bool ReadPixels(RenderTargetHandle target, Bitmap& out, std::string* error) = 0;
    bool SaveScreenshot(const std::string& path, std::string* error);

    // The shared prelude prepended to shader sources.
    static const std::string& Prelude();

protected:
    RenderDevice();

    struct ProgramInfo {
        std::string name;
        bool compute = false;
        bool instancedModel = false;  // the vertex shader reads i_model, so draws can merge
        bool readsTime = false;       // its own stages read _Time, so it moves with the clock
        glm::uvec3 groupSize{1, 1, 1};
    };
    struct MeshInfo {
        uint32_t vertexCount = 0;
        std::vector<RenderSubMesh> subMeshes;
    };
    struct BufferInfo {
        BufferKind kind = BufferKind::Vertex;
        size_t size = 0;
        std::vector<uint8_t> shadow;  // CPU copy: indirect arguments always, all on headless
    };

    // What the view's draws are executed with.
    struct ViewContext {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat4 viewProjection{1.0f};
        glm::mat4 overlayProjection{1.0f};  // pixels, origin top left
        glm::vec3 cameraPosition{0.0f};
        glm::ivec2 size{0, 0};
    };

    // Backend work. Ids are chosen by the base; a false/failed result drops the resource.
    virtual bool DoCreateProgram(uint32_t id, const ShaderSource& full, std::string* error) = 0;
    virtual bool DoCreateComputeProgram(uint32_t id, const std::string& name,
                                        const std::string& source, glm::uvec3* groupSize,
                                        std::string* error) = 0;
    virtual void DoDestroyProgram(uint32_t id) = 0;
    virtual bool DoCreateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) = 0;
    // New contents for a live mesh. By default it is destroyed and made again; a backend that
    // can stream into the mesh's buffers (a mesh rebuilt every frame) keeps them instead.
    virtual bool DoUpdateMesh(uint32_t id, const RenderMesh& mesh, std::string* error);
    virtual void DoDestroyMesh(uint32_t id) = 0;
    virtual bool DoCreateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) = 0;
    virtual bool DoUpdateTexture(uint32_t id, const TextureDesc& desc, int x, int y, int w, int h,
                                 const void* pixels) = 0;
    virtual void DoDestroyTexture(uint32_t id) = 0;
    virtual bool DoCreateRenderTarget(uint32_t id, uint32_t colorTexture, int w, int h,
                                      bool depth) = 0;
    virtual void DoDestroyRenderTarget(uint32_t id) = 0;
    virtual bool DoCreateBuffer(uint32_t id, BufferKind kind, size_t bytes, const void* data,
                                BufferUsage usage) = 0;
    virtual bool DoUpdateBuffer(uint32_t id, size_t offset, size_t bytes, const void* data) = 0;
    virtual bool DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) = 0;
    virtual void DoDestroyBuffer(uint32_t id) = 0;
    virtual void DoDispatch(const ComputeDispatch& dispatch) = 0;
    // Whether buffers keep a full CPU copy (headless does; GPU devices copy indirect args only).
    virtual bool ShadowAllBuffers() const = 0;

    virtual void BeginView(const RenderView& view, const ViewContext& context) = 0;
    // Executes items[0..n): one draw call. n > 1 only for merged plain draws of one mesh and
    // material, drawn as instances with their model matrices.
    virtual void ExecuteDraw(std::span<const DrawItem> items, const ViewContext& context,
                             uint32_t instanceCount) = 0;
    virtual void EndView() = 0;

    std::span<const glm::mat4> JointMatrices(const DrawItem& item) const;
    const ProgramInfo* FindProgram(uint32_t id) const;
    const BufferInfo* FindBuffer(uint32_t id) const;
    const MeshInfo* FindMesh(uint32_t id) const;
    // Instance count of an indirect draw, from the CPU copy of its argument record.
    uint32_t IndirectInstanceCount(const DrawItem& item) const;

private:
    uint32_t NextId() { return nextId_++; }
    // A resource was made, changed or freed: the frame is drawn, and views held back so far are
    // drawn first, before the change reaches them.
    void MarkChanged();
    void DrawHeldViews();
    void Execute(const RenderView& view, std::span<const DrawItem> items,
                 std::span<const RecordedCall> calls, std::span<const glm::mat4> joints);
    // Keeps this view's sorted draws (pending_, calls_, frameJoints_) as views_[viewCount_].
    const RecordedView& RecordView(const RenderView& view);
    uint32_t InstanceCountOf(const DrawItem& item) const;
    uint64_t TrianglesOf(const DrawItem& item, uint32_t instances) const;
    static bool CanMerge(const DrawItem& a, const DrawItem& b);

    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, ProgramInfo> programs_;
    std::unordered_map<uint32_t, MeshInfo> meshes_;
    std::unordered_map<uint32_t, TextureDesc> textures_;
    std::unordered_map<uint32_t, uint32_t> targets_;  // target id -> colour texture id
    std::unordered_map<uint32_t, BufferInfo> buffers_;

    ShaderValues globals_;
    DirectionalLight light_;
    Fog fog_;

    std::vector<DrawItem> pending_;
    std::vector<glm::mat4> frameJoints_;
    std::vector<RecordedCall> calls_;
    // The joints ExecuteDraw reads: this view's, or a held view's when it is drawn late.
    std::span<const glm::mat4> executingJoints_;

    // Skipping unchanged frames: this frame's views so far and the last frame's, the first of
    // this frame's views not drawn yet, and whether the frame has to be drawn.
    bool skipUnchanged_ = false;
    bool changed_ = true;
    bool lastFrameDrawn_ = true;
    std::vector<RecordedView> views_;
    std::vector<RecordedView> lastViews_;
    size_t viewCount_ = 0;
    size_t lastViewCount_ = 0;
    size_t heldFrom_ = 0;
    // The contents last given to each mesh updated while skipping, to tell a mesh rebuilt with
    // the same contents (the interface's quads of a still screen) from a changed one.
    std::unordered_map<uint32_t, RenderMesh> uploads_;
    uint32_t sequence_ = 0;
    FrameStats stats_;
    FrameStats lastStats_;
    std::vector<DrawRecord> draws_;
    std::vector<DrawRecord> lastDraws_;
};

}  // namespace engine
