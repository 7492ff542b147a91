/*
 * Turns clips of skinned models into vertex-animation textures and keeps them in one shared map,
 * keyed by object and clip name. FromModel and StackedFromModel first look for a finished bake;
 * failing that, they sample the model into records and pass them to Bake, the one place that
 * creates or replaces an entry. Find, Texture and CpuCopy only read the map. The pointers handed
 * out point into its entries, so they end with Clear, which must run while the devices that own
 * the textures still exist.
 */
#include "game/presentation/BakedAnimationLibrary.h"

#include "engine/animation/GltfImport.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/VertexBakeCpu.h"

namespace game {

namespace {

std::string Key(std::string_view object, std::string_view clip) {
    return std::string(object) + "." + std::string(clip);
}

// A null device and the headless one both count as having no GPU, which makes Bake fill the CPU
// copies.
bool HasGpu(const engine::RenderDevice* device) {
    return device && std::string_view(device->BackendName()) != "headless";
}

// Handles that were never filled are skipped, so a bake holding only some of its textures can be
// passed too.
void DestroyTextures(engine::RenderDevice& device, const BakedAnimation& bake) {
    for (engine::TextureHandle t : {bake.position, bake.normal, bake.pose}) {
        if (t) device.Destroy(t);
    }
}

}  // namespace

BakedAnimationLibrary& BakedAnimationLibrary::Get() {
    static BakedAnimationLibrary library;
    return library;
}

const BakedAnimation* BakedAnimationLibrary::Bake(engine::RenderDevice* device,
                                                  engine::ProgramHandle program,
                                                  std::string_view object, std::string_view clip,
                                                  std::span<const engine::VertInfo> records,
                                                  uint32_t vertexCount, uint32_t frames,
                                                  float length, std::string* error) {
    // Records must fill the grid exactly: 100 vertices over 16 frames need 1600. The product is
    // taken in size_t so that large counts don't wrap at 32 bits. Empty grids are refused even
    // when the record count is also zero.
    if (vertexCount == 0 || frames == 0 ||
        records.size() != static_cast<size_t>(vertexCount) * frames) {
        if (error) {
            *error = "bake of " + Key(object, clip) + ": " + std::to_string(records.size()) +
                     " records for " + std::to_string(vertexCount) + " vertices x " +
                     std::to_string(frames) + " frames";
        }
        return nullptr;
    }
    Entry entry;
    entry.device = device;
    entry.bake.object = std::string(object);
    entry.bake.clip = std::string(clip);
    entry.bake.vertexCount = vertexCount;
    entry.bake.frames = frames;
    entry.bake.length = length;
    // A single clip is one section covering every row from 0. StackedFromModel overwrites this
    // list with its own after the call.
    entry.bake.sections = {{std::string(clip), 0, frames, length}};
    if (device) {
        engine::BakedClip baked =
            engine::BakeVertexAnimation(*device, program, records, vertexCount, frames, error);
        // Leaving here, before the map is touched, keeps an earlier bake of the same names intact
        // when the new one fails.
        if (!baked.position) return nullptr;
        entry.bake.position = baked.position;
        entry.bake.normal = baked.normal;
        entry.bake.pose = baked.pose;
    }
    // The headless device passes through both branches: it gets texture handles above and CPU
    // copies here. With no device at all the copies are the only result. A real GPU gets them only
    // after SetKeepCpuCopies(true).
    if (!HasGpu(device) || keepCpuCopies_) {
        CpuBake cpu = BakeOnCpu(records, vertexCount, frames);
        entry.bake.cpuPosition = std::move(cpu.position);
        entry.bake.cpuNormal = std::move(cpu.normal);
        entry.bake.cpuPose = std::move(cpu.pose);
    }
    const std::string key = Key(object, clip);
    auto it = bakes_.find(key);
    if (it != bakes_.end()) {
        // The old textures go back to the device that made them, which the old entry remembers,
        // since the new bake may come from another device or none. They must be destroyed before
        // the assignment overwrites their handles.
        if (it->second.device) DestroyTextures(*it->second.device, it->second.bake);
        it->second = std::move(entry);
    } else {
        it = bakes_.emplace(key, std::move(entry)).first;
    }
    // Map nodes don't move, so this pointer stays valid while other bakes are added. Replacing the
    // same key writes into the same node, so holders of an older pointer then see the new bake.
    return &it->second.bake;
}

const BakedAnimation* BakedAnimationLibrary::FromModel(std::string_view object,
                                                       const engine::GltfModel& model,
                                                       int meshIndex, std::string_view clip,
                                                       std::string* error) {
    if (const BakedAnimation* found = Find(object, clip)) return found;
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= model.meshes.size()) {
        if (error) {
            *error = "bake of " + Key(object, clip) + ": the model has no mesh " +
                     std::to_string(meshIndex);
        }
        return nullptr;
    }
    const engine::SkinnedClip* skinned = model.FindClip(clip);
    if (!skinned) {
        if (error) *error = "bake of " + Key(object, clip) + ": the model has no such clip";
        return nullptr;
    }
    // The frame count follows from the clip's duration alone, and the same number must go to the
    // sampler and to Bake, or the record count check there fails.
    const uint32_t frames = engine::BakeFrameCount(skinned->duration);
    const auto vertexCount =
        static_cast<uint32_t>(model.meshes[static_cast<size_t>(meshIndex)].VertexCount());
    std::vector<engine::VertInfo> records = SampleClipRecords(model, meshIndex, skinned, frames);
    engine::RenderContext* context = engine::RenderContext::Current();
    // Without a render context the device stays null and no program is fetched; Bake then makes
    // the CPU copies only.
    engine::RenderDevice* device = context ? &context->Device() : nullptr;
    engine::ProgramHandle program;
    if (device) {
        program = CrowdPrograms::Get(CrowdProgram::Bake, error);
        if (!program) return nullptr;
    }
    return Bake(device, program, object, clip, records, vertexCount, frames, skinned->duration,
                error);
}

