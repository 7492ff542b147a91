#pragma once
// Weapon models, built from the shared weapon designs, each with a "Muzzle" node.
#include <vector>

#include "GltfWriter.h"

namespace modelgen {

std::vector<ModelSpec> BuildWeapons();

}  // namespace modelgen
