#pragma once
// Shared pieces of the scenery, building, projectile and effect models.
#include <cstdint>
#include <vector>

#include "GltfWriter.h"
#include "Rng.h"

namespace modelgen {

std::vector<ModelSpec> BuildScenery();
std::vector<ModelSpec> BuildBuildings();
std::vector<ModelSpec> BuildProjectiles();
std::vector<ModelSpec> BuildEffectMeshes();

// A fresh prop with its own seeded mesh.
ModelSpec StartProp(const char* name);
// Smooth value noise in [-1, 1] on a lattice, from a seed.
float ValueNoise(uint64_t seed, float x, float z);
// An irregular lump: a low-poly ellipsoid with its points pushed in and out.
void Lump(MeshBuilder& m, content::Rng& rng, glm::vec3 centre, glm::vec3 radii, int segs, int rings,
          uint32_t color, float rough);

constexpr float kPropPi = 3.14159265358979f;

}  // namespace modelgen
