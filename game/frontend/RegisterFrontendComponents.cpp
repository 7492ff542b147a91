/*
 * Ties the front end's component classes to text names in engine::ComponentRegistry, so that an
 * object can be created from its name alone. One function makes all the entries, one call per
 * class, and keeps no state of its own. It has to run before the first template that names one of
 * these components is loaded, since a name is known only once it has been registered.
 */
#include "game/frontend/RegisterFrontendComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frontend/AdmobManager.h"
#include "game/frontend/ChatBoxElement.h"
#include "game/frontend/ChatCanvas.h"
#include "game/frontend/CommunicationCanvas.h"
#include "game/frontend/CutsceneManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/IntroCanvas.h"
#include "game/frontend/InvisibleEndCharacter.h"
#include "game/frontend/LoginCanvas.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/QuitPopupCanvas.h"
#include "game/frontend/RankCanvas.h"
#include "game/frontend/RegisterCanvas.h"
#include "game/frontend/SaveNoticeCanvas.h"
#include "game/frontend/ScoreElement.h"
#include "game/frontend/SettingsCanvas.h"
#include "game/frontend/StandaloneAds.h"
#include "game/frontend/TutorialCanvas.h"
#include "game/frontend/TutorialGlowButton.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/UnderConstructionCanvas.h"

namespace game {

// Adding a component takes two edits here: the include of its header, since a forward declaration
// is not enough to create an object, and a line with its name. Templates refer to the string, so
// changing it breaks those that use the old one, while the class itself can be renamed freely.
void RegisterFrontendComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AdmobManager>("AdmobManager");
    // ADS, Interstitial and Rewarded come from StandaloneAds.h. The base StandaloneAd has no
    // entry: its constructor needs a format and a label, which the derived classes supply.
    ComponentRegistry::Register<ADS>("ADS");
    ComponentRegistry::Register<Interstitial>("Interstitial");
    ComponentRegistry::Register<Rewarded>("Rewarded");
    ComponentRegistry::Register<TutorialManager>("TutorialManager");
    ComponentRegistry::Register<TutorialGlowButton>("TutorialGlowButton");
    ComponentRegistry::Register<LoginCanvas>("LoginCanvas");
    ComponentRegistry::Register<IntroCanvas>("IntroCanvas");
    ComponentRegistry::Register<TutorialCanvas>("TutorialCanvas");
    ComponentRegistry::Register<RegisterCanvas>("RegisterCanvas");
    ComponentRegistry::Register<InvisibleEndCharacter>("InvisibleEndCharacter");
    ComponentRegistry::Register<MainMenu>("MainMenu");
    ComponentRegistry::Register<SettingsCanvas>("SettingsCanvas");
    ComponentRegistry::Register<QuitPopupCanvas>("QuitPopupCanvas");
    ComponentRegistry::Register<UnderConstructionCanvas>("UnderConstructionCanvas");
    ComponentRegistry::Register<SaveNoticeCanvas>("SaveNoticeCanvas");
    ComponentRegistry::Register<DialogueManager>("DialogueManager");
    ComponentRegistry::Register<CutsceneManager>("CutsceneManager");
    ComponentRegistry::Register<FirebaseManager>("FirebaseManager");
    ComponentRegistry::Register<CommunicationCanvas>("CommunicationCanvas");
    ComponentRegistry::Register<ChatCanvas>("ChatCanvas");
    ComponentRegistry::Register<ChatBoxElement>("ChatBoxElement");
    ComponentRegistry::Register<RankCanvas>("RankCanvas");
    ComponentRegistry::Register<ScoreElement>("ScoreElement");
}

}  // namespace game
