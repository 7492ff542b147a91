/*
 * Implements the renderer's device on OpenGL ES 3.1: programs, meshes, textures, render targets
 * and buffers live in maps from handle id to GL object, and the views, draws and dispatches look
 * them up there. A draw takes its shader values by name from the per-draw block, then the
 * material, then the globals, using the uniform list that is reflected once at link time. Several
 * members mirror GL state (current program, applied material, bound textures, render state) so
 * that repeated calls can be skipped, so code that changes such state directly must also reset its
 * mirror. BeginView must come before the draws of a view, since it drops most of those mirrors and
 * advances the stamp that makes per-view uniforms upload again. The GL context must be current for
 * whatever reaches GL, the destructor included.
 */
#include "engine/render/gles/GlesDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>

#include <glm/gtc/packing.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Indexed by the built-in constants (kModel, kView and so on), so the order here must match
// theirs. Reflect looks up kBuiltinCount names; one that a program doesn't use gets location -1,
// which ExecuteDraw tests before uploading.
const char* kBuiltinNames[] = {"u_model",     "u_view",     "u_proj",       "u_viewProj",
                               "u_cameraPos", "u_lightDir", "u_lightColor", "u_ambient",
                               "u_rimColor",  "u_rimPower", "u_fogMode",    "u_fogColor",
                               "u_fogParams"};

// Reflect gives a texture unit to the types listed here. A sampler type that is missing would be
// treated as a plain value and never get a unit of its own.
bool IsSampler(GLenum type) {
    switch (type) {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_ARRAY:
        case GL_SAMPLER_2D_SHADOW:
        case GL_INT_SAMPLER_2D:
        case GL_UNSIGNED_INT_SAMPLER_2D:
            return true;
        default:
            return false;
    }
}

// Images are kept apart from samplers because their unit comes from the shader's layout instead of
// being handed out by Reflect.
bool IsImage(GLenum type) {
    switch (type) {
        case GL_IMAGE_2D:
        case GL_IMAGE_3D:
        case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D:
        case GL_UNSIGNED_INT_IMAGE_2D:
            return true;
        default:
            return false;
    }
}

struct GlFormat {
    GLenum internal, format, type;
};

// The sized internal format goes to TexStorage2D, the other two describe the client's pixels for
// TexSubImage2D. The three must form a combination GL allows: an integer texture such as RGBA16UI
// needs GL_RGBA_INTEGER, and GL_RGBA would be refused.
GlFormat FormatOf(TextureFormat f) {
    switch (f) {
        case TextureFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::RGBA8:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::RGBA16F:
            return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case TextureFormat::RGBA16UI:
            return {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT};
    }
    // Reached only by a value outside the enum, since the switch covers the formats it names by
    // returning from each case.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLenum TargetOf(BufferKind kind) {
    switch (kind) {
        case BufferKind::Vertex:
            return GL_ARRAY_BUFFER;
        case BufferKind::Storage:
            return GL_SHADER_STORAGE_BUFFER;
        case BufferKind::IndirectArgs:
            return GL_DRAW_INDIRECT_BUFFER;
        case BufferKind::Uniform:
            return GL_UNIFORM_BUFFER;
    }
    return GL_ARRAY_BUFFER;
}

// Values the shaders expect when nothing sets them.
glm::vec4 DefaultFor(const std::string& name) {
    if (name == "_Color" || name == "_TintColor") return glm::vec4(1.0f);
    if (name == "_Length") return glm::vec4(1.0f);
    return glm::vec4(0.0f);
}

