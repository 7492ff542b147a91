/*
 * Samples each chosen clip of a skinned mesh into vertex records and has the shared library turn
 * them into a position and a normal texture. Start launches the Bake routine, which checks the
 * renderer, mesh, clip order and compute program before it handles the clips one at a time.
 * Finished bakes collect in baked_ and can be written to disk through Save, which gets its texels
 * from Convert. A fault in the setup ends the routine, while a fault in one clip only skips that
 * clip.
 */
#include "game/presentation/AnimatorTextureBaker.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/GltfImport.h"
#include "engine/core/Binder.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/TextureExport.h"
#include "game/presentation/TextureReadback.h"
#include "game/presentation/VertexBakeCpu.h"

namespace game {

namespace {

// Names become file names: plain ones only.
bool SafeFileName(const std::string& name) {
    // The names are built from object and clip names, so they may hold path separators. Those are
    // refused, as are "." and "..", to keep the file inside its folder.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

void AnimatorTextureBaker::Bind(engine::Binder& b) {
    b.Field("infoTexGen", infoTexGen);
    b.Field("controller", controller);
    b.Field("clips", clips);
    b.Field("savePng", savePng);
    b.Field("saveExr", saveExr);
}

void AnimatorTextureBaker::Start() {
    StartRoutine(Bake());
}

// With a controller, clips follow the order of its states and each is listed once: states playing
// A, B, A give A, B. The linear search keeps that first-seen order, which a set would lose. The
// result may be empty, which Bake takes to mean every clip of the model.
bool AnimatorTextureBaker::ClipOrder(std::vector<std::string>& out, std::string& error) const {
    out.clear();
    if (!controller.empty()) {
        const engine::ContentFS* fs = engine::Services::Get().content;
        // Stands in when no content service is set, so a controller can still be read.
        const engine::ContentFS shipped{BULWARK_SHIPPED_CONTENT};
        std::string readError;
        std::optional<std::string> text = (fs ? *fs : shipped).ReadText(controller, &readError);
        engine::AnimatorController parsed;
        if (!text) {
            error = readError;
            return false;
        }
        if (!engine::ParseAnimatorController(*text, controller, parsed, error)) return false;
        for (const engine::AnimatorState& state : parsed.states) {
            if (state.clip.empty()) continue;
            if (std::find(out.begin(), out.end(), state.clip) == out.end())
                out.push_back(state.clip);
        }
        return true;
    }
    out = clips;
    return true;
}

// Each way out sets done_, so code waiting on IsDone() does not hang after an error. Done
// therefore does not mean that anything was baked; Baked() shows that. The model is held by
// reference across frames, so the renderer's asset must stay loaded until the routine ends.
engine::Routine AnimatorTextureBaker::Bake() {
    const std::string where = "AnimatorTextureBaker on '" + GetObject().Path() + "'";
    auto* renderer = GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    const engine::ModelAsset* asset =
        renderer && renderer->model ? renderer->model->As<engine::ModelAsset>() : nullptr;
    if (!asset || !asset->model) {
        engine::Log::Error(where + ": no skinned mesh renderer with a model among its children");
        done_ = true;
        co_return;
    }
    const engine::GltfModel& model = *asset->model;
    const int meshIndex = renderer->meshIndex;
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= model.meshes.size()) {
        engine::Log::Error(where + ": the model has no mesh " + std::to_string(meshIndex));
        done_ = true;
        co_return;
    }
    std::vector<std::string> order;
    std::string error;
    if (!ClipOrder(order, error)) {
        engine::Log::Error(where + ": " + error);
        done_ = true;
        co_return;
    }
    // Reached when neither setting names a clip, including a controller whose states all lack one.
    if (order.empty()) {
        for (const engine::SkinnedClip& clip : model.clips)
            order.push_back(clip.name);
    }
    engine::RenderContext* context = engine::RenderContext::Current();
    engine::RenderDevice* device = context ? &context->Device() : nullptr;
    engine::ProgramHandle program;
    // Without a render context the device stays null and no program is needed. The library is
    // still asked to bake, and Convert then looks for its copy in main memory.
    if (device) {
        program = CrowdPrograms::Compute(infoTexGen, &error);
        if (!program) {
            engine::Log::Error(where + ": " + error);
            done_ = true;
            co_return;
        }
    }
    const auto vertexCount =
        static_cast<uint32_t>(model.meshes[static_cast<size_t>(meshIndex)].VertexCount());
    const std::string object = GetObject().name;
    for (size_t i = 0; i < order.size(); ++i) {
        // Waits before each clip except the first, which spreads the work over frames. The wait
        // stands ahead of the checks, so a clip that is skipped still takes its frame.
        if (i > 0) co_await engine::NextFrame{};
        const engine::SkinnedClip* clip = model.FindClip(order[i]);
        if (!clip) {
            engine::Log::Error(where + ": the model has no clip \"" + order[i] + "\"");
            continue;
        }
        // The count is rounded up to a power of two: a clip of 1.1 seconds has about 22 steps of
        // 0.05 and so gets 32 frames. Sampling and baking must be given this same count.
        const uint32_t frames = engine::BakeFrameCount(clip->duration);
        std::vector<engine::VertInfo> records = SampleClipRecords(model, meshIndex, clip, frames);
        const BakedAnimation* bake =
            BakedAnimationLibrary::Get().Bake(device, program, object, clip->name, records,
                                              vertexCount, frames, clip->duration, &error);
        // Skipping a clip leaves no gap in baked_, so its indices can differ from those of the
        // clip order. Look up a bake by its clip, not by position.
        if (!bake) {
            engine::Log::Error(where + ": " + error);
            continue;
        }
        baked_.push_back(bake);
        const std::string position = engine::BakedPositionName(object, clip->name);
        const std::string normal = engine::BakedNormalName(object, clip->name);
        // The results of saving are not used: a failed write is logged by Save, and the clip still
        // counts as baked.
        if (savePng) {
            SaveInPNG(bake->position, position);
            SaveInPNG(bake->normal, normal);
        }
        if (saveExr) {
            SaveInExr(bake->position, position);
            SaveInExr(bake->normal, normal);
        }
    }
    engine::Log::Debug(where + ": baked " + std::to_string(baked_.size()) + " clips");
    done_ = true;
}

// With a render context the texels are read back from the device. Without one, only a texture
// whose copy the library holds can be converted. The error pointer may be null.
bool AnimatorTextureBaker::Convert(engine::TextureHandle texture, HalfTexture& out,
                                   std::string* error) {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        if (const HalfTexture* copy = BakedAnimationLibrary::Get().CpuCopy(texture)) {
            out = *copy;
            return true;
        }
        if (error) *error = "there is no renderer holding the texture";
        return false;
    }
    return ReadHalfTexture(context->Device(), texture, out, error);
}

bool AnimatorTextureBaker::SaveInPNG(engine::TextureHandle texture, const std::string& name) {
    return Save(texture, name, false);
}

bool AnimatorTextureBaker::SaveInExr(engine::TextureHandle texture, const std::string& name) {
    return Save(texture, name, true);
}

// The name is checked before any path is built or folder made, so a refused name leaves nothing on
// disk. Every failure is logged here, and callers need only the returned flag.
bool AnimatorTextureBaker::Save(engine::TextureHandle texture, const std::string& name, bool exr) {
    const std::string what = std::string("AnimatorTextureBaker: saving '") + name + "'";
    if (!SafeFileName(name)) {
        engine::Log::Error(what + ": the name is not a plain file name");
        return false;
    }
    const std::string& dataFolder = engine::Services::Get().dataFolder;
    if (dataFolder.empty()) {
        engine::Log::Error(what + ": the application has no data folder");
        return false;
    }
    HalfTexture texels;
    std::string error;
    if (!Convert(texture, texels, &error)) {
        engine::Log::Error(what + ": " + error);
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / "SaveImages";
    std::error_code ec;
    // A folder that already exists is no error. The error_code form reports failure through ec
    // instead of throwing.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error(what + ": cannot make " + folder.string() + ": " + ec.message());
        return false;
    }
    engine::Log::Debug("SaveImages: " + folder.string());
    // The extension is added as text because the names contain dots: "Soldier.Run.posTex" becomes
    // "_Soldier.Run.posTex.png", whereas replacing the extension would cut off ".posTex" and give
    // both textures of a clip the same file.
    const std::filesystem::path file = folder / ("_" + name + (exr ? ".exr" : ".png"));
    const bool ok = exr ? WriteExr(texels, file, &error) : WritePng(texels, file, &error);
    if (!ok) engine::Log::Error(what + ": " + error);
    return ok;
}

}  // namespace game
