#include "game/settlement/RegisterSettlementComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/settlement/HireRewardCanvas.h"

namespace game {

void RegisterSettlementComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<HireRewardCanvas>("HireRewardCanvas");
}

}  // namespace game
