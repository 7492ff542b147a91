/*
 * Binds the name "HouseAdCard" to its C++ type in the component registry.
 */
#include "engine/ads/RegisterAds.h"

#include "engine/ads/HouseAdCard.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAdComponents() {
    ComponentRegistry::Register<HouseAdCard>("HouseAdCard");
}

}  // namespace engine