// Call it before the shader is deleted, as the log goes with it. GL counts the terminator in the
// length, so a log "bad\n" has length 5; the loop at the end strips the terminator and the newline
// and leaves "bad". Without a log the length is 0, and the buffer still gets one byte.
std::string ShaderLog(const gles::GlFunctions& gl, GLuint shader) {
    GLint len = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    gl.GetShaderInfoLog(shader, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

}  // namespace

// Gives either a device that is ready for use or null with the reason in `error`; a failed Init
// destroys the half-built object on return.
std::unique_ptr<GlesDevice> GlesDevice::Create(gles::GlLoader loader, std::string* error) {
    std::unique_ptr<GlesDevice> d(new GlesDevice());
    if (!d->Init(loader, error)) return nullptr;
    return d;
}

// Loads the entry points first, because the version query already goes through them. The order
// after that is free of draws: it only creates the shared objects and sets state that later code
// relies on.
bool GlesDevice::Init(gles::GlLoader loader, std::string* error) {
    if (!gl_.Load(loader, error)) return false;
    GLint major = 0, minor = 0;
    gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.0 is turned down, 3.1 and anything above pass. Compute programs, storage buffers
    // and indirect draws came with 3.1.
    if (major < 3 || (major == 3 && minor < 1)) {
        if (error) {
            *error = "GL context is " + std::to_string(major) + "." + std::to_string(minor) +
                     "; OpenGL ES 3.1 is needed";
        }
        return false;
    }
    // One white texel, bound by ApplyValues for a sampler whose texture can't be resolved, so that
    // the sampler reads 1 in each channel instead of whatever texture the unit held before.
    gl_.GenTextures(1, &whiteTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    gl_.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The joint buffer starts as identity matrices, so a shader that reads it before the first
    // skinned draw gets untransformed vertices. Its size is fixed here at kMaxJoints matrices and
    // later draws only overwrite the front of it.
    std::vector<glm::mat4> identity(kMaxJoints, glm::mat4(1.0f));
    gl_.GenBuffers(1, &jointUbo_);
    gl_.BindBuffer(GL_UNIFORM_BUFFER, jointUbo_);
    gl_.BufferData(GL_UNIFORM_BUFFER, sizeof(glm::mat4) * kMaxJoints, identity.data(),
                   GL_DYNAMIC_DRAW);
    // Binding point 1 is the one Reflect assigns to a program's "Joints" block; the two numbers
    // must stay equal.
    gl_.BindBufferBase(GL_UNIFORM_BUFFER, 1, jointUbo_);
    gl_.GenBuffers(1, &streamBuffer_);
    gl_.FrontFace(GL_CCW);
    // With LEQUAL a fragment at the same depth as the stored one passes, so the same geometry can
    // be drawn again on top of itself.
    gl_.DepthFunc(GL_LEQUAL);
    ResetConstantAttributes();
    Log::Debug("renderer: " + DriverDescription());
    return true;
}

GlesDevice::~GlesDevice() {
    for (auto& [id, p] : programs_)
        gl_.DeleteProgram(p.gl);
    for (auto& [id, m] : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        gl_.DeleteTextures(1, &t.gl);
    for (auto& [id, t] : targets_) {
        gl_.DeleteFramebuffers(1, &t.fbo);
        // A target without depth keeps the name 0 here. Its colour texture isn't deleted with it,
        // since that belongs to textures_.
        if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, b] : buffers_)
        gl_.DeleteBuffers(1, &b.gl);
    gl_.DeleteTextures(1, &whiteTexture_);
    gl_.DeleteBuffers(1, &jointUbo_);
    gl_.DeleteBuffers(1, &streamBuffer_);
}

std::string GlesDevice::DriverDescription() const {
    auto str = [&](GLenum e) {
        // GetString gives null when it fails, for instance without a current context, and a
        // std::string must not be built from null.
        const GLubyte* s = gl_.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

// The size is used by ReadPixels for the window's framebuffer. While the width is still 0,
// BeginView fills it in from the first window view that has a size.
void GlesDevice::SetBackBufferSize(int width, int height) {
    backWidth_ = width;
    backHeight_ = height;
}

void GlesDevice::Finish() {
    gl_.Finish();
}

// Sets what a shader reads for an attribute whose array is disabled, so one shader serves meshes
// with and without that stream. Missing normals point up, missing colours are white, and a mesh
// without skin follows joint 0 with weight 1. These values belong to the context and not to a
// vertex array, so one call covers all meshes.
void GlesDevice::ResetConstantAttributes() {
    gl_.VertexAttrib4f(attrib::kNormal, 0.0f, 1.0f, 0.0f, 0.0f);
    gl_.VertexAttrib4f(attrib::kColor, 1.0f, 1.0f, 1.0f, 1.0f);
    gl_.VertexAttrib4f(attrib::kUv, 0.0f, 0.0f, 0.0f, 1.0f);
    gl_.VertexAttribI4ui(attrib::kJoints, 0, 0, 0, 0);
    gl_.VertexAttrib4f(attrib::kWeights, 1.0f, 0.0f, 0.0f, 0.0f);
    // Column c gets its 1 in row c, which makes the instance matrix the identity: a draw without
    // instance matrices is placed by u_model alone.
    for (GLuint c = 0; c < 4; ++c) {
        gl_.VertexAttrib4f(attrib::kInstanceModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f,
                           c == 2 ? 1.0f : 0.0f, c == 3 ? 1.0f : 0.0f);
    }
    gl_.VertexAttrib4f(attrib::kInstanceData, 0.0f, 0.0f, 0.0f, 0.0f);
    gl_.VertexAttrib4f(attrib::kInstanceColor, 1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- programs ----

bool GlesDevice::LinkProgram(Program& p, const std::vector<GLuint>& shaders, std::string* error) {
    // Takes over the shaders: they are deleted whether or not linking works, so the caller must
    // not touch them afterwards. p.name must already be set, because the error text uses it. On
    // failure p.gl is 0 again, on success the program has been reflected.
    p.gl = gl_.CreateProgram();
    for (GLuint s : shaders)
        gl_.AttachShader(p.gl, s);
    gl_.LinkProgram(p.gl);
    // A shader that is still attached is only marked for deletion here; GL frees it together with
    // the program.
    for (GLuint s : shaders)
        gl_.DeleteShader(s);
    GLint ok = 0;
    gl_.GetProgramiv(p.gl, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl_.GetProgramiv(p.gl, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        gl_.GetProgramInfoLog(p.gl, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
            log.pop_back();
        if (error) *error = "program '" + p.name + "' failed to link: " + log;
        gl_.DeleteProgram(p.gl);
        p.gl = 0;
        return false;
    }
    Reflect(p);
    return true;
}

// Collects once what ApplyValues needs per draw: names, locations, types and units of the
// uniforms, and the binding of each storage block. Sampler units are written into the program here
// and stay there, so a draw only has to bind textures to them.
void GlesDevice::Reflect(Program& p) {
    for (int b = 0; b < kBuiltinCount; ++b)
        p.builtins[b] = gl_.GetUniformLocation(p.gl, kBuiltinNames[b]);
    GLint count = 0;
    gl_.GetProgramiv(p.gl, GL_ACTIVE_UNIFORMS, &count);
    // Uniform1i acts on the program in use, so this one must be made current first. That goes past
    // the cache, hence currentProgram_ is cleared and the next draw binds its own program again.
    gl_.UseProgram(p.gl);
    currentProgram_ = 0;
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        Uniform u;
        gl_.GetActiveUniform(p.gl, static_cast<GLuint>(i), sizeof(name), &len, &u.size, &u.type,
                             name);
        u.name.assign(name, static_cast<size_t>(len));
        // GL reports an array as "name[0]", while values are stored under the bare name, so
        // "_Bones[0]" becomes "_Bones". The size test keeps a name made up of the suffix alone
        // from turning empty.
        if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0) {
            u.name.resize(u.name.size() - 3);
        }
        u.location = gl_.GetUniformLocation(p.gl, name);
        if (u.location < 0) continue;              // member of a uniform block
        if (u.name.rfind("u_", 0) == 0) continue;  // built-in, set per view or draw
        if (IsSampler(u.type)) {
            // Units are numbered per program in the order GL lists the samplers: three samplers
            // get 0, 1 and 2. Two programs may use the same unit for different textures, which is
            // why switching programs makes the values apply again.
            u.unit = nextUnit++;
            gl_.Uniform1i(u.location, u.unit);
        } else if (IsImage(u.type)) {
            u.image = true;
            GLint unit = 0;
            // OpenGL ES doesn't allow an image unit to be set through Uniform1i. It is fixed by
            // layout(binding = n) in the shader, so it is read back instead.
            gl_.GetUniformiv(p.gl, u.location, &unit);
            u.unit = unit;
        }
        p.uniforms.push_back(std::move(u));
    }
    GLint blocks = 0;
    gl_.GetProgramInterfaceiv(p.gl, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
    for (GLint i = 0; i < blocks; ++i) {
        char name[256];
        GLsizei len = 0;
        gl_.GetProgramResourceName(p.gl, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i),
                                   sizeof(name), &len, name);
        // The binding point is the one the shader declares. Buffers are later looked up by the
        // block's name, not by the name of a variable inside it.
        const GLenum prop = GL_BUFFER_BINDING;
        GLint binding = 0;
        gl_.GetProgramResourceiv(p.gl, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), 1, &prop, 1,
                                 nullptr, &binding);
        p.storageBlocks.emplace_back(std::string(name, static_cast<size_t>(len)),
                                     static_cast<GLuint>(binding));
    }
    // A program without this block gets GL_INVALID_INDEX, and assigning a binding to that index
    // would be a GL error.
    GLuint joints = gl_.GetUniformBlockIndex(p.gl, "Joints");
    if (joints != GL_INVALID_INDEX) gl_.UniformBlockBinding(p.gl, joints, 1);
}

// Compiles both stages, links them and stores the program under `id` only once everything has
// worked, so a failure leaves programs_ as it was and `error` names the shader and the stage.
bool GlesDevice::DoCreateProgram(uint32_t id, const ShaderSource& full, std::string* error) {
    auto compile = [&](GLenum stage, const std::string& src, const char* stageName) -> GLuint {
        GLuint s = gl_.CreateShader(stage);
        const char* text = src.c_str();
        gl_.ShaderSource(s, 1, &text, nullptr);
        gl_.CompileShader(s);
        GLint ok = 0;
        gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            if (error) {
                *error = "shader '" + full.name + "' (" + stageName +
                         ") failed to compile: " + ShaderLog(gl_, s);
            }
            gl_.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, full.vertex, "vertex");
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, full.fragment, "fragment");
    if (!fs) {
        // The fragment stage failed before LinkProgram could take over the shaders, so the vertex
        // shader has to be deleted here.
        gl_.DeleteShader(vs);
        return false;
    }
    Program p;
    p.name = full.name;
    if (!LinkProgram(p, {vs, fs}, error)) return false;
    programs_[id] = std::move(p);
    return true;
}

bool GlesDevice::DoCreateComputeProgram(uint32_t id, const std::string& name,
                                        const std::string& source, glm::uvec3* groupSize,
                                        std::string* error) {
    // Same path as for a drawing program with a single stage. `groupSize` must not be null and is
    // written only on success.
    GLuint s = gl_.CreateShader(GL_COMPUTE_SHADER);
    const char* text = source.c_str();
    gl_.ShaderSource(s, 1, &text, nullptr);
    gl_.CompileShader(s);
    GLint ok = 0;
    gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = "shader '" + name + "' (compute) failed to compile: " + ShaderLog(gl_, s);
        gl_.DeleteShader(s);
        return false;
    }
    Program p;
    p.name = name;
    if (!LinkProgram(p, {s}, error)) return false;
    // The local size declared in the shader, known only after linking. A caller that wants to
    // cover n items needs n divided by this size, rounded up, as its group count: 100 items at a
    // size of 64 take 2 groups.
    GLint size[3] = {1, 1, 1};
    gl_.GetProgramiv(p.gl, GL_COMPUTE_WORK_GROUP_SIZE, size);
    *groupSize = glm::uvec3(static_cast<unsigned>(size[0]), static_cast<unsigned>(size[1]),
                            static_cast<unsigned>(size[2]));
    programs_[id] = std::move(p);
    return true;
}

void GlesDevice::DoDestroyProgram(uint32_t id) {
    auto it = programs_.find(id);
    if (it == programs_.end()) return;
    gl_.DeleteProgram(it->second.gl);
    programs_.erase(it);
    // Without this, a later program stored under the same id would look as if it were already in
    // use, and ExecuteDraw would skip UseProgram.
    if (currentProgram_ == id) currentProgram_ = 0;
}

// ---- meshes ----

namespace {

// One vertex stream of a mesh as it lies in the mesh's vertex buffer: streams follow each other.
struct MeshStream {
    // Borrowed from the RenderMesh, so it is valid only while that mesh is alive and unchanged.
    const void* data;
    size_t bytes;
    GLuint location;
    GLint components;
    GLenum type;
    // True makes the shader receive whole numbers, as joint indices need; false makes it receive
    // floats.
    bool integer;
};
// Positions, normals, colours, uvs, joints and weights. A further stream in MeshStreams needs a
// larger number here, since the array is filled without a check.
constexpr size_t kMaxMeshStreams = 6;

// The streams `mesh` has, in buffer order; gives how many.
size_t MeshStreams(const RenderMesh& mesh, std::array<MeshStream, kMaxMeshStreams>& out) {
    // Each stream's size is computed from the vertex count and not from its own array, so an array
    // that isn't empty must hold at least n elements. With 100 vertices, normals and uvs, the
    // streams take 1200, 1200 and 800 bytes and start at 0, 1200 and 2400.
    const size_t n = mesh.VertexCount();
    size_t count = 0;
    out[count++] = {
        mesh.positions.data(), n * sizeof(glm::vec3), attrib::kPosition, 3, GL_FLOAT, false};
    if (!mesh.normals.empty())
        out[count++] = {
            mesh.normals.data(), n * sizeof(glm::vec3), attrib::kNormal, 3, GL_FLOAT, false};
    if (!mesh.colors.empty())
        out[count++] = {
            mesh.colors.data(), n * sizeof(glm::vec4), attrib::kColor, 4, GL_FLOAT, false};
    if (!mesh.uvs.empty())
        out[count++] = {mesh.uvs.data(), n * sizeof(glm::vec2), attrib::kUv, 2, GL_FLOAT, false};
    // Joints bring the weights with them: the weights aren't tested on their own and must have one
    // entry per vertex whenever joints are present.
    if (!mesh.joints.empty()) {
        out[count++] = {mesh.joints.data(), n * sizeof(glm::u16vec4),
                        attrib::kJoints,    4,
                        GL_UNSIGNED_SHORT,  true};
        out[count++] = {
            mesh.weights.data(), n * sizeof(glm::vec4), attrib::kWeights, 4, GL_FLOAT, false};
    }
    return count;
}

}  // namespace

// The mesh enters meshes_ only after the upload has worked; until then the three GL objects belong
// to this function, which deletes them on failure.
bool GlesDevice::DoCreateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) {
    Mesh m;
    gl_.GenVertexArrays(1, &m.vao);
    gl_.GenBuffers(1, &m.vbo);
    gl_.GenBuffers(1, &m.ibo);
    if (!UploadMesh(m, mesh, GL_STATIC_DRAW)) {
        if (error) *error = "mesh '" + mesh.name + "': out of GPU memory";
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ibo);
        return false;
    }
    meshes_[id] = m;
    return true;
}

// An unknown id is created instead. When an update runs out of memory the mesh is destroyed,
// because its old contents are already gone, and later draws with that id find nothing and do
// nothing.
bool GlesDevice::DoUpdateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return DoCreateMesh(id, mesh, error);
    // Same vertex array and buffers; a mesh updated once is likely updated again, so its
    // buffers become dynamic and only grow.
    if (!UploadMesh(it->second, mesh, GL_DYNAMIC_DRAW)) {
        if (error) *error = "mesh '" + mesh.name + "': out of GPU memory";
        DoDestroyMesh(id);
        return false;
    }
    return true;
}

