/*
 * Routes three buttons to scene transitions and joins the tutorial when a manager exists. Start
 * subscribes to the tutorial's wall step and then looks at currentState, either restricting the
 * menu to the return button or moving the tutorial on itself. OnDestroy removes that subscription.
 */
#include "game/preparation/DefenceWallMenuCanvas.h"

#include "engine/core/Binder.h"
#include "engine/ui/Button.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/TutorialManager.h"

namespace game {
namespace {

void Go(SceneState state) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

}  // namespace

void DefenceWallMenuCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("enterButton", enterButton);
    b.Field("returnButton", returnButton);
    b.Field("upgradeButton", upgradeButton);
    b.Field("tutorialManager", tutorialManager);
}

void DefenceWallMenuCanvas::Start() {
    if (enterButton)
        enterButton->onClick.Subscribe(this, &DefenceWallMenuCanvas::EnterButton_Clicked);
    if (upgradeButton)
        upgradeButton->onClick.Subscribe(this, &DefenceWallMenuCanvas::UpgradeButton_Clicked);
    if (returnButton)
        returnButton->onClick.Subscribe(this, &DefenceWallMenuCanvas::ReturnButton_Clicked);

    tutorialManager = TutorialManager::Instance();
    if (!tutorialManager) return;
    tutorial_.Reset(tutorialManager);
    tutorialManager->tutorial_DefensiveWall_Enter.Subscribe(
        this, &DefenceWallMenuCanvas::Tutorial_DefensiveWall_Enter);
    switch (tutorialManager->currentState) {
        case TutorialState::Tutorial_DefensiveWall_BattleEnded:
            // Lock everything first, then reopen the one button wanted; the reverse order would
            // lock it again.
            EnableDisableAllButtons(false);
            EnableDisableButton(returnButton, true);
            ActivateDeActivateButtonGlow(returnButton, true);
            break;
        case TutorialState::Tutorial_Welcome_Show_DefensiveWall:
            // The subscription above must already be in place, because this call raises the event
            // it listens for. Arriving with Tutorial_Welcome_Show_DefensiveWall, the manager
            // starts the music, shows the dialogue and raises tutorial_DefensiveWall_Enter; the
            // handler below leaves only enterButton usable, and then currentState becomes
            // Tutorial_DefensiveWall_Enter.
            tutorialManager->SetStateTransition(TutorialState::Tutorial_DefensiveWall_Enter);
            break;
        default:
            break;
    }
}

void DefenceWallMenuCanvas::OnDestroy() {
    // Goes through the Ref rather than the raw tutorialManager pointer, since the manager may be
    // gone before this screen. A null result, also the case when Start found no manager, skips the
    // unsubscribe.
    if (auto* tutorial = static_cast<TutorialManager*>(tutorial_.Get())) {
        tutorial->tutorial_DefensiveWall_Enter.Unsubscribe(
            this, &DefenceWallMenuCanvas::Tutorial_DefensiveWall_Enter);
    }
}

void DefenceWallMenuCanvas::Tutorial_DefensiveWall_Enter() {
    EnableDisableAllButtons(false);
    EnableDisableButton(enterButton, true);
    ActivateDeActivateButtonGlow(enterButton, true);
}

void DefenceWallMenuCanvas::EnterButton_Clicked() {
    PlayClickSound();
    Go(SceneState::Frontline);
}

void DefenceWallMenuCanvas::UpgradeButton_Clicked() {
    PlayClickSound();
    Go(SceneState::DefensiveWallUpgrade);
}

void DefenceWallMenuCanvas::ReturnButton_Clicked() {
    PlayClickSound();
    Go(SceneState::MainMenu);
}

}  // namespace game
