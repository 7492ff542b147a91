/*
 * Empties the module's caches through their own clear functions; call it while the render context
 * is current, since CrowdPrograms::Clear otherwise forgets its programs without destroying them.
 */
#include "game/presentation/PresentationCaches.h"

#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/BakedSkinnedRenderer.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdMesh.h"
#include "game/presentation/CrowdPrograms.h"

namespace game {

void ClearPresentationCaches() {
    CreatureBatches::Clear();
    ClearKeptDrawStates();
    ClearCreatureMaterials();
    ClearSoldierMaterials();
    ClearCrowdMeshes();
    BakedAnimationLibrary::Get().Clear();
    CrowdPrograms::Clear();
}

}  // namespace game
