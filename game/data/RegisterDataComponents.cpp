/*
 * Makes DataManager creatable by name and installs the core's access, which needs no live manager
 * yet.
 */
#include "game/data/RegisterDataComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/DataManager.h"
#include "game/data/DataManagerAccess.h"

namespace game {

void RegisterDataComponents() {
    engine::ComponentRegistry::Register<DataManager>("DataManager");
    InstallDataManagerAccess();
}

}  // namespace game
