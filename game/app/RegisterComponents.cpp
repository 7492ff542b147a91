/*
 * Ties the type names used in templates to the component classes behind them, by calling the
 * register function of each engine and game module in turn. App::Boot runs it before it
 * instantiates the manager template, and again on each restart.
 */
#include "engine/ads/RegisterAds.h"
#include "engine/core/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/ui/RegisterUi.h"
#include "engine/video/VideoPlayer.h"
#include "game/app/App.h"
#include "game/battle/RegisterBattleComponents.h"
#include "game/core/RegisterCoreComponents.h"
#include "game/data/RegisterDataComponents.h"
#include "game/frontend/RegisterFrontendComponents.h"
#include "game/preparation/RegisterPreparationComponents.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/settlement/RegisterSettlementComponents.h"

namespace game {

void RegisterAllComponents() {
    // The engine's own components the templates use.
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAdComponents();
    // These two are registered one by one, and the string is the name a template has to use.
    engine::ComponentRegistry::Register<engine::AudioSource>("AudioSource");
    engine::ComponentRegistry::Register<engine::VideoPlayer>("VideoPlayer");
    // Each folder of the game registers its own, bottom up.
    RegisterCoreComponents();
    RegisterDataComponents();
    RegisterPresentationComponents();
    RegisterFrontendComponents();
    RegisterBattleComponents();
    RegisterSettlementComponents();
    RegisterPreparationComponents();
}

}  // namespace game
