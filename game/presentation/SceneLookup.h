#pragma once
// Finds the few scene objects that effects look for by tag ("MainCamera", "CameraShake") without
// walking the scene each time: the last object found is kept while it lives and carries the tag.
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

engine::GameObject* FindTaggedCached(engine::Scene& scene, std::string_view tag);

// The scene's main camera (the object tagged "MainCamera"), if any.
inline engine::GameObject* FindMainCamera(engine::Scene& scene) {
    return FindTaggedCached(scene, "MainCamera");
}

// A random point inside the unit sphere.
glm::vec3 InsideUnitSphere(engine::Random& random);

// The game's random generator (the seeded one of the run; the global one in bare tests).
engine::Random& GameRandom();

}  // namespace game
