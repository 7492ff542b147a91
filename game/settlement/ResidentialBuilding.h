#pragma once
// One house of the residential area. When it is shown it places its refugees: it picks
// `numberOfRandomPointsToSelect` of its refugee points at random (each at most once; all of them
// when it has fewer), shows each chosen point and stands a refugee there, turned to a random
// heading, as a child of the house.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ResidentialBuilding : public engine::Component {
public:
    std::vector<engine::GameObject*> refugeeSpawnPoints;
    std::string refugeePrefab;  // the refugee's built-in resource path
    int32_t numberOfRandomPointsToSelect = 5;
    std::vector<int32_t> selectedIndices;

    void Bind(engine::Binder& b) override;

    void SpawnUnits();
};

}  // namespace game
