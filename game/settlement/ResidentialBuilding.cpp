/*
 * Fills a house with refugees in two passes. SpawnUnits first draws distinct spawn points, shows
 * them and appends their indices to selectedIndices, then walks just those new entries to create
 * one refugee at each point. Random numbers come from the scene's generator when one is set,
 * otherwise from the global one.
 */
#include "game/settlement/ResidentialBuilding.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"

namespace game {
namespace {

engine::Random& SceneRandom() {
    engine::Random* random = engine::Services::Get().random;
    return random ? *random : engine::Random::Global();
}

}  // namespace

void ResidentialBuilding::Bind(engine::Binder& b) {
    b.Field("refugeeSpawnPoints", refugeeSpawnPoints);
    b.Field("refugeePrefab", refugeePrefab);
    b.Field("numberOfRandomPointsToSelect", numberOfRandomPointsToSelect);
    b.Field("selectedIndices", selectedIndices);
}

void ResidentialBuilding::SpawnUnits() {
    const int32_t points = static_cast<int32_t>(refugeeSpawnPoints.size());
    // The clamped count is written back to the field, so a later call starts from the lowered
    // number. It also keeps the draw below from running out of candidates.
    numberOfRandomPointsToSelect = std::clamp(numberOfRandomPointsToSelect, 0, points);
    std::vector<int32_t> candidates(static_cast<size_t>(points));
    for (int32_t i = 0; i < points; ++i)
        candidates[static_cast<size_t>(i)] = i;
    engine::Random& random = SceneRandom();
    // The list may already hold entries from the bound field or an earlier call; starting here
    // keeps them from getting another refugee.
    const size_t first = selectedIndices.size();  // the points chosen by this call start here
    for (int32_t n = 0; n < numberOfRandomPointsToSelect; ++n) {
        // The upper bound has to be exclusive, because pick indexes candidates directly.
        const int pick = random.Range(0, static_cast<int>(candidates.size()));
        const int32_t index = candidates[static_cast<size_t>(pick)];
        if (engine::GameObject* point = refugeeSpawnPoints[static_cast<size_t>(index)])
            point->SetActive(true);
        selectedIndices.push_back(index);
        // Removing the drawn entry keeps the points distinct: from {0, 1, 2, 3} a pick of 1 takes
        // point 1 and leaves {0, 2, 3}, where another pick of 1 takes point 2.
        candidates.erase(candidates.begin() + pick);
    }

    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    auto asset = catalogue ? catalogue->LoadByPath(refugeePrefab, "template") : nullptr;
    // A missing catalogue ends here too, as asset is then null. The chosen points stay shown and
    // recorded, without refugees.
    if (!asset) {
        engine::Log::Error(GetObject().name + ": no refugee template \"" + refugeePrefab + "\"");
        return;
    }
    for (size_t k = first; k < selectedIndices.size(); ++k) {
        const int32_t index = selectedIndices[k];
        engine::GameObject* point = refugeeSpawnPoints[static_cast<size_t>(index)];
        if (!point) continue;
        engine::GameObject* refugee =
            engine::InstantiateTemplate(GetScene(), *asset, &GetObject(), *catalogue);
        if (!refugee) continue;
        const float yaw = random.Range(-180.0f, 180.0f);
        refugee->GetTransform().SetPositionAndRotation(
            point->GetTransform().Position(),
            glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace game
