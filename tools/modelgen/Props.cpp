/*
 * Runs the four group builders in turn and moves their models into one list, group after group.
 */
#include "Props.h"

#include "PropKit.h"

namespace modelgen {

std::vector<ModelSpec> BuildProps() {
    std::vector<ModelSpec> props;
    for (auto group : {BuildScenery, BuildBuildings, BuildProjectiles, BuildEffectMeshes})
        for (ModelSpec& recipe : group())
            props.push_back(std::move(recipe));
    return props;
}

}  // namespace modelgen