// Lays the streams one after another in a single vertex buffer, records their offsets in the
// vertex array and then fills the index buffer. It serves both creation and update, so it must not
// assume anything about what the vertex array held before.
bool GlesDevice::UploadMesh(Mesh& m, const RenderMesh& mesh, GLenum usage) {
    std::array<MeshStream, kMaxMeshStreams> streams;
    const size_t count = MeshStreams(mesh, streams);
    size_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += streams[i].bytes;
    const size_t indexBytes = mesh.indices.size() * 4;

    gl_.BindVertexArray(m.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // Respecifying the store (at its size, or larger when it has to grow) lets the driver hand a
    // fresh one while the GPU may still read last frame's.
    m.vertexBytes = std::max({total, m.vertexBytes, size_t{16}});
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertexBytes), nullptr, usage);
    // Enabled arrays are remembered by the vertex array. A mesh that had colours before and has
    // none now would otherwise go on reading them from an offset that now holds something else.
    for (GLuint location :
         {attrib::kNormal, attrib::kColor, attrib::kUv, attrib::kJoints, attrib::kWeights}) {
        gl_.DisableVertexAttribArray(location);  // streams the mesh has are enabled again below
    }
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const MeshStream& s = streams[i];
        if (s.bytes) {
            gl_.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                              static_cast<GLsizeiptr>(s.bytes), s.data);
        }
        gl_.EnableVertexAttribArray(s.location);
        // While a buffer is bound to GL_ARRAY_BUFFER, the pointer argument is a byte offset into
        // that buffer.
        const void* ptr = reinterpret_cast<const void*>(offset);
        if (s.integer) {
            gl_.VertexAttribIPointer(s.location, s.components, s.type, 0, ptr);
        } else {
            gl_.VertexAttribPointer(s.location, s.components, s.type, GL_FALSE, 0, ptr);
        }
        offset += s.bytes;
    }
    // The index buffer binding is part of the vertex array, so it has to be made while m.vao is
    // bound. Draws then need only the vertex array.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    m.indexBytes = std::max({indexBytes, m.indexBytes, size_t{4}});
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indexBytes), nullptr, usage);
    if (indexBytes) {
        gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                          mesh.indices.data());
    }
    // Unbound before other code runs, since an index buffer bound later would otherwise replace
    // this mesh's own.
    gl_.BindVertexArray(0);
    m.hasNormals = !mesh.normals.empty();
    m.hasColors = !mesh.colors.empty();
    m.hasUvs = !mesh.uvs.empty();
    m.hasSkin = !mesh.joints.empty();
    return gl_.GetError() != GL_OUT_OF_MEMORY;
}

