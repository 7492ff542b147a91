#pragma once
// Scenery, buildings, projectiles and effect meshes.
#include <vector>

#include "GltfWriter.h"

namespace modelgen {

std::vector<ModelSpec> BuildProps();

}  // namespace modelgen
