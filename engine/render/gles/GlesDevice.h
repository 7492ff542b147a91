#pragma once
// The renderer on OpenGL ES 3.1. Needs a current context (made by the platform layer) and the
// driver's entry points through `loader`.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/gles/GlFunctions.h"

namespace engine {

class GlesDevice final : public RenderDevice {
public:
    // Null with an error when an entry point is missing or the context is older than ES 3.1.
    static std::unique_ptr<GlesDevice> Create(gles::GlLoader loader, std::string* error);
    ~GlesDevice() override;

    const char* BackendName() const override { return "gles"; }
    void MemoryBarrier(BarrierBits bits) override;
    bool ReadPixels(RenderTargetHandle target, Bitmap& out, std::string* error) override;
    // Size of the window's drawable, for the viewport and screenshots of the back buffer.
    void SetBackBufferSize(int width, int height);
    // Waits for the GPU to finish (benchmarks).
    void Finish();
    // GL_VERSION and GL_RENDERER.
    std::string DriverDescription() const;
    const gles::GlFunctions& Gl() const { return gl_; }

protected:
    bool DoCreateProgram(uint32_t id, const ShaderSource& full, std::string* error) override;
    bool DoCreateComputeProgram(uint32_t id, const std::string& name, const std::string& source,
                                glm::uvec3* groupSize, std::string* error) override;
    void DoDestroyProgram(uint32_t id) override;
    bool DoCreateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) override;
    bool DoUpdateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) override;
    void DoDestroyMesh(uint32_t id) override;
    bool DoCreateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    bool DoUpdateTexture(uint32_t id, const TextureDesc& desc, int x, int y, int w, int h,
                         const void* pixels) override;
    void DoDestroyTexture(uint32_t id) override;
    bool DoCreateRenderTarget(uint32_t id, uint32_t colorTexture, int w, int h,
                              bool depth) override;
    void DoDestroyRenderTarget(uint32_t id) override;
    bool DoCreateBuffer(uint32_t id, BufferKind kind, size_t bytes, const void* data,
                        BufferUsage usage) override;
    bool DoUpdateBuffer(uint32_t id, size_t offset, size_t bytes, const void* data) override;
    bool DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) override;
    void DoDestroyBuffer(uint32_t id) override;
    void DoDispatch(const ComputeDispatch& dispatch) override;
    bool ShadowAllBuffers() const override { return false; }
    void BeginView(const RenderView& view, const ViewContext& context) override;
    void ExecuteDraw(std::span<const DrawItem> items, const ViewContext& context,
                     uint32_t instanceCount) override;
    void EndView() override;

private:
    GlesDevice() = default;
    bool Init(gles::GlLoader loader, std::string* error);

    struct Uniform {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        GLint size = 1;
        int unit = -1;  // samplers: texture unit; images: image unit
        bool image = false;
    };
    enum Builtin {
        kModel,
        kView,
        kProj,
        kViewProj,
        kCameraPos,
        kLightDir,
        kLightColor,
        kAmbient,
        kRimColor,
        kRimPower,
        kFogMode,
        kFogColor,
        kFogParams,
        kBuiltinCount
    };
    struct Program {
        GLuint gl = 0;
        std::string name;
        GLint builtins[kBuiltinCount];
        std::vector<Uniform> uniforms;  // material-level uniforms, samplers and images
        std::vector<std::pair<std::string, GLuint>> storageBlocks;  // name, binding
        uint32_t viewStamp = 0;  // view for which the built-ins were set
    };
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        size_t vertexBytes = 0;  // sizes of the buffers' stores
        size_t indexBytes = 0;
        bool hasNormals = false, hasColors = false, hasUvs = false, hasSkin = false;
    };
    struct Texture {
        GLuint gl = 0;
        GLenum internalFormat = 0;
    };
    struct Target {
        GLuint fbo = 0;
        GLuint depth = 0;
        uint32_t color = 0;
        int width = 0, height = 0;
    };
    struct Buffer {
        GLuint gl = 0;
        GLenum target = 0;
    };

    // Fills the mesh's vertex array and buffers (already generated) with `mesh`; false when the
    // GPU is out of memory.
    bool UploadMesh(Mesh& m, const RenderMesh& mesh, GLenum usage);
    bool LinkProgram(Program& p, const std::vector<GLuint>& shaders, std::string* error);
    void Reflect(Program& p);
    void ApplyState(const RenderState& s);
    void SetUniform(const Uniform& u, const ShaderValue& v);
    void SetDefault(const Uniform& u);
    // Resolves a name from the block, then the material, then the globals.
    const ShaderValue* Resolve(const std::string& name, const PropertyBlock* block,
                               const ShaderValues* material) const;
    TextureHandle ResolveTexture(const std::string& name, const PropertyBlock* block,
                                 const ShaderValues* material) const;
    BufferHandle ResolveBuffer(const std::string& name, const PropertyBlock* block,
                               const ShaderValues* material) const;
    void ApplyValues(Program& p, const PropertyBlock* block, const ShaderValues* material);
    void BindTexture(int unit, GLuint texture);
    void ResetConstantAttributes();

    gles::GlFunctions gl_;
    std::unordered_map<uint32_t, Program> programs_;
    std::unordered_map<uint32_t, Mesh> meshes_;
    std::unordered_map<uint32_t, Texture> textures_;
    std::unordered_map<uint32_t, Target> targets_;
    std::unordered_map<uint32_t, Buffer> buffers_;

    GLuint whiteTexture_ = 0;
    GLuint jointUbo_ = 0;
    GLuint streamBuffer_ = 0;  // model matrices of merged draws
    size_t streamCapacity_ = 0;
    int backWidth_ = 0, backHeight_ = 0;

    // Cached state within a view.
    uint32_t viewStamp_ = 0;
    uint32_t currentProgram_ = 0;
    uint32_t appliedMaterial_ = 0;
    uint64_t appliedGlobals_ = ~0ull;
    bool blockApplied_ = false;
    bool stateKnown_ = false;
    RenderState state_;
    std::vector<GLuint> boundTextures_;
    std::vector<glm::mat4> mergeScratch_;
};

}  // namespace engine
