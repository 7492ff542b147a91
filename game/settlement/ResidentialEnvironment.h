#pragma once
// The houses of the residential area in 3D: one house for every ten residents and one for the
// first, out of the house slots of the scene (hidden in the template, shown in their order as
// the camp grows, each placing its refugees when it appears), with the scene's fog and the
// camera's viewpoints. A house once shown stays shown while the view is open.
#include <vector>

#include "game/settlement/EnvironmentBase.h"

namespace game {

class ResidentialEnvironment : public EnvironmentBase {
public:
    std::vector<engine::GameObject*> buildingSpawnPoints;  // the house slots, in order
    int32_t numberOfBuildings = 0;                         // houses shown

    void Bind(engine::Binder& b) override;

    // Shows the houses due for the stored "MaxPopulation" that are not shown yet.
    void CheckForNewBuilding();

protected:
    void OnEnvironmentStart() override;
};

}  // namespace game
