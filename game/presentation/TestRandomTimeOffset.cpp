/*
 * Draws a separate random number for each mesh renderer found through this object and writes it to
 * that renderer's material, taking the numbers from the generator CrowdRandom returns.
 */
#include "game/presentation/TestRandomTimeOffset.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/presentation/CrowdDraw.h"

namespace game {

void TestRandomTimeOffset::Start() {
    std::vector<engine::MeshRenderer*> renderers;
    GetObject().GetComponentsInChildren(renderers, true);
    engine::Random& random = CrowdRandom();
    for (engine::MeshRenderer* r : renderers)
        r->GetMaterial().SetFloat("_TimeOffset", random.Range(0.0f, 2.0f));
}

}  // namespace game
