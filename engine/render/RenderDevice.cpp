/*
 * Keeps a record of each resource, turns submitted draws into sorted calls and passes them to a
 * backend through the Do hooks, BeginView, ExecuteDraw and EndView. A frame runs BeginFrame, then
 * Submit and Render for each view, then EndFrame; Render uses up the pending draws. With skipping
 * on, a view is recorded and held back as long as the frame matches the last one. The first
 * difference, or a resource change reported through MarkChanged, draws the held views in order,
 * and later views follow at once. If nothing differs, EndFrame draws nothing.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

// Folds sub-mesh base vertices into the indices: ES 3.1 has no base-vertex draw outside
// indirect records, so every sub-mesh is drawn with base vertex 0.
const RenderMesh& WithoutBaseVertices(const RenderMesh& mesh, RenderMesh& scratch) {
    bool any = false;
    for (const RenderSubMesh& sm : mesh.subMeshes)
        any = any || sm.baseVertex != 0;
    // The result is either the caller's mesh, uncopied, or scratch itself, so both must outlive
    // the returned reference.
    if (!any) return mesh;
    scratch = mesh;
    for (RenderSubMesh& sm : scratch.subMeshes) {
        // Only this sub-mesh's range of indices is shifted: with base vertex 100, index 3 becomes
        // 103.
        for (uint32_t k = sm.indexStart; k < sm.indexStart + sm.indexCount; ++k) {
            scratch.indices[k] =
                static_cast<uint32_t>(static_cast<int64_t>(scratch.indices[k]) + sm.baseVertex);
        }
        // The offset now sits in the indices; left in place it could be added a second time.
        sm.baseVertex = 0;
    }
    return scratch;
}

// Plain draws merged into one instanced call at most; bounds the streaming instance buffer.
constexpr uint32_t kMaxMerge = 1024;

// Finds the work group size in the shader text. "local_size_x = 8, local_size_y = 4" gives (8, 4,
// 1): an axis that is not named keeps 1, which is also GLSL's default.
glm::uvec3 ParseGroupSize(const std::string& source) {
    glm::uvec3 size{1, 1, 1};
    static const std::regex re(R"(local_size_([xyz])\s*=\s*(\d+))");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), re);
         it != std::sregex_iterator(); ++it) {
        const char axis = (*it)[1].str()[0];
        const unsigned v = static_cast<unsigned>(std::stoul((*it)[2].str()));
        // The letters are consecutive, so 'x', 'y' and 'z' give components 0, 1 and 2.
        size[axis - 'x'] = v;
    }
    return size;
}
}  // namespace

// Once the array is full, further attributes are ignored. Returns the layout itself so that calls
// can be chained.
InstanceLayout& InstanceLayout::Add(uint8_t location, uint8_t components, uint16_t offset) {
    if (attributeCount < attributes.size()) {
        attributes[attributeCount++] = InstanceAttribute{location, components, offset};
    }
    return *this;
}

InstanceLayout InstanceLayout::Matrix() {
    InstanceLayout l;
    // Four columns of 16 bytes make 64. They sit at offsets 0, 16, 32 and 48 and take four
    // consecutive locations.
    l.stride = 64;
    for (uint8_t c = 0; c < 4; ++c) {
        l.Add(static_cast<uint8_t>(attrib::kInstanceModel + c), 4, static_cast<uint16_t>(c * 16));
    }
    return l;
}

InstanceLayout InstanceLayout::MatrixAndFloat() {
    InstanceLayout l = Matrix();
    // The extra value follows the matrix at byte 64 and takes 4 bytes, hence 68.
    l.stride = 68;
    l.Add(attrib::kInstanceData, 1, 64);
    return l;
}

int BytesPerTexel(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8:
            return 1;
        case TextureFormat::RGBA8:
            return 4;
        case TextureFormat::RGBA16F:
        case TextureFormat::RGBA16UI:
            return 8;
    }
    return 4;
}

RenderDevice::RenderDevice() = default;
RenderDevice::~RenderDevice() = default;

const std::string& RenderDevice::Prelude() {
    return ShaderLibrary::Prelude();
}

ProgramHandle RenderDevice::CreateProgram(const ShaderSource& source, std::string* error) {
    if (source.vertex.empty() || source.fragment.empty()) {
        if (error) *error = "program '" + source.name + "': a shader stage has no source";
        return {};
    }
    ShaderSource full = source;
    if (source.prelude) {
        full.vertex = ShaderLibrary::Stage(true) + source.vertex;
        full.fragment = ShaderLibrary::Stage(false) + source.fragment;
    }
    MarkChanged();
    const uint32_t id = NextId();
    if (!DoCreateProgram(id, full, error)) return {};
    ProgramInfo info;
    info.name = source.name;
    // Decides whether Render may merge plain draws of this program: its vertex stage has to take
    // the model matrix per instance. The search runs over the caller's text, not the text with the
    // prelude in front.
    info.instancedModel = source.vertex.find("i_model") != std::string::npos ||
                          source.vertex.find("ModelMatrix()") != std::string::npos;
    // The prelude only declares the clock; a program moves with it when its own stages read it.
    info.readsTime = SourceReads(source.vertex, "_Time") || SourceReads(source.fragment, "_Time");
    programs_[id] = std::move(info);
    return ProgramHandle{id};
}

ProgramHandle RenderDevice::CreateComputeProgram(std::string_view name, std::string_view source,
                                                 std::string* error) {
    std::string n(name), src(source);
    // GLSL wants the version directive ahead of all other code, so it is put in front, and only
    // when the source brings none.
    if (src.find("#version") == std::string::npos) src = "#version 310 es\n" + src;
    const uint32_t id = NextId();
    glm::uvec3 groupSize = ParseGroupSize(src);
    MarkChanged();
    if (!DoCreateComputeProgram(id, n, src, &groupSize, error)) return {};
    ProgramInfo info;
    info.name = n;
    info.compute = true;
    info.groupSize = groupSize;
    programs_[id] = std::move(info);
    return ProgramHandle{id};
}

glm::uvec3 RenderDevice::ComputeGroupSize(ProgramHandle program) const {
    const ProgramInfo* p = FindProgram(program.id);
    return p ? p->groupSize : glm::uvec3(1);
}

void RenderDevice::Destroy(ProgramHandle program) {
    // An unknown or already destroyed handle leaves here, before MarkChanged, and so does not
    // force a redraw. The other Destroy overloads do the same.
    if (!programs_.count(program.id)) return;
    // Held views may still use the program, so they are drawn while it exists.
    MarkChanged();
    programs_.erase(program.id);
    DoDestroyProgram(program.id);
}

MeshHandle RenderDevice::CreateMesh(const RenderMesh& source, std::string* error) {
    std::string problem = source.Validate();
    if (!problem.empty()) {
        if (error) *error = problem;
        return {};
    }
    RenderMesh scratch;
    const RenderMesh& mesh = WithoutBaseVertices(source, scratch);
    MarkChanged();
    const uint32_t id = NextId();
    if (!DoCreateMesh(id, mesh, error)) return {};
    MeshInfo info;
    info.vertexCount = static_cast<uint32_t>(mesh.VertexCount());
    for (size_t i = 0; i < mesh.SubMeshCount(); ++i)
        info.subMeshes.push_back(mesh.GetSubMesh(i));
    meshes_[id] = std::move(info);
    return MeshHandle{id};
}

// Replaces the contents under the same handle, so draws that name the mesh need not change. A mesh
// that fails validation leaves the old contents in place.
bool RenderDevice::UpdateMesh(MeshHandle handle, const RenderMesh& source, std::string* error) {
    auto it = meshes_.find(handle.id);
    if (it == meshes_.end()) {
        if (error) *error = "mesh '" + source.name + "': no such mesh to update";
        return false;
    }
    std::string problem = source.Validate();
    if (!problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    if (skipUnchanged_) {
        // A mesh rebuilt every frame (the interface's quads) is often rebuilt the same.
        auto last = uploads_.find(handle.id);
        // Returns before MarkChanged, so an identical rebuild neither draws the held views nor
        // marks the frame as changed. The copy compared is the mesh as the caller gave it, before
        // base vertices are folded in, since the next call brings it in that form.
        if (last != uploads_.end() && SameMesh(last->second, source)) return true;
    }
    RenderMesh scratch;
    const RenderMesh& mesh = WithoutBaseVertices(source, scratch);
    MarkChanged();
    if (!DoUpdateMesh(handle.id, mesh, error)) {
        meshes_.erase(it);
        uploads_.erase(handle.id);
        return false;
    }
    if (skipUnchanged_) uploads_[handle.id] = source;
    it->second.vertexCount = static_cast<uint32_t>(mesh.VertexCount());
    it->second.subMeshes.clear();
    for (size_t i = 0; i < mesh.SubMeshCount(); ++i)
        it->second.subMeshes.push_back(mesh.GetSubMesh(i));
    return true;
}

// Rebuilds the mesh under the same id. The old one is gone even if creation then fails, which is
// why UpdateMesh drops its records on failure.
bool RenderDevice::DoUpdateMesh(uint32_t id, const RenderMesh& mesh, std::string* error) {
    DoDestroyMesh(id);
    return DoCreateMesh(id, mesh, error);
}

void RenderDevice::Destroy(MeshHandle mesh) {
    if (!meshes_.count(mesh.id)) return;
    MarkChanged();
    meshes_.erase(mesh.id);
    uploads_.erase(mesh.id);
    DoDestroyMesh(mesh.id);
}

uint32_t RenderDevice::MeshVertexCount(MeshHandle mesh) const {
    const MeshInfo* m = FindMesh(mesh.id);
    return m ? m->vertexCount : 0;
}

RenderSubMesh RenderDevice::MeshSubMesh(MeshHandle mesh, uint32_t subMesh) const {
    const MeshInfo* m = FindMesh(mesh.id);
    if (!m || subMesh >= m->subMeshes.size()) return {};
    return m->subMeshes[subMesh];
}

TextureHandle RenderDevice::CreateTexture(const TextureDesc& desc, const void* pixels) {
    if (desc.width <= 0 || desc.height <= 0) return {};
    MarkChanged();
    const uint32_t id = NextId();
    if (!DoCreateTexture(id, desc, pixels)) return {};
    textures_[id] = desc;
    return TextureHandle{id};
}

bool RenderDevice::UpdateTexture(TextureHandle texture, int x, int y, int w, int h,
                                 const void* pixels) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end() || !pixels) return false;
    const TextureDesc& d = it->second;
    // A region that is partly outside is refused, not clipped: in a texture 64 wide, x = 60 with w
    // = 4 fits and w = 5 does not.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > d.width || y + h > d.height) return false;
    MarkChanged();
    return DoUpdateTexture(texture.id, d, x, y, w, h, pixels);
}

TextureHandle RenderDevice::LoadTexture(const std::string& path, std::string* error,
                                        TextureFilter filter) {
    Bitmap img = Bitmap::Load(path, error);
    if (img.Empty()) return {};
    TextureDesc desc;
    desc.width = img.width;
    desc.height = img.height;
    desc.format = TextureFormat::RGBA8;
    desc.filter = filter;
    // Images are stored top row first; textures sample with v = 0 at the bottom.
    img.FlipVertically();
    TextureHandle t = CreateTexture(desc, img.pixels.data());
    if (!t && error) *error = "image '" + path + "': the device refused the texture";
    return t;
}

TextureDesc RenderDevice::GetTextureDesc(TextureHandle texture) const {
    auto it = textures_.find(texture.id);
    return it == textures_.end() ? TextureDesc{} : it->second;
}

void RenderDevice::Destroy(TextureHandle texture) {
    if (!textures_.count(texture.id)) return;
    MarkChanged();
    textures_.erase(texture.id);
    DoDestroyTexture(texture.id);
}

RenderTargetHandle RenderDevice::CreateRenderTarget(int width, int height, TextureFormat format,
                                                    bool depth) {
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.storage = format == TextureFormat::RGBA16F;
    TextureHandle color = CreateTexture(desc, nullptr);
    if (!color) return {};
    const uint32_t id = NextId();
    if (!DoCreateRenderTarget(id, color.id, width, height, depth)) {
        // The colour texture is an ordinary texture owned by the target. It is released here if
        // the target cannot be made, and otherwise when the target is destroyed.
        Destroy(color);
        return {};
    }
    targets_[id] = color.id;
    return RenderTargetHandle{id};
}

TextureHandle RenderDevice::RenderTargetColor(RenderTargetHandle target) const {
    auto it = targets_.find(target.id);
    return it == targets_.end() ? TextureHandle{} : TextureHandle{it->second};
}

void RenderDevice::Destroy(RenderTargetHandle target) {
    auto it = targets_.find(target.id);
    if (it == targets_.end()) return;
    // Read before the erase below, which invalidates the iterator.
    const uint32_t color = it->second;
    MarkChanged();
    targets_.erase(it);
    DoDestroyRenderTarget(target.id);
    Destroy(TextureHandle{color});
}

BufferHandle RenderDevice::CreateBuffer(BufferKind kind, size_t bytes, const void* data,
                                        BufferUsage usage) {
    MarkChanged();
    const uint32_t id = NextId();
    if (!DoCreateBuffer(id, kind, bytes, data, usage)) return {};
    BufferInfo info;
    info.kind = kind;
    info.size = bytes;
    // Indirect records are mirrored on every backend, because Render reads their instance and
    // index counts on the CPU. Other kinds are mirrored only if the backend asks for it.
    if (ShadowAllBuffers() || kind == BufferKind::IndirectArgs) {
        info.shadow.assign(bytes, 0);
        if (data && bytes) std::memcpy(info.shadow.data(), data, bytes);
    }
    buffers_[id] = std::move(info);
    return BufferHandle{id};
}

bool RenderDevice::UpdateBuffer(BufferHandle buffer, size_t offset, size_t bytes,
                                const void* data) {
    auto it = buffers_.find(buffer.id);
    if (it == buffers_.end() || !data || offset + bytes > it->second.size) return false;
    MarkChanged();
    if (!DoUpdateBuffer(buffer.id, offset, bytes, data)) return false;
    // An empty shadow means this buffer is not mirrored. The copy is made only after the backend
    // has accepted the update, so a refused one leaves the shadow as it was.
    if (!it->second.shadow.empty() && bytes) {
        std::memcpy(it->second.shadow.data() + offset, data, bytes);
    }
    return true;
}

bool RenderDevice::ReadBuffer(BufferHandle buffer, size_t offset, size_t bytes, void* out) {
    auto it = buffers_.find(buffer.id);
    if (it == buffers_.end() || !out || offset + bytes > it->second.size) return false;
    if (bytes == 0) return true;
    return DoReadBuffer(buffer.id, offset, bytes, out);
}

size_t RenderDevice::BufferSize(BufferHandle buffer) const {
    const BufferInfo* b = FindBuffer(buffer.id);
    return b ? b->size : 0;
}

void RenderDevice::Destroy(BufferHandle buffer) {
    if (!buffers_.count(buffer.id)) return;
    MarkChanged();
    buffers_.erase(buffer.id);
    DoDestroyBuffer(buffer.id);
}

void RenderDevice::Dispatch(const ComputeDispatch& dispatch) {
    const ProgramInfo* p = FindProgram(dispatch.program.id);
    if (!p || !p->compute) {
        Log::Error("compute dispatch: no such compute program");
        return;
    }
    // No groups on one axis means no work at all, so the dispatch is neither counted nor treated
    // as a change.
    if (dispatch.groups.x == 0 || dispatch.groups.y == 0 || dispatch.groups.z == 0) return;
    ++stats_.dispatches;
    // A compute program can write resources that held views read, so those views are drawn before
    // it runs.
    MarkChanged();
    DoDispatch(dispatch);
}

// Resets the counters and lists of the frame but leaves changed_ alone. EndFrame clears that flag,
// so a resource changed between two frames still gets the next one drawn.
void RenderDevice::BeginFrame() {
    stats_ = FrameStats{};
    draws_.clear();
    pending_.clear();
    frameJoints_.clear();
    sequence_ = 0;
    viewCount_ = 0;
    heldFrom_ = 0;
}

void RenderDevice::Submit(const DrawItem& item, std::span<const glm::mat4> joints) {
    // Render and the sort follow the material pointer without a check and rely on this line.
    if (!item.material || !item.mesh) return;
    DrawItem copy = item;
    copy.sequence = sequence_++;
    copy.jointCount = 0;
    if (!joints.empty()) {
        const size_t n = std::min<size_t>(joints.size(), kMaxJoints);
        // The matrices of all draws of a view share one list, and the offset counts from its
        // start: if 40 are already there, this draw's offset is 40. Matrices beyond kMaxJoints are
        // cut off.
        copy.jointOffset = static_cast<uint32_t>(frameJoints_.size());
        copy.jointCount = static_cast<uint32_t>(n);
        frameJoints_.insert(frameJoints_.end(), joints.begin(), joints.begin() + n);
    }
    pending_.push_back(copy);
}

// Within a merged call only the model matrix may differ from draw to draw. A draw with its own
// instance buffer, indirect record, joints or property block therefore needs a call to itself.
bool RenderDevice::CanMerge(const DrawItem& a, const DrawItem& b) {
    auto plain = [](const DrawItem& d) {
        return !d.instanceBuffer && !d.indirectArgs && d.jointCount == 0 && d.properties == nullptr;
    };
    return plain(a) && plain(b) && a.mesh == b.mesh && a.subMesh == b.subMesh &&
           a.material == b.material;
}

uint32_t RenderDevice::InstanceCountOf(const DrawItem& item) const {
    if (item.indirectArgs) return IndirectInstanceCount(item);
    if (item.instanceBuffer) return item.instanceCount;
    return 1;
}

// Takes the index count from the indirect record or the sub-mesh: 36 indices drawn 10 times give
// 36 / 3 * 10 = 120. A missing buffer, or a record that runs past its shadow, counts as 0.
uint64_t RenderDevice::TrianglesOf(const DrawItem& item, uint32_t instances) const {
    uint64_t indexCount = 0;
    if (item.indirectArgs) {
        const BufferInfo* b = FindBuffer(item.indirectArgs.id);
        if (b && item.indirectOffset + sizeof(IndirectArgs) <= b->shadow.size()) {
            IndirectArgs args;
            // Copied out rather than cast, since the shadow is plain bytes and the offset need not
            // be aligned for the struct.
            std::memcpy(&args, b->shadow.data() + item.indirectOffset, sizeof(args));
            indexCount = args.indexCount;
        }
    } else {
        indexCount = MeshSubMesh(item.mesh, item.subMesh).indexCount;
    }
    return indexCount / 3 * instances;
}

namespace {

struct Projections {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 overlay{1.0f};
};

Projections ProjectionsOf(const RenderView& view) {
    // At least one pixel each way, so a view of size 0 gets an aspect of 1 instead of a division
    // by zero.
    const glm::vec2 size = glm::vec2(std::max(view.size.x, 1), std::max(view.size.y, 1));
    Projections p;
    p.view = view.camera.View();
    p.projection = view.camera.Projection(size.x / size.y);
    // Bottom and top are swapped so that overlay y runs downwards: point (0, 0) falls in the top
    // left corner.
    p.overlay = glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f);
    return p;
}

}  // namespace

// Sorts the pending draws, groups neighbours into calls and counts them, then either executes the
// view or records it for comparison. The pending draws and joints are emptied at the end, so the
// next view needs its own submissions.
void RenderDevice::Render(const RenderView& view) {
    const glm::vec3 cameraPosition = view.camera.position;
    ++stats_.views;

    for (DrawItem& d : pending_) {
        // Column 3 of the model matrix is its translation, so this measures to the object's
        // origin, not to its nearest surface.
        d.viewDistance = glm::length(glm::vec3(d.model[3]) - cameraPosition);
        // A NaN is unequal to every distance yet greater than none. It would seem tied with draws
        // that are not tied with each other, which breaks the ordering std::sort requires.
        if (std::isnan(d.viewDistance)) d.viewDistance = 0.0f;  // keeps the order strict
    }
    auto passOf = [](const DrawItem& d) { return static_cast<int>(d.material->pass); };
    // Every case ends on the submission sequence, unique in a frame, so the order is total and
    // a plain sort gives what a stable one would, without the buffer a stable sort allocates
    // each frame.
    std::sort(pending_.begin(), pending_.end(), [&](const DrawItem& a, const DrawItem& b) {
        if (passOf(a) != passOf(b)) return passOf(a) < passOf(b);
        const Material& ma = *a.material;
        const Material& mb = *b.material;
        if (ma.renderQueue != mb.renderQueue) return ma.renderQueue < mb.renderQueue;
        switch (ma.pass) {
            case RenderPass::Opaque:
                // Grouping by program, material, mesh and sub-mesh saves state changes and puts
                // mergeable draws side by side, where the scan below, which looks only at
                // neighbours, can find them.
                if (ma.program != mb.program) return ma.program.id < mb.program.id;
                if (ma.Id() != mb.Id()) return ma.Id() < mb.Id();
                if (a.mesh != b.mesh) return a.mesh.id < b.mesh.id;
                if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
                return a.sequence < b.sequence;
            case RenderPass::Transparent: {
                // Blended draws go back to front. Additive ones come after them, grouped by
                // material and mesh like opaque draws: a sum does not depend on its order, and
                // grouped they merge, so many fires and flashes of one kind stay one call.
                const bool addA = ma.state.blend == BlendMode::Additive;
                const bool addB = mb.state.blend == BlendMode::Additive;
                // True when only b is additive, which puts the ordinary blend a in front.
                if (addA != addB) return addB;
                if (addA) {
                    if (ma.program != mb.program) return ma.program.id < mb.program.id;
                    if (ma.Id() != mb.Id()) return ma.Id() < mb.Id();
                    if (a.mesh != b.mesh) return a.mesh.id < b.mesh.id;
                    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
                    return a.sequence < b.sequence;
                }
                // The farther draw goes first: distance 20 before distance 5.
                if (a.viewDistance != b.viewDistance) return a.viewDistance > b.viewDistance;
                return a.sequence < b.sequence;
            }
            case RenderPass::Overlay:
                // Overlay draws keep the order of submission, so a later one lands on top.
                return a.sequence < b.sequence;
        }
        return false;
    });

    // Which sorted draws go together into one call, and the counters, whether the view is
    // drawn now, later or not at all.
    calls_.clear();
    uint32_t lastProgram = 0, lastMaterial = 0;
    for (size_t i = 0; i < pending_.size();) {
        const DrawItem& first = pending_[i];
        const ProgramInfo* program = FindProgram(first.material->program.id);
        if (!program || program->compute || !FindMesh(first.mesh.id)) {
            ++i;  // a material without a usable program or a destroyed mesh draws nothing
            continue;
        }
        size_t n = 1;
        if (program->instancedModel) {
            // Takes in following draws while they match, up to the limit: 2500 equal draws become
            // calls of 1024, 1024 and 452.
            while (i + n < pending_.size() && n < kMaxMerge && CanMerge(first, pending_[i + n]))
                ++n;
        }
        // In a merged call each draw supplies one instance; a draw on its own brings its own
        // count.
        const uint32_t instances = n > 1 ? static_cast<uint32_t>(n) : InstanceCountOf(first);
        // An indirect draw stays even with a count of 0. Its count comes from the shadow, which
        // Dispatch does not update, so a number written by a compute program would not show here.
        if (instances == 0 && !first.indirectArgs) {
            i += n;
            continue;
        }
        if (first.material->program.id != lastProgram) ++stats_.programChanges;
        if (first.material->Id() != lastMaterial) ++stats_.materialChanges;
        lastProgram = first.material->program.id;
        lastMaterial = first.material->Id();

        // A call holds positions in the sorted list, not pointers, so it fits the recorded copy of
        // the draws as well as pending_.
        calls_.push_back(
            RecordedCall{static_cast<uint32_t>(i), static_cast<uint32_t>(n), instances});

        DrawRecord rec;
        rec.mesh = first.mesh;
        rec.subMesh = first.subMesh;
        rec.materialId = first.material->Id();
        rec.program = first.material->program;
        rec.pass = first.material->pass;
        rec.instances = instances;
        rec.triangles = TrianglesOf(first, instances);
        rec.indirect = static_cast<bool>(first.indirectArgs);
        rec.merged = static_cast<uint32_t>(n);
        ++stats_.drawCalls;
        stats_.triangles += rec.triangles;
        stats_.instances += instances;
        if (rec.indirect) ++stats_.indirectDraws;
        if (n > 1) stats_.mergedDraws += static_cast<uint32_t>(n);
        draws_.push_back(rec);
        i += n;
    }

    if (!skipUnchanged_) {
        Execute(view, pending_, calls_, frameJoints_);
    } else {
        // The counterpart is the view at the same position in the last frame. The count is tested
        // first because lastViews_ can be longer than that frame was: its records are kept for
        // reuse and not trimmed.
        const RecordedView& recorded = RecordView(view);
        if (viewCount_ >= lastViewCount_ || !SameView(recorded, lastViews_[viewCount_])) {
            changed_ = true;
        }
        // Has to come before DrawHeldViews, which stops short of viewCount_ and would otherwise
        // leave this view out.
        ++viewCount_;
        if (changed_) DrawHeldViews();
    }
    // A held view has its own copies of both lists, so they can be emptied even though it is not
    // drawn yet.
    pending_.clear();
    frameJoints_.clear();
}

void RenderDevice::Execute(const RenderView& view, std::span<const DrawItem> items,
                           std::span<const RecordedCall> calls, std::span<const glm::mat4> joints) {
    const Projections p = ProjectionsOf(view);
    ViewContext ctx;
    ctx.size = view.size;
    ctx.view = p.view;
    ctx.projection = p.projection;
    ctx.viewProjection = p.projection * p.view;
    ctx.overlayProjection = p.overlay;
    ctx.cameraPosition = view.camera.position;
    // JointMatrices reads this span while the backend draws. Joint offsets count from the start of
    // this view's list, so each view must bring its own, and the span is dropped afterwards
    // because that list is soon reused.
    executingJoints_ = joints;
    BeginView(view, ctx);
    for (const RecordedCall& call : calls) {
        ExecuteDraw(items.subspan(call.first, call.count), ctx, call.instances);
    }
    EndView();
    executingJoints_ = {};
}

const RecordedView& RenderDevice::RecordView(const RenderView& view) {
    // Records are refilled in place from frame to frame, which keeps the capacity of their
    // vectors. Growing the list can move them, so the returned reference holds only until the next
    // call.
    if (views_.size() <= viewCount_) views_.resize(viewCount_ + 1);
    RecordedView& r = views_[viewCount_];
    r.view = view;
    r.items.assign(pending_.begin(), pending_.end());
    r.stamps.clear();
    bool readsTime = false;
    for (const DrawItem& d : pending_) {
        // Taken now because the items merely point to their materials: a later edit would
        // otherwise show through the old record as well and go unnoticed.
        r.stamps.push_back(StampOf(d));
        const ProgramInfo* program = FindProgram(d.material->program.id);
        readsTime = readsTime || (program && program->readsTime);
    }
    r.joints.assign(frameJoints_.begin(), frameJoints_.end());
    r.calls.assign(calls_.begin(), calls_.end());
    // One program that reads the clock is enough to hash it for the whole view. Otherwise it is
    // skipped, since a running clock would make each frame differ from the last.
    r.sceneValues = HashValues(globals_, readsTime ? std::string_view() : "_Time",
                               HashLightAndFog(light_, fog_));
    return r;
}

// heldFrom_ is the first view of this frame not drawn yet, and the loop moves it up to viewCount_,
// so no view is drawn twice. If views 0 and 1 matched and view 2 differs, all three are drawn here
// in order, and view 3 then goes alone.
void RenderDevice::DrawHeldViews() {
    for (; heldFrom_ < viewCount_; ++heldFrom_) {
        const RecordedView& r = views_[heldFrom_];
        Execute(r.view, r.items, r.calls, r.joints);
    }
}

// Has to be called before the backend alters a resource, so that held views are drawn with the
// contents they were rendered with. For the rest of the frame Render then draws each view as it
// comes. Between frames nothing is held, and only the flag matters.
void RenderDevice::MarkChanged() {
    changed_ = true;
    DrawHeldViews();
}

void RenderDevice::SetSkipUnchangedFrames(bool on) {
    if (on == skipUnchanged_) return;
    // Held views must go out before the switch: with skipping off, EndFrame returns without
    // drawing them.
    DrawHeldViews();
    skipUnchanged_ = on;
    changed_ = true;
    // Leaves no earlier view to match, so the next frame is drawn in full.
    lastViewCount_ = 0;
    // Copies are refreshed only while skipping is on. Kept across a spell without it, they could
    // match a mesh that has since been replaced.
    uploads_.clear();
}

void RenderDevice::EndFrame() {
    if (!pending_.empty()) {
        Log::Warning("renderer: " + std::to_string(pending_.size()) +
                     " draws were submitted after the last view and are dropped");
        pending_.clear();
    }
    lastStats_ = stats_;
    lastDraws_ = draws_;
    if (!skipUnchanged_) {
        lastFrameDrawn_ = true;
        return;
    }
    // Every view matched the last frame's, and there were as many: the window shows this frame.
    if (viewCount_ != lastViewCount_) changed_ = true;
    // Also covers a frame with fewer views than the last: with three then and two now, both may
    // have matched and still be held, and they are drawn here.
    if (changed_) DrawHeldViews();
    lastFrameDrawn_ = changed_;
    // This frame's records become the ones the next frame is compared with, and the older ones are
    // handed back for reuse without a copy.
    std::swap(views_, lastViews_);
    lastViewCount_ = viewCount_;
    viewCount_ = 0;
    heldFrom_ = 0;
    changed_ = false;
}

bool RenderDevice::SaveScreenshot(const std::string& path, std::string* error) {
    Bitmap img;
    if (!ReadPixels(RenderTargetHandle{}, img, error)) return false;
    return img.SavePng(path, error);
}

// Gives matrices only while Execute runs. At other times the list is empty, so a skinned draw gets
// an empty span, just like a draw without joints.
std::span<const glm::mat4> RenderDevice::JointMatrices(const DrawItem& item) const {
    if (item.jointCount == 0 || item.jointOffset + item.jointCount > executingJoints_.size()) {
        return {};
    }
    return executingJoints_.subspan(item.jointOffset, item.jointCount);
}

// The pointer leads to the map's own entry and must not be kept past the destruction of that id.
// FindBuffer and FindMesh work alike.
const RenderDevice::ProgramInfo* RenderDevice::FindProgram(uint32_t id) const {
    auto it = programs_.find(id);
    return it == programs_.end() ? nullptr : &it->second;
}

const RenderDevice::BufferInfo* RenderDevice::FindBuffer(uint32_t id) const {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : &it->second;
}

const RenderDevice::MeshInfo* RenderDevice::FindMesh(uint32_t id) const {
    auto it = meshes_.find(id);
    return it == meshes_.end() ? nullptr : &it->second;
}

// Reads the count from the shadow copy; a missing buffer or a record reaching past its end gives
// 0.
uint32_t RenderDevice::IndirectInstanceCount(const DrawItem& item) const {
    const BufferInfo* b = FindBuffer(item.indirectArgs.id);
    if (!b || item.indirectOffset + sizeof(IndirectArgs) > b->shadow.size()) return 0;
    IndirectArgs args;
    std::memcpy(&args, b->shadow.data() + item.indirectOffset, sizeof(args));
    return args.instanceCount;
}

}  // namespace engine
