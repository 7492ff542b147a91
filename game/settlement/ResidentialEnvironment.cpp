/*
 * Opens the houses view by setting the camera and then showing as many house slots as the stored
 * resident count calls for. CheckForNewBuilding can be called again as the camp grows, because it
 * passes over houses already shown.
 */
#include "game/settlement/ResidentialEnvironment.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/settlement/ResidentialBuilding.h"
#include "game/settlement/ResidentialRules.h"

namespace game {

void ResidentialEnvironment::Bind(engine::Binder& b) {
    EnvironmentBase::Bind(b);
    b.Field("buildingSpawnPoints", buildingSpawnPoints);
    b.Field("numberOfBuildings", numberOfBuildings);
}

void ResidentialEnvironment::OnEnvironmentStart() {
    SetNextCameraTransform();
    CheckForNewBuilding();
}

void ResidentialEnvironment::CheckForNewBuilding() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const auto key = UserDataType_Residential::MaxPopulation;
    auto residents = data->ReadUserDataInt(NameOf(key));
    if (!residents) {
        engine::Log::Error("the houses stay as they are: MaxPopulation \"" +
                           data->ReadUserData(NameOf(key)) + "\" is not a whole number");
        return;
    }
    const int32_t due = HousesDue(*residents, buildingSpawnPoints.size());
    for (int32_t i = 0; i < due; ++i) {
        engine::GameObject* house = buildingSpawnPoints[static_cast<size_t>(i)];
        // Skipping active houses keeps SpawnUnits from running again on them. An empty slot still
        // uses up its place: with 3 due and slot 1 empty, only slots 0 and 2 appear.
        if (!house || house->ActiveSelf()) continue;
        house->SetActive(true);
        if (auto* building = house->GetComponent<ResidentialBuilding>()) building->SpawnUnits();
    }
    // Recounted over all slots rather than set to due, so houses still shown from a higher count
    // are included.
    numberOfBuildings = 0;
    for (engine::GameObject* house : buildingSpawnPoints)
        numberOfBuildings += house && house->ActiveSelf() ? 1 : 0;
}

}  // namespace game
