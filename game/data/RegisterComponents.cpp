/*
 * Makes DataManager available under its name once RegisterDataComponents has run.
 */
#include "game/data/RegisterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/DataManager.h"

namespace game {

void RegisterDataComponents() {
    engine::ComponentRegistry::Register<DataManager>("DataManager");
}

}  // namespace game
