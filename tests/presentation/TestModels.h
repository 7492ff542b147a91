#pragma once
// Small skinned models built in memory, whose poses are known without the sampler: a strip of
// ten vertices along x, the first six bound to the root joint, the last four to an arm joint at
// x = 1. Clip "Lift" (length given) raises the arm joint from y = 0 to y = 2 linearly; clip
// "Turn" holds the rest pose for the first half and turns the root a quarter about +y for the
// second half (step keys); clips named by `lengths` raise the arm like "Lift".
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/GltfImport.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/render/scene/RenderAssets.h"

namespace game::testing {

struct NamedLength {
    std::string name;
    float length;
};

std::shared_ptr<engine::GltfModel> MakeArmModel(float liftLength,
                                                const std::vector<NamedLength>& extraClips = {});

// The arm model whose clips each hold the arm joint still at a height: {"Run", 0} keeps the
// strip flat, {"Attack", 2} raises the hand by 2.
std::shared_ptr<engine::GltfModel> MakeHeldArmModel(const std::vector<NamedLength>& heights);

// The model as the catalogue would hand it to a renderer's `model` setting.
std::shared_ptr<const engine::Asset> ModelAssetOf(std::shared_ptr<engine::GltfModel> model,
                                                  const std::string& name);

// Where vertex v of the arm model stands at time t of "Lift" / "Turn".
glm::vec3 LiftPosition(const engine::GltfModel& model, size_t v, float t, float length);
glm::vec3 TurnPosition(const engine::GltfModel& model, size_t v, float t, float length);

}  // namespace game::testing
