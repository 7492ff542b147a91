#include "engine/core/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/ui/RegisterUi.h"
#include "game/app/App.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/Language.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/frontend/AdmobManager.h"
#include "game/frontend/TutorialGlowButton.h"
#if __has_include("game/frontend/RegisterFrontendComponents.h")
#include "game/frontend/RegisterFrontendComponents.h"
#define BULWARK_HAS_FRONTEND_COMPONENTS 1
#endif
#if __has_include("game/data/RegisterComponents.h")
#include "game/data/RegisterComponents.h"
#define BULWARK_HAS_DATA_COMPONENTS 1
#endif
#if __has_include("game/battle/RegisterComponents.h")
#include "game/battle/RegisterComponents.h"
#define BULWARK_HAS_BATTLE_COMPONENTS 1
#endif
#if __has_include("game/preparation/RegisterPreparationComponents.h")
#include "game/preparation/RegisterPreparationComponents.h"
#define BULWARK_HAS_PREPARATION_COMPONENTS 1
#endif
#if __has_include("game/frontend/RegisterOnlineComponents.h") && \
                  __has_include("server/client/ServiceClient.h")
#include "game/frontend/RegisterOnlineComponents.h"
#define BULWARK_HAS_ONLINE_COMPONENTS 1
#endif
#if __has_include("game/presentation/RegisterPresentationComponents.h")
#include "game/presentation/RegisterPresentationComponents.h"
#define BULWARK_HAS_PRESENTATION_COMPONENTS 1
#endif

namespace game {

void RegisterAllComponents() {
    using engine::ComponentRegistry;
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    ComponentRegistry::Register<engine::AudioSource>("AudioSource");
    ComponentRegistry::Register<GameSceneManager>("GameSceneManager");
    ComponentRegistry::Register<AddressableManager>("AddressableManager");
    ComponentRegistry::Register<ObjectPooler>("ObjectPooler");
    ComponentRegistry::Register<AdmobManager>("AdmobManager");
    ComponentRegistry::Register<LanguageManager>("LanguageManager");
    ComponentRegistry::Register<Language>("Language");
    ComponentRegistry::Register<TutorialGlowButton>("TutorialGlowButton");
#ifdef BULWARK_HAS_FRONTEND_COMPONENTS
    RegisterFrontendComponents();
#endif
#ifdef BULWARK_HAS_DATA_COMPONENTS
    RegisterDataComponents();
#else
    ComponentRegistry::Register<DataManager>("DataManager");
#endif
#ifdef BULWARK_HAS_BATTLE_COMPONENTS
    RegisterBattleComponents();
#endif
#ifdef BULWARK_HAS_PREPARATION_COMPONENTS
    RegisterPreparationComponents();
#endif
#ifdef BULWARK_HAS_ONLINE_COMPONENTS
    RegisterOnlineComponents();
#endif
#ifdef BULWARK_HAS_PRESENTATION_COMPONENTS
    RegisterPresentationComponents();
#endif
}

}  // namespace game
