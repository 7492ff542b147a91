/*
 * Enters the front-end component types into the registry under string names, after the interface
 * widgets they are built from. Each name equals its class name, and data that refers to a
 * component by name depends on that exact spelling.
 */
#include "game/frontend/RegisterFrontendComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RegisterUi.h"
#ifdef BULWARK_HAS_VIDEO
#include "engine/video/VideoPlayer.h"
#endif
#include "game/frontend/CutsceneManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/frontend/IntroCanvas.h"
#include "game/frontend/InvisibleEndCharacter.h"
#include "game/frontend/LoginCanvas.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/RegisterCanvas.h"
#include "game/frontend/TutorialCanvas.h"
#include "game/frontend/TutorialGlowButton.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/UnderConstructionCanvas.h"
#include "game/preparation/DefenceWallMenuCanvas.h"

namespace game {

void RegisterFrontendComponents() {
    using engine::ComponentRegistry;
    // The screens are built of the interface's widgets.
    engine::RegisterUiComponents();
#ifdef BULWARK_HAS_VIDEO
    // Uses the same guard as the include above, so the type is named only where it is declared.
    ComponentRegistry::Register<engine::VideoPlayer>("VideoPlayer");
#endif
    // The string and the template argument are not checked against each other, so a mistyped name
    // still compiles. A new component needs both its include and a line here.
    ComponentRegistry::Register<TutorialManager>("TutorialManager");
    ComponentRegistry::Register<TutorialGlowButton>("TutorialGlowButton");
    ComponentRegistry::Register<LoginCanvas>("LoginCanvas");
    ComponentRegistry::Register<IntroCanvas>("IntroCanvas");
    ComponentRegistry::Register<TutorialCanvas>("TutorialCanvas");
    ComponentRegistry::Register<RegisterCanvas>("RegisterCanvas");
    ComponentRegistry::Register<InvisibleEndCharacter>("InvisibleEndCharacter");
    ComponentRegistry::Register<MainMenu>("MainMenu");
    ComponentRegistry::Register<UnderConstructionCanvas>("UnderConstructionCanvas");
    ComponentRegistry::Register<DialogueManager>("DialogueManager");
    ComponentRegistry::Register<CutsceneManager>("CutsceneManager");
    // This one comes from the preparation folder but is registered along with the front-end
    // screens.
    ComponentRegistry::Register<DefenceWallMenuCanvas>("DefenceWallMenuCanvas");
}

}  // namespace game