void GlesDevice::DoDestroyMesh(uint32_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    gl_.DeleteVertexArrays(1, &it->second.vao);
    gl_.DeleteBuffers(1, &it->second.vbo);
    gl_.DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
}

// ---- textures and targets ----

bool GlesDevice::DoCreateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    // Makes a texture with a single level and immutable storage. Its size and format can't change
    // afterwards; DoUpdateTexture replaces texels only. The GL object is stored only if no error
    // was raised.
    const GlFormat f = FormatOf(desc.format);
    Texture t;
    // Kept because BindImageTexture has to be told the format again when a shader accesses the
    // texture as an image.
    t.internalFormat = f.internal;
    gl_.GenTextures(1, &t.gl);
    gl_.BindTexture(GL_TEXTURE_2D, t.gl);
    // OpenGL ES 3.1 accepts only textures with immutable storage as images, so a plain TexImage2D
    // wouldn't do for storage textures.
    gl_.TexStorage2D(GL_TEXTURE_2D, 1, f.internal, desc.width, desc.height);
    const GLint filter = desc.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    std::vector<uint8_t> zero;
    // Fresh storage has undefined contents, and a shader may read a storage texture before
    // anything has written to it. A 64 x 32 texture with 8 bytes per texel is cleared from 16384
    // zero bytes. Other textures without pixels stay undefined until they are updated or drawn to.
    if (!pixels && desc.storage) {
        zero.assign(static_cast<size_t>(desc.width) * desc.height * BytesPerTexel(desc.format), 0);
        pixels = zero.data();
    }
    if (pixels) {
        // The pixels come without padding between rows. At the default alignment of 4, GL would
        // expect an R8 row of 3 texels to take 4 bytes and would shear the picture. The default is
        // restored after the upload.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, desc.width, desc.height, f.format, f.type,
                          pixels);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    if (gl_.GetError() != GL_NO_ERROR) {
        gl_.DeleteTextures(1, &t.gl);
        return false;
    }
    textures_[id] = t;
    // The texture was bound to whichever unit was active, behind the back of BindTexture.
    // Forgetting all units makes the next draws bind again instead of trusting a stale entry.
    boundTextures_.clear();
    return true;
}

// Replaces a rectangle that must lie inside the texture; `desc` must be the one it was created
// with, as the client format is taken from it. `pixels` holds w texels per row without padding.
// True means the texture exists, GL itself isn't asked for errors.
bool GlesDevice::DoUpdateTexture(uint32_t id, const TextureDesc& desc, int x, int y, int w, int h,
                                 const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    const GlFormat f = FormatOf(desc.format);
    gl_.BindTexture(GL_TEXTURE_2D, it->second.gl);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f.format, f.type, pixels);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    boundTextures_.clear();
    return true;
}

void GlesDevice::DoDestroyTexture(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    gl_.DeleteTextures(1, &it->second.gl);
    textures_.erase(it);
    // GL may hand the deleted name out again. A cached entry would then match the new texture and
    // its bind would be skipped, although deletion has unbound that unit.
    boundTextures_.clear();
}

// The colour texture is referenced, not owned: it must exist already and has to outlive the
// target. Width and height are stored for ReadPixels and should be those of the texture.
bool GlesDevice::DoCreateRenderTarget(uint32_t id, uint32_t colorTexture, int w, int h,
                                      bool depth) {
    auto tex = textures_.find(colorTexture);
    if (tex == textures_.end()) return false;
    Target t;
    t.color = colorTexture;
    t.width = w;
    t.height = h;
    gl_.GenFramebuffers(1, &t.fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->second.gl,
                             0);
    if (depth) {
        gl_.GenRenderbuffers(1, &t.depth);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Back to the window's framebuffer before the result is looked at, so both outcomes leave the
    // same binding. A view that was being drawn has to be begun again after this.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target " + std::to_string(w) + "x" + std::to_string(h) +
                   ": framebuffer incomplete (status " + std::to_string(status) + ")");
        gl_.DeleteFramebuffers(1, &t.fbo);
        if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
        return false;
    }
    targets_[id] = t;
    return true;
}

void GlesDevice::DoDestroyRenderTarget(uint32_t id) {
    auto it = targets_.find(id);
    if (it == targets_.end()) return;
    gl_.DeleteFramebuffers(1, &it->second.fbo);
    if (it->second.depth) gl_.DeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
}

// ---- buffers ----

