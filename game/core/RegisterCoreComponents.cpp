/*
 * Ties component classes to the names used to create them. The Singleton base asks the same
 * registry for its type names, so a manager belongs here too. The call has to come before a
 * template naming one of these classes is instantiated.
 */
#include "game/core/RegisterCoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/AddressableManager.h"
#include "game/core/BackKey.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Language.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"

namespace game {

void RegisterCoreComponents() {
    using engine::ComponentRegistry;
    // The string is what templates refer to, so renaming a class must leave it unchanged.
    ComponentRegistry::Register<GameSceneManager>("GameSceneManager");
    ComponentRegistry::Register<AddressableManager>("AddressableManager");
    ComponentRegistry::Register<ObjectPooler>("ObjectPooler");
    ComponentRegistry::Register<GameSettings>("GameSettings");
    ComponentRegistry::Register<BackKey>("BackKey");
    ComponentRegistry::Register<BackKeyTarget>("BackKeyTarget");
    ComponentRegistry::Register<LanguageManager>("LanguageManager");
    ComponentRegistry::Register<Language>("Language");
}

}  // namespace game
