#pragma once
// A mesh renderer for figures animated on the graphics processor from their baked clips: the
// creatures of a wave. It is a MeshRenderer (found by GetComponentInChildren<MeshRenderer>, with
// the same `model`, `meshIndex` and `material` settings and the same property block), but it
// does not draw on its own: every enabled BakedAnimationRenderer of one mesh, material and layer
// is drawn in one instanced call per frame (CreatureBatches), whatever their number.
//
// When it wakes it bakes (once per model) the clips `runClip`, `attackClip` and `dieClip` of its
// model stacked in one bake ("{model}.Run+Attack+Die.posTex" / ".normTex") and draws with the
// Creature program: the material's values stay ("_Length": the attack loop in seconds, "_Color",
// ...); the bake's pose texture ("_PoseTex"), "_ClipRows", "_ClipFrames", "_RunLength" and
// "_DieLength" are added. Per figure, read every frame from its property block (else the
// material): "_StartTime", "_TimeOffset", "_HueShift", "_Electric", "_AttackPos", "_DeathTime".
// The figure plays its run loop, its attack loop once its z is below "_AttackPos", and its
// death once from "_DeathTime" (seconds since level load; 0 = alive), all at phase
// (time since level load - _StartTime - _TimeOffset) / loop length. The global
// "_ElectricFenceActive" gives every figure a blue rim.
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/CreatureBatches.h"

namespace game {

class BakedAnimationRenderer : public engine::MeshRenderer, public BatchedFigure {
public:
    std::string runClip = "Run";
    std::string attackClip = "Attack";
    std::string dieClip = "Die";
    std::string bakedObject;  // whose bakes to play; empty: the model file's name

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The figure's per-instance values as the batch uploads them:
    // (_StartTime, _TimeOffset, _HueShift, _Electric) and (_AttackPos, _DeathTime, 0, 0).
    void InstanceValues(glm::vec4& look, glm::vec4& attack) override;
    engine::MeshRenderer& FigureRenderer() override { return *this; }

private:
    void UseCreatureMaterial();

    uint64_t valuesVersion_ = ~0ull;
    uint32_t valuesMaterial_ = 0;
    uint64_t valuesMaterialVersion_ = 0;
    glm::vec4 look_{0.0f};
    glm::vec4 attack_{0.0f};
};

// Forgets the creature materials made for the kinds (they hold device textures).
void ClearCreatureMaterials();

}  // namespace game