bool GlesDevice::DoCreateBuffer(uint32_t id, BufferKind kind, size_t bytes, const void* data,
                                BufferUsage usage) {
    // Creates the store at its final size; DoUpdateBuffer can only write within it. The target is
    // remembered for updates, while draws and reads may bind the same buffer elsewhere, which GL
    // allows.
    Buffer b;
    b.target = TargetOf(kind);
    gl_.GenBuffers(1, &b.gl);
    gl_.BindBuffer(b.target, b.gl);
    // A zero-sized store is legal but some drivers dislike binding it; keep at least 4 bytes.
    const size_t size = std::max<size_t>(bytes, 4);
    std::vector<uint8_t> staging;
    // Covers both missing data and data below the minimum: without data the store starts as zeros,
    // and 2 bytes of data are padded with 2 zeros to 4, so GL never reads past the caller's
    // memory.
    if (!data || bytes < size) {
        staging.assign(size, 0);
        if (data && bytes) std::memcpy(staging.data(), data, bytes);
        data = staging.data();
    }
    gl_.BufferData(b.target, static_cast<GLsizeiptr>(size), data,
                   usage == BufferUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    gl_.BindBuffer(b.target, 0);
    if (gl_.GetError() == GL_OUT_OF_MEMORY) {
        gl_.DeleteBuffers(1, &b.gl);
        return false;
    }
    buffers_[id] = b;
    return true;
}

// offset + bytes must stay within the size the buffer was created with, since the store isn't
// grown here. Zero bytes count as success and don't touch GL.
bool GlesDevice::DoUpdateBuffer(uint32_t id, size_t offset, size_t bytes, const void* data) {
    auto it = buffers_.find(id);
    if (it == buffers_.end()) return false;
    if (bytes == 0) return true;
    gl_.BindBuffer(it->second.target, it->second.gl);
    gl_.BufferSubData(it->second.target, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(bytes), data);
    gl_.BindBuffer(it->second.target, 0);
    return true;
}

// Mapping for reading waits until the GPU has finished the commands that write the buffer, so this
// can stall. What a compute program wrote also needs a MemoryBarrier with BufferUpdate beforehand
// to be visible here.
bool GlesDevice::DoReadBuffer(uint32_t id, size_t offset, size_t bytes, void* out) {
    auto it = buffers_.find(id);
    if (it == buffers_.end()) return false;
    gl_.BindBuffer(GL_COPY_READ_BUFFER, it->second.gl);
    void* p = gl_.MapBufferRange(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset),
                                 static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
    if (p) {
        std::memcpy(out, p, bytes);
        gl_.UnmapBuffer(GL_COPY_READ_BUFFER);
    }
    gl_.BindBuffer(GL_COPY_READ_BUFFER, 0);
    return p != nullptr;
}

void GlesDevice::DoDestroyBuffer(uint32_t id) {
    auto it = buffers_.find(id);
    if (it == buffers_.end()) return;
    gl_.DeleteBuffers(1, &it->second.gl);
    buffers_.erase(it);
}

// ---- values ----

const ShaderValue* GlesDevice::Resolve(const std::string& name, const PropertyBlock* block,
                                       const ShaderValues* material) const {
    // The first source that has the name wins: block, material, globals. Null means none of them
    // has it, and the caller then falls back to SetDefault.
    if (block) {
        if (const ShaderValue* v = block->Find(name)) return v;
    }
    if (material) {
        if (const ShaderValue* v = material->Find(name)) return v;
    }
    return Globals().Find(name);
}

// Same order as Resolve, but an empty handle counts as not set, so a block can't hide a material's
// texture by storing an empty one.
TextureHandle GlesDevice::ResolveTexture(const std::string& name, const PropertyBlock* block,
                                         const ShaderValues* material) const {
    if (block) {
        if (TextureHandle t = block->GetTexture(name)) return t;
    }
    if (material) {
        if (TextureHandle t = material->GetTexture(name)) return t;
    }
    return Globals().GetTexture(name);
}

// Follows ResolveTexture, for the storage blocks of a program. An empty result makes ApplyValues
// leave the binding point alone.
BufferHandle GlesDevice::ResolveBuffer(const std::string& name, const PropertyBlock* block,
                                       const ShaderValues* material) const {
    if (block) {
        if (BufferHandle b = block->GetBuffer(name)) return b;
    }
    if (material) {
        if (BufferHandle b = material->GetBuffer(name)) return b;
    }
    return Globals().GetBuffer(name);
}

// Writes a value in the form the shader declared, not the form it was stored in. Single values and
// vectors pass through a vec4: a float 0.5 for a vec3 uniform arrives as (0.5, 0, 0), and a vec4
// for a float uniform gives its x. Matrices and arrays need the exact type. Other pairs are
// ignored and leave the uniform unchanged. The program must be in use.
void GlesDevice::SetUniform(const Uniform& u, const ShaderValue& v) {
    const GLint loc = u.location;
    auto scalar4 = [&](glm::vec4 x) {
        switch (u.type) {
            case GL_FLOAT:
                gl_.Uniform1f(loc, x.x);
                break;
            case GL_FLOAT_VEC2:
                gl_.Uniform2fv(loc, 1, glm::value_ptr(x));
                break;
            case GL_FLOAT_VEC3:
                gl_.Uniform3fv(loc, 1, glm::value_ptr(x));
                break;
            case GL_FLOAT_VEC4:
                gl_.Uniform4fv(loc, 1, glm::value_ptr(x));
                break;
            case GL_INT:
            case GL_BOOL:
                // Converts by cutting off the fraction, so 2.7 gives 2, and 0.5 gives 0, which a
                // bool uniform reads as false.
                gl_.Uniform1i(loc, static_cast<int>(x.x));
                break;
            default:
                break;
        }
    };
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, float>) {
                scalar4(glm::vec4(x, 0, 0, 0));
            } else if constexpr (std::is_same_v<T, int>) {
                // Integers go straight through, because a float can't hold every one above 2^24:
                // 16777217 would arrive as 16777216.
                if (u.type == GL_INT || u.type == GL_BOOL) {
                    gl_.Uniform1i(loc, x);
                } else {
                    scalar4(glm::vec4(static_cast<float>(x), 0, 0, 0));
                }
            } else if constexpr (std::is_same_v<T, glm::vec2>) {
                scalar4(glm::vec4(x, 0, 0));
            } else if constexpr (std::is_same_v<T, glm::vec3>) {
                scalar4(glm::vec4(x, 0));
            } else if constexpr (std::is_same_v<T, glm::vec4>) {
                scalar4(x);
            } else if constexpr (std::is_same_v<T, glm::mat4>) {
                if (u.type == GL_FLOAT_MAT4)
                    gl_.UniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(x));
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                if (u.type == GL_FLOAT && !x.empty()) {
                    // The shorter of the two lengths is written. Ten values for an array of 4 set
                    // the first four; three values for an array of 8 set three and leave the other
                    // five at what the program last had. The vec4 and mat4 arrays below do the
                    // same.
                    gl_.Uniform1fv(loc, std::min<GLsizei>(u.size, static_cast<GLsizei>(x.size())),
                                   x.data());
                }
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec4>>) {
                if (u.type == GL_FLOAT_VEC4 && !x.empty()) {
                    gl_.Uniform4fv(loc, std::min<GLsizei>(u.size, static_cast<GLsizei>(x.size())),
                                   glm::value_ptr(x[0]));
                }
            } else if constexpr (std::is_same_v<T, std::vector<glm::mat4>>) {
                if (u.type == GL_FLOAT_MAT4 && !x.empty()) {
                    gl_.UniformMatrix4fv(loc,
                                         std::min<GLsizei>(u.size, static_cast<GLsizei>(x.size())),
                                         GL_FALSE, glm::value_ptr(x[0]));
                }
            }
        },
        v);
}

