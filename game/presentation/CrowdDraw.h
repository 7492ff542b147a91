#pragma once
// What the crowd components share: the figure's mesh and material (from template assets or set
// by code), its baked clip, the draw state handed to the renderer each frame, draw bounds and
// the random draws of the figures.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/scene/Mesh.h"
#include "game/presentation/CrowdPrograms.h"

namespace game {

struct BakedAnimation;

// Where a crowd is drawn: centre and size of its box (the renderer does not cull by it; it is
// kept for the culling a renderer may do and for checks).
struct DrawBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

// The mesh, material and per-draw values of one crowd. Queued draws point into it, so it is held
// until the frame has been rendered (CrowdQueued) even when its component goes first.
struct CrowdDrawState {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Material material;
    engine::PropertyBlock properties;
};

// Crowd draws go through the renderer's queue of the frame (engine::Graphics). Before queuing in
// a frame, ask CrowdQueueOpen: it is false while the draws queued in an earlier frame are still
// waiting (nothing renders this scene, as in a headless run), so the queue does not grow without
// end. After queuing, hand the draw's state to CrowdQueued: it is held until the queue has been
// rendered, so a crowd destroyed in the frame it drew leaves nothing dangling.
bool CrowdQueueOpen(const engine::Scene& scene);
void CrowdQueued(std::shared_ptr<const void> state);
// Holds a state that draws queued earlier may point into (a group that went away this frame).
void CrowdKeep(std::shared_ptr<const void> state);
void ClearKeptDrawStates();

// The mesh set by code, else mesh `meshIndex` of a model asset; folded to one sub-mesh.
std::shared_ptr<engine::Mesh> ResolveCrowdMesh(const std::shared_ptr<engine::Mesh>& mesh,
                                               const std::shared_ptr<const engine::Asset>& model,
                                               int meshIndex);
// A copy of the material set by code, else of a material asset, else a plain white one, drawn
// with the crowd program `which`. False with an error when the program cannot be had.
bool MakeCrowdMaterial(const std::shared_ptr<engine::Material>& material,
                       const std::shared_ptr<const engine::Asset>& asset, CrowdProgram which,
                       engine::Material& out, std::string* error);

// The bake "{bakedObject}.{clip}" (baked now from the model when it is not there yet;
// bakedObject empty: the model file's name), with its pose texture set on `material` as
// `poseName` and, when the material has no `lengthName` value, the clip's length there.
const BakedAnimation* ApplyBakedClip(engine::Material& material, std::string_view bakedObject,
                                     const std::shared_ptr<const engine::Asset>& model,
                                     int meshIndex, std::string_view clip, std::string* error,
                                     std::string_view poseName = "_PoseTex",
                                     std::string_view lengthName = "_Length");

// The run's random generator (seeded from --seed), or the global one.
engine::Random& CrowdRandom();
// A point on the unit sphere, uniformly.
glm::vec3 OnUnitSphere(engine::Random& random);
// The shortest rotation turning `from` onto `to` (both unit length).
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

}  // namespace game
