#pragma once
// Baked vertex-animation clips kept in memory under their texture names,
// "{object}.{clip}.posTex" and "{object}.{clip}.normTex", for every renderer and crowd that
// plays them, with the pose texture the crowd programs read (position and normal in one texel,
// engine/render/VertexAnimation.h). A clip is baked once: its records are uploaded, one compute
// dispatch writes the three textures, and nothing is read back. On the headless device (no GPU) the
// CPU bake fills a copy of each texture instead, which exports and tests read.
//
// The library holds device textures of the current render context; ClearPresentationCaches()
// (PresentationCaches.h) drops them before that context goes away.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/VertexAnimation.h"
#include "game/presentation/HalfTexture.h"

namespace engine {
struct GltfModel;
}

namespace game {

// Where a clip lies in a bake: several clips of one model may share one set of textures, stacked
// row after row (the creature renderer's run, attack and death), so a figure samples one texture
// whichever clip it plays.
struct BakedSection {
    std::string clip;
    uint32_t firstRow = 0;
    uint32_t frames = 0;
    float length = 0.0f;
};

struct BakedAnimation {
    std::string object;
    std::string clip;                // the clip's name; stacked clips are named "Run+Attack+Die"
    engine::TextureHandle position;  // none without a device
    engine::TextureHandle normal;
    engine::TextureHandle pose;  // what the crowd programs sample ("_PoseTex")
    uint32_t vertexCount = 0;
    uint32_t frames = 0;  // rows of the textures
    float length = 0.0f;  // seconds of one pass of the clip (the first clip when stacked)
    std::vector<BakedSection> sections;  // one per clip, in rows order
    // CPU copies, filled by the CPU bake (headless device, no device, or on request).
    HalfTexture cpuPosition;
    HalfTexture cpuNormal;
    HalfTexture cpuPose;  // the pose texture's bits (not half floats in the normal channel)
};

class BakedAnimationLibrary {
public:
    static BakedAnimationLibrary& Get();

    // Bakes frame-major records (frames x vertexCount of them) under the clip's names, replacing
    // a bake of the same names. `device` may be null (CPU copy only); `program` is the bake
    // compute program ("CSMain"). Null with an error when the records do not fit.
    const BakedAnimation* Bake(engine::RenderDevice* device, engine::ProgramHandle program,
                               std::string_view object, std::string_view clip,
                               std::span<const engine::VertInfo> records, uint32_t vertexCount,
                               uint32_t frames, float length, std::string* error);

    // The bake of a clip of a skinned model (mesh `meshIndex`), made now when it is not there
    // yet, with the library's default bake program. Null with an error when the model has no
    // such mesh or clip.
    const BakedAnimation* FromModel(std::string_view object, const engine::GltfModel& model,
                                    int meshIndex, std::string_view clip, std::string* error);
    // Several clips stacked in one pair of textures, each with its own frame count by the same
    // rule, named after them joined by '+'. The bake is one upload and one dispatch.
    const BakedAnimation* StackedFromModel(std::string_view object, const engine::GltfModel& model,
                                           int meshIndex, const std::vector<std::string>& clips,
                                           std::string* error);

    const BakedAnimation* Find(std::string_view object, std::string_view clip) const;
    // A texture by its name ("M_Zombie_01.Run.posTex"); none when no bake has it.
    engine::TextureHandle Texture(std::string_view textureName) const;
    // The CPU copy of a baked texture, when one was kept.
    const HalfTexture* CpuCopy(engine::TextureHandle texture) const;

    // Keep CPU copies of GPU bakes as well (tests comparing both).
    void SetKeepCpuCopies(bool keep) { keepCpuCopies_ = keep; }
    size_t Size() const { return bakes_.size(); }
    // Destroys every texture on its device and forgets the bakes.
    void Clear();

private:
    struct Entry {
        engine::RenderDevice* device = nullptr;
        BakedAnimation bake;
    };
    std::map<std::string, Entry, std::less<>> bakes_;  // by "{object}.{clip}"
    bool keepCpuCopies_ = false;
};

}  // namespace game