// A uniform keeps its last value in the program, so one that nobody sets has to be put back, or it
// would carry over from an earlier material.
void GlesDevice::SetDefault(const Uniform& u) {
    const glm::vec4 d = DefaultFor(u.name);
    // Arrays have no default: they keep what was last uploaded to this program.
    if (u.size > 1) return;
    if (u.type == GL_FLOAT_MAT4) {
        glm::mat4 identity(1.0f);
        gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(identity));
        return;
    }
    SetUniform(u, d);
}

// Binds through a cache with one entry per unit. New entries start as ~0u, which stands for
// unknown, so the first bind of a unit goes through. Unit 3 on an empty cache grows it to 4
// entries. Code that binds textures without this function must clear boundTextures_.
void GlesDevice::BindTexture(int unit, GLuint texture) {
    if (unit < 0) return;
    if (boundTextures_.size() <= static_cast<size_t>(unit)) boundTextures_.resize(unit + 1, ~0u);
    if (boundTextures_[unit] == texture) return;
    gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    boundTextures_[unit] = texture;
}

// Brings the uniforms, textures, images and storage buffers of `p` up to date; the program must
// already be in use. Either `block` or `material` may be null. Samplers and plain values always
// get a fallback, while an image or storage block that can't be resolved keeps what its binding
// point held before.
void GlesDevice::ApplyValues(Program& p, const PropertyBlock* block, const ShaderValues* material) {
    for (const Uniform& u : p.uniforms) {
        if (u.unit >= 0 && !u.image) {
            TextureHandle t = ResolveTexture(u.name, block, material);
            auto it = t ? textures_.find(t.id) : textures_.end();
            BindTexture(u.unit, it == textures_.end() ? whiteTexture_ : it->second.gl);
            continue;
        }
        if (u.image) {
            TextureHandle t = ResolveTexture(u.name, block, material);
            auto it = t ? textures_.find(t.id) : textures_.end();
            if (it != textures_.end()) {
                gl_.BindImageTexture(static_cast<GLuint>(u.unit), it->second.gl, 0, GL_FALSE, 0,
                                     GL_READ_WRITE, it->second.internalFormat);
            }
            continue;
        }
        if (const ShaderValue* v = Resolve(u.name, block, material)) {
            SetUniform(u, *v);
        } else {
            SetDefault(u);
        }
    }
    for (const auto& [name, binding] : p.storageBlocks) {
        BufferHandle b = ResolveBuffer(name, block, material);
        auto it = b ? buffers_.find(b.id) : buffers_.end();
        if (it != buffers_.end())
            gl_.BindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, it->second.gl);
    }
}

