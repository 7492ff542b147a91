#pragma once
// The defensive wall at its ten levels, Barrier_01 .. Barrier_10.
//
// The wall face lies on the z = 0 plane, facing +z where the creatures come from; the wall
// runs 30 m along x centred on x = 0 and its body stands on the -z side. The parapet top
// stays below 1.5 m so the soldiers behind it shoot over it.
#include <vector>

#include "GltfWriter.h"

namespace modelgen {

std::vector<ModelSpec> BuildWalls();

}  // namespace modelgen
