#pragma once
// A skinned figure posed on the graphics processor from its model's clips, all of them baked
// once per model one after another in one pose texture ("{model}.{clip}+{clip}+...", the clips
// in the model's order), and drawn with every other figure of the same mesh in one instanced call
// (CreatureBatches): the soldiers on the wall, one draw whatever their weapons.
//
// To the Animator beside it, it is the SkinnedMeshRenderer it poses: the animator finds the
// skeleton through it and places the bone attachments (the weapon in the hand) from the nodes
// they hang from, and the clips' events fire as before. Its joints are never sampled: each frame
// the figure hands the batch the animator's current clip, as its rows in the bake, and the clip
// time, so it shows the pose the skinned figure would have. A clip the model does not have, or
// no animator, shows the mesh as it is.
//
// The batch reads, per figure: (first row of the clip, its rows, clip time / clip length, 1 when
// the clip loops and has not run past its end) and nothing more. The material is the renderer's
// own (else the render context's default) drawn with the Soldier program.
#include <memory>
#include <vector>

#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/CreatureBatches.h"

namespace game {

class Animator;
struct BakedSection;

class BakedSkinnedRenderer : public engine::SkinnedMeshRenderer, public BatchedFigure {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::MeshRenderer& FigureRenderer() override { return *this; }
    void InstanceValues(glm::vec4& look, glm::vec4& attack) override;

    // Where each clip lies in the bake the figure plays, in rows order; empty before it woke,
    // without a renderer or when the bake failed.
    const std::vector<BakedSection>& Sections() const;

    // The model's look shared by its figures: the material and the bake's sections.
    struct Look;

private:
    void UseSoldierMaterial();

    std::shared_ptr<const Look> look_;
    size_t section_ = 0;  // of the clip last played
    Animator* animator_ = nullptr;
    bool animatorFound_ = false;
};

// Forgets the soldier materials made for the models (they hold device textures).
void ClearSoldierMaterials();

}  // namespace game