// Sends GL only the parts that differ from state_. While stateKnown_ is false everything is sent,
// as the mirror can't be trusted yet. A direct change to one of these states elsewhere has to be
// written to state_ too, as BeginView does for the depth mask.
void GlesDevice::ApplyState(const RenderState& s) {
    if (stateKnown_ && s == state_) return;
    if (!stateKnown_ || s.blend != state_.blend) {
        switch (s.blend) {
            case BlendMode::Opaque:
                gl_.Disable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                gl_.Enable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5
                // * 0.5 = 0.75. With the colour factors it would come out as 0.25 + 0.25 = 0.5,
                // and a render target would turn too transparent.
                gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                      GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                gl_.Enable(GL_BLEND);
                // The colour is added in proportion to the source alpha; the factors ZERO and ONE
                // leave the target's own alpha as it was.
                gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                gl_.Enable(GL_BLEND);
                // The colour has already been multiplied by its alpha, so its factor is ONE;
                // SRC_ALPHA would darken it a second time.
                gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                      GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    if (!stateKnown_ || s.cull != state_.cull) {
        if (s.cull == CullMode::None) {
            gl_.Disable(GL_CULL_FACE);
        } else {
            gl_.Enable(GL_CULL_FACE);
            gl_.CullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (!stateKnown_ || s.depthTest != state_.depthTest) {
        if (s.depthTest) {
            gl_.Enable(GL_DEPTH_TEST);
        } else {
            gl_.Disable(GL_DEPTH_TEST);
        }
    }
    if (!stateKnown_ || s.depthWrite != state_.depthWrite)
        gl_.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    state_ = s;
    stateKnown_ = true;
}

// ---- compute ----

void GlesDevice::DoDispatch(const ComputeDispatch& dispatch) {
    // Runs a compute program with values from `dispatch.values` and the globals. An unknown
    // program is skipped. No barrier is issued here: whoever reads the results calls MemoryBarrier
    // between the dispatch and that use.
    auto it = programs_.find(dispatch.program.id);
    if (it == programs_.end()) return;
    Program& p = it->second;
    gl_.UseProgram(p.gl);
    // The dispatch has changed the program in use and perhaps the textures and storage buffers
    // too. Clearing both mirrors makes the next draw bind its program and apply its material
    // again.
    currentProgram_ = 0;
    appliedMaterial_ = 0;
    ApplyValues(p, nullptr, dispatch.values);
    gl_.DispatchCompute(dispatch.groups.x, dispatch.groups.y, dispatch.groups.z);
}

// The bits name how the data will be used after the barrier, not how it was written: vertices
// written by a compute shader and then drawn need VertexAttribArray. All is tested first because
// it maps to GL's own catch-all value, and an empty set makes no GL call.
void GlesDevice::MemoryBarrier(BarrierBits bits) {
    GLbitfield b = 0;
    if (bits == BarrierBits::All) {
        b = GL_ALL_BARRIER_BITS;
    } else {
        if (Any(bits, BarrierBits::VertexAttribArray)) b |= GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT;
        if (Any(bits, BarrierBits::ShaderStorage)) b |= GL_SHADER_STORAGE_BARRIER_BIT;
        if (Any(bits, BarrierBits::TextureFetch)) b |= GL_TEXTURE_FETCH_BARRIER_BIT;
        if (Any(bits, BarrierBits::ShaderImageAccess)) b |= GL_SHADER_IMAGE_ACCESS_BARRIER_BIT;
        if (Any(bits, BarrierBits::Command)) b |= GL_COMMAND_BARRIER_BIT;
        if (Any(bits, BarrierBits::BufferUpdate)) b |= GL_BUFFER_UPDATE_BARRIER_BIT;
    }
    if (b) gl_.MemoryBarrier(b);
}

// ---- drawing ----

void GlesDevice::BeginView(const RenderView& view, const ViewContext& context) {
    // Drops the program and material mirrors, so changes made to a material between views are
    // picked up. The render state mirror and the texture cache are kept, since starting a view
    // doesn't invalidate them.
    ++viewStamp_;
    currentProgram_ = 0;
    appliedMaterial_ = 0;
    blockApplied_ = false;
    GLuint fbo = 0;
    if (view.target) {
        auto it = targets_.find(view.target.id);
        if (it != targets_.end()) fbo = it->second.fbo;
    } else if (view.size.x > 0 && view.size.y > 0 && backWidth_ == 0) {
        SetBackBufferSize(view.size.x, view.size.y);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.Viewport(0, 0, context.size.x, context.size.y);
    // A +z-forward camera mirrors the image: outward faces then wind clockwise.
    gl_.FrontFace(view.camera.plusZForward ? GL_CW : GL_CCW);
    GLbitfield clear = 0;
    if (view.clearColor) {
        gl_.ClearColor(view.clearColorValue.r, view.clearColorValue.g, view.clearColorValue.b,
                       view.clearColorValue.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) {
        // Clearing obeys the depth mask, so after a draw without depth writes the clear would have
        // no effect. state_ is changed along with GL, so that ApplyState still turns writes off
        // for the next material that wants that.
        gl_.DepthMask(GL_TRUE);
        state_.depthWrite = true;
        gl_.ClearDepthf(1.0f);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) gl_.Clear(clear);
}

void GlesDevice::EndView() {
    // Leaves no mesh's vertex array bound, so index buffer bindings made after the view can't
    // alter one.
    gl_.BindVertexArray(0);
}

// Draws one mesh with one material. `items` must not be empty: mesh, material, properties, joints
// and buffers come from the first item, and the others add only their model matrix, so a merged
// group must agree in the rest. For a merged group `instanceCount` must not exceed the number of
// items. If the program or mesh is gone, the draw is skipped.
void GlesDevice::ExecuteDraw(std::span<const DrawItem> items, const ViewContext& ctx,
                             uint32_t instanceCount) {
    const DrawItem& item = items[0];
    const Material& material = *item.material;
    auto pit = programs_.find(material.program.id);
    auto mit = meshes_.find(item.mesh.id);
    if (pit == programs_.end() || mit == meshes_.end()) return;
    Program& p = pit->second;
    Mesh& mesh = mit->second;

    const bool overlay = material.pass == RenderPass::Overlay;
    if (currentProgram_ != material.program.id) {
        gl_.UseProgram(p.gl);
        currentProgram_ = material.program.id;
        appliedMaterial_ = 0;
    }
    // Each view has two stamps, for example 10 for the scene and 11 for the overlay in view 5. A
    // program uploads camera, light and fog when its stamp differs, so usually once per view, and
    // again when it switches between scene and overlay. A light or fog change in mid-view
    // therefore misses programs that have already drawn.
    const uint32_t stamp = viewStamp_ * 2 + (overlay ? 1 : 0);
    if (p.viewStamp != stamp) {
        p.viewStamp = stamp;
        const glm::mat4 identity(1.0f);
        // The overlay is placed by its projection alone, with an identity view, and is drawn with
        // fog mode 0 below.
        const glm::mat4& view = overlay ? identity : ctx.view;
        const glm::mat4& proj = overlay ? ctx.overlayProjection : ctx.projection;
        const glm::mat4 viewProj = overlay ? ctx.overlayProjection : ctx.viewProjection;
        const DirectionalLight& l = Light();
        const Fog& f = GetFog();
        const glm::vec3 lightColor = l.color * l.intensity;
        const glm::vec3 fogParams(f.start, f.end, f.density);
        auto m4 = [&](int b, const glm::mat4& m) {
            if (p.builtins[b] >= 0)
                gl_.UniformMatrix4fv(p.builtins[b], 1, GL_FALSE, glm::value_ptr(m));
        };
        auto v3 = [&](int b, const glm::vec3& v) {
            if (p.builtins[b] >= 0) gl_.Uniform3fv(p.builtins[b], 1, glm::value_ptr(v));
        };
        m4(kView, view);
        m4(kProj, proj);
        m4(kViewProj, viewProj);
        v3(kCameraPos, ctx.cameraPosition);
        // The light's direction can have any length but zero, which can't be normalized.
        v3(kLightDir, glm::normalize(l.direction));
        v3(kLightColor, lightColor);
        v3(kAmbient, l.ambient);
        v3(kRimColor, l.rimColor);
        if (p.builtins[kRimPower] >= 0) gl_.Uniform1f(p.builtins[kRimPower], l.rimPower);
        if (p.builtins[kFogMode] >= 0)
            gl_.Uniform1i(p.builtins[kFogMode], overlay ? 0 : static_cast<int>(f.mode));
        v3(kFogColor, f.color);
        v3(kFogParams, fogParams);
    }
    // Values stay in the program between draws, so they are applied again only when something may
    // differ. blockApplied_ covers the draw after one with a property block: it has to overwrite
    // the block's values with the material's, and a third draw with the same material can then
    // skip the step.
    const bool needValues = appliedMaterial_ != material.Id() ||
                            appliedGlobals_ != Globals().Version() || item.properties != nullptr ||
                            blockApplied_;
    if (needValues) {
        ApplyValues(p, item.properties, &material);
        appliedMaterial_ = material.Id();
        appliedGlobals_ = Globals().Version();
        blockApplied_ = item.properties != nullptr;
    }
    ApplyState(material.state);

    if (item.jointCount > 0) {
        // Only the front of the buffer is replaced. The item may have at most kMaxJoints matrices,
        // as the store was sized for that and GL rejects a write beyond it.
        std::span<const glm::mat4> joints = JointMatrices(item);
        gl_.BindBuffer(GL_UNIFORM_BUFFER, jointUbo_);
        gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(joints.size_bytes()),
                          joints.data());
        gl_.BindBufferBase(GL_UNIFORM_BUFFER, 1, jointUbo_);
    }

    gl_.BindVertexArray(mesh.vao);
    const RenderSubMesh sm = MeshSubMesh(item.mesh, item.subMesh);
    // GL takes the start as a byte offset into the bound index buffer. Indices have 4 bytes, so a
    // submesh that starts at index 300 begins at byte 1200.
    const void* indexOffset =
        reinterpret_cast<const void*>(static_cast<uintptr_t>(sm.indexStart) * 4);
    const glm::mat4 identity(1.0f);
    const bool merged = items.size() > 1;

    // The instance attributes this draw turns on, turned off again after it: at most a matrix's
    // four columns or an instance layout's attributes, so no per-draw storage is needed.
    std::array<GLuint, InstanceLayout{}.attributes.size()> enabled{};
    size_t enabledCount = 0;
    if (merged) {
        // Packs the model matrices of the group into one array, so that a single instanced call
        // replaces one draw per item. The scratch vector is a member to keep its memory between
        // draws.
        mergeScratch_.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            mergeScratch_[i] = items[i].model;
        gl_.BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
        const size_t bytes = mergeScratch_.size() * sizeof(glm::mat4);
        if (bytes > streamCapacity_) {
            // Doubles at least, so a slowly growing group doesn't reallocate each time: 10 items
            // need 640 bytes, and an 11th, with 704 needed, takes the store to 1280.
            streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
            gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr,
                           GL_STREAM_DRAW);
        }
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mergeScratch_.data());
        for (GLuint c = 0; c < 4; ++c) {
            const GLuint loc = attrib::kInstanceModel + c;
            gl_.EnableVertexAttribArray(loc);
            // A mat4 attribute takes four locations, one per column, at byte offsets 0, 16, 32 and
            // 48 of a 64-byte matrix. The divisor of 1 moves on to the next matrix per instance
            // instead of per vertex.
            gl_.VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 64,
                                    reinterpret_cast<const void*>(uintptr_t{c} * 16));
            gl_.VertexAttribDivisor(loc, 1);
            enabled[enabledCount++] = loc;
        }
        // The placement now comes from the instance matrix, so u_model is the identity; the first
        // item's matrix left here would move the whole group. A single draw does the reverse, with
        // its matrix in u_model and the constant identity as the instance matrix.
        if (p.builtins[kModel] >= 0)
            gl_.UniformMatrix4fv(p.builtins[kModel], 1, GL_FALSE, glm::value_ptr(identity));
    } else {
        if (p.builtins[kModel] >= 0)
            gl_.UniformMatrix4fv(p.builtins[kModel], 1, GL_FALSE, glm::value_ptr(item.model));
        if (item.instanceBuffer) {
            auto bit = buffers_.find(item.instanceBuffer.id);
            if (bit == buffers_.end()) return;
            gl_.BindBuffer(GL_ARRAY_BUFFER, bit->second.gl);
            const InstanceLayout& lay = item.instanceLayout;
            // The layout says where each attribute lies within one instance's record of `stride`
            // bytes. The offsets refer to the instance buffer bound just above, which GL remembers
            // per attribute.
            for (uint8_t a = 0; a < lay.attributeCount; ++a) {
                const InstanceAttribute& at = lay.attributes[a];
                gl_.EnableVertexAttribArray(at.location);
                gl_.VertexAttribPointer(at.location, at.components, GL_FLOAT, GL_FALSE,
                                        static_cast<GLsizei>(lay.stride),
                                        reinterpret_cast<const void*>(uintptr_t{at.offset}));
                gl_.VertexAttribDivisor(at.location, 1);
                enabled[enabledCount++] = at.location;
            }
        }
    }

    // The index count, first index and instance count are read from the buffer on the GPU, so the
    // submesh and `instanceCount` play no part. If a compute shader wrote the arguments, a Command
    // barrier must come before this.
    if (item.indirectArgs) {
        auto bit = buffers_.find(item.indirectArgs.id);
        if (bit != buffers_.end()) {
            gl_.BindBuffer(GL_DRAW_INDIRECT_BUFFER, bit->second.gl);
            gl_.DrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(uintptr_t{item.indirectOffset}));
            gl_.BindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
        }
    } else if (merged || item.instanceBuffer) {
        gl_.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount),
                                  GL_UNSIGNED_INT, indexOffset,
                                  static_cast<GLsizei>(instanceCount));
    } else {
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                         indexOffset);
    }

    // The enabled arrays and divisors are stored in the mesh's vertex array and would leak into
    // its next draw. GL may also leave the constant value of an attribute unspecified after a draw
    // that read it from an array, so the constants are set again.
    if (enabledCount > 0) {
        for (GLuint loc : std::span(enabled).first(enabledCount)) {
            gl_.VertexAttribDivisor(loc, 0);
            gl_.DisableVertexAttribArray(loc);
        }
        ResetConstantAttributes();
    }
}

