#pragma once
// Bakes the clips of a skinned character into vertex-animation textures, for crowds drawn on
// the graphics processor. When it first becomes active it starts a routine that bakes one clip
// per frame, in the order of the clips (the controller's states, else the model's clips):
// frames = next power of two of floor(length / 0.05), sample f taken at normalised time
// f / frames; the records go to the compute program `infoTexGen` (kernel "CSMain") in one
// dispatch per clip, and the two textures stay in memory as "{object}.{clip}.posTex" and
// "{object}.{clip}.normTex" (BakedAnimationLibrary), {object} being this object's name.
//
// Settings: `infoTexGen` (compute program asset, default shaders/AnimatorTextureBake.comp),
// `controller` (a controller file whose states give the clips and their order; optional),
// `clips` (names, used when there is no controller; empty: every clip of the model),
// `savePng`, `saveExr` (write each baked texture into SaveImages/ once baked).
// It bakes the SkinnedMeshRenderer among its children (its `model` and `meshIndex`).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "game/presentation/HalfTexture.h"

namespace game {

struct BakedAnimation;

class AnimatorTextureBaker : public engine::Component {
public:
    std::string infoTexGen = "shaders/AnimatorTextureBake.comp";
    std::string controller;
    std::vector<std::string> clips;
    bool savePng = false;
    bool saveExr = false;

    void Bind(engine::Binder& b) override;
    void Start() override;

    bool IsDone() const { return done_; }
    // The clips baked so far, in order.
    const std::vector<const BakedAnimation*>& Baked() const { return baked_; }

    // A readable copy of a baked texture.
    bool Convert(engine::TextureHandle texture, HalfTexture& out, std::string* error = nullptr);
    // "SaveImages/_{name}.png" or ".exr" in the application's data folder; the folder is made
    // when missing and the path is logged. A name that would leave the folder is refused.
    bool SaveInPNG(engine::TextureHandle texture, const std::string& name);
    bool SaveInExr(engine::TextureHandle texture, const std::string& name);

private:
    engine::Routine Bake();
    bool ClipOrder(std::vector<std::string>& out, std::string& error) const;
    bool Save(engine::TextureHandle texture, const std::string& name, bool exr);

    std::vector<const BakedAnimation*> baked_;
    bool done_ = false;
};

}  // namespace game