const BakedAnimation* BakedAnimationLibrary::StackedFromModel(std::string_view object,
                                                              const engine::GltfModel& model,
                                                              int meshIndex,
                                                              const std::vector<std::string>& clips,
                                                              std::string* error) {
    // The joined name is also the lookup key, so the order of the clips matters: "Run+Attack" and
    // "Attack+Run" are two separate bakes.
    std::string name;
    for (const std::string& c : clips)
        name += (name.empty() ? "" : "+") + c;
    if (const BakedAnimation* found = Find(object, name)) return found;
    if (clips.empty() || meshIndex < 0 || static_cast<size_t>(meshIndex) >= model.meshes.size()) {
        if (error) *error = "bake of " + Key(object, name) + ": no clips or no such mesh";
        return nullptr;
    }
    const auto vertexCount =
        static_cast<uint32_t>(model.meshes[static_cast<size_t>(meshIndex)].VertexCount());
    std::vector<engine::VertInfo> records;
    std::vector<BakedSection> sections;
    // Counts the rows filled so far, which is also the first row of the next clip. Clips of 16, 32
    // and 24 frames start at rows 0, 16 and 48 and make a bake of 72 rows.
    uint32_t rows = 0;
    for (const std::string& c : clips) {
        const engine::SkinnedClip* skinned = model.FindClip(c);
        if (!skinned) {
            if (error)
                *error = "bake of " + Key(object, name) + ": the model has no clip \"" + c + "\"";
            // One missing clip gives up the whole stack; nothing has been stored yet, so there is
            // nothing to undo.
            return nullptr;
        }
        const uint32_t frames = engine::BakeFrameCount(skinned->duration);
        std::vector<engine::VertInfo> part = SampleClipRecords(model, meshIndex, skinned, frames);
        // Appending whole clips keeps the records in frame order, because every clip is sampled
        // from the same mesh and so has the same number of vertices per row.
        records.insert(records.end(), part.begin(), part.end());
        sections.push_back({c, rows, frames, skinned->duration});
        rows += frames;
    }
    engine::RenderContext* context = engine::RenderContext::Current();
    engine::RenderDevice* device = context ? &context->Device() : nullptr;
    engine::ProgramHandle program;
    if (device) {
        program = CrowdPrograms::Get(CrowdProgram::Bake, error);
        if (!program) return nullptr;
    }
    // The clip list was checked for being empty above, so sections[0] exists. Its length becomes
    // the length of the whole bake; the other clips' lengths are found only in their sections.
    const BakedAnimation* bake =
        Bake(device, program, object, name, records, vertexCount, rows, sections[0].length, error);
    if (!bake) return nullptr;
    // Bake has just stored this key, so the lookup can't miss. It returned a const pointer, hence
    // the second lookup to reach the entry for writing; `bake` points at the same entry and sees
    // the new sections.
    bakes_.find(Key(object, name))->second.bake.sections = std::move(sections);
    return bake;
}

const BakedAnimation* BakedAnimationLibrary::Find(std::string_view object,
                                                  std::string_view clip) const {
    auto it = bakes_.find(Key(object, clip));
    return it == bakes_.end() ? nullptr : &it->second.bake;
}

// Compares the name with those built for each bake in turn. Only position and normal textures are
// found this way; the pose texture is reached through the bake itself.
engine::TextureHandle BakedAnimationLibrary::Texture(std::string_view textureName) const {
    for (const auto& [key, entry] : bakes_) {
        const BakedAnimation& b = entry.bake;
        if (engine::BakedPositionName(b.object, b.clip) == textureName) return b.position;
        if (engine::BakedNormalName(b.object, b.clip) == textureName) return b.normal;
    }
    return {};
}

const HalfTexture* BakedAnimationLibrary::CpuCopy(engine::TextureHandle texture) const {
    // Bakes made without a device have empty handles, and an empty argument would match them all.
    // Their copies are read from the BakedAnimation instead.
    if (!texture) return nullptr;
    for (const auto& [key, entry] : bakes_) {
        const BakedAnimation& b = entry.bake;
        if (b.position == texture && !b.cpuPosition.Empty()) return &b.cpuPosition;
        if (b.normal == texture && !b.cpuNormal.Empty()) return &b.cpuNormal;
        if (b.pose == texture && !b.cpuPose.Empty()) return &b.cpuPose;
    }
    return nullptr;
}

void BakedAnimationLibrary::Clear() {
    for (auto& [key, entry] : bakes_) {
        if (entry.device) DestroyTextures(*entry.device, entry.bake);
    }
    bakes_.clear();
}

}  // namespace game