// Copies a target, or the window when `target` is empty, into 8-bit RGBA with the top row first.
// It waits for the GPU. Afterwards the window's framebuffer is bound, so a view has to be begun
// before drawing goes on. On a GL error `out` has already been resized.
bool GlesDevice::ReadPixels(RenderTargetHandle target, Bitmap& out, std::string* error) {
    int w = backWidth_, h = backHeight_;
    GLuint fbo = 0;
    bool isFloat = false;
    if (target) {
        auto it = targets_.find(target.id);
        if (it == targets_.end()) {
            if (error) *error = "read pixels: no such render target";
            return false;
        }
        fbo = it->second.fbo;
        w = it->second.width;
        h = it->second.height;
        isFloat = GetTextureDesc(RenderTargetColor(target)).format == TextureFormat::RGBA16F;
    }
    if (w <= 0 || h <= 0) {
        if (error) *error = "read pixels: the window size is not known yet";
        return false;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    if (isFloat) {
        std::vector<float> f(static_cast<size_t>(w) * h * 4);
        // OpenGL ES doesn't let a float framebuffer be read as unsigned bytes, so the values are
        // fetched as floats and converted below.
        gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, f.data());
        for (size_t i = 0; i < f.size(); ++i) {
            // Clamped first, since a float target can hold values outside 0 to 1 that wouldn't fit
            // a byte. Adding 0.5 rounds to nearest: 0.5 gives 128, and 3.0 is cut to 1 and gives
            // 255.
            out.pixels[i] = static_cast<uint8_t>(std::clamp(f[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    } else {
        gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum err = gl_.GetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "read pixels: GL error " + std::to_string(err);
        return false;
    }
    // GL delivers the bottom row first, while the bitmap is wanted from the top down.
    out.FlipVertically();
    return true;
}

}  // namespace engine
