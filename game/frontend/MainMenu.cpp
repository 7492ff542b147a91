/*
 * Connects the camp's menu to the scene flow, the stored player data, the account service and the
 * tutorial. Start wires the buttons, subscribes to registration and tutorial events, fills in the
 * figures and then moves the tutorial on if its state calls for it. The name is filled in by a
 * routine that waits until one is stored. The area buttons all leave through Go, while the
 * settings button opens a popup over the menu.
 */
#include "game/frontend/MainMenu.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/TopBarFigures.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/TutorialManager.h"

namespace game {

void MainMenu::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("communicationButton", communicationButton);
    b.Field("frontlineButton", frontlineButton);
    b.Field("mineButton", mineButton);
    b.Field("farmButton", farmButton);
    b.Field("residentialButton", residentialButton);
    b.Field("barrackButton", barrackButton);
    b.Field("worldmapButton", worldmapButton);
    b.Field("backButton", backButton);
    b.Field("settingsButton", settingsButton);
    b.Field("settingsPopup", settingsPopup, "template");
    b.Field("goldAmount", goldAmount);
    b.Field("gemAmount", gemAmount);
    b.Field("grainAmount", grainAmount);
    b.Field("populationAmount", populationAmount);
    b.Field("userName", userName);
    b.Field("idCode", idCode);
    b.Field("tutorialManager", tutorialManager);
}

void MainMenu::Start() {
    ConnectButtons<MainMenu>(this,
                             {
                                 {communicationButton, &MainMenu::CommunicationButton_Clicked},
                                 {frontlineButton, &MainMenu::FrontlineButton_Clicked},
                                 {mineButton, &MainMenu::MineButton_Clicked},
                                 {farmButton, &MainMenu::FarmButton_Clicked},
                                 {residentialButton, &MainMenu::ResidentialButton_Clicked},
                                 {barrackButton, &MainMenu::BarrackButton_Clicked},
                                 {worldmapButton, &MainMenu::WorldmapButton_Clicked},
                                 {backButton, &MainMenu::BackButton_Clicked},
                                 {settingsButton, &MainMenu::SettingsButton_Clicked},
                             },
                             true);

    if (FirebaseManager* accounts = FirebaseManager::Instance()) {
        accounts->registerSuccessEvent.Subscribe(this, &MainMenu::UpdateUserName);
        // The reference is kept for OnDestroy, which unsubscribes through it instead of asking for
        // the instance again.
        accounts_.Reset(accounts);
    }
    nameRoutine_ = StartRoutine(NameDisplay());
    ShowResources();

    // Replaces whatever Bind put in the field. Without a tutorial the menu is complete at this
    // point and Start ends.
    tutorialManager = TutorialManager::Instance();
    if (!tutorialManager) return;
    tutorial_.Reset(tutorialManager);
    // The handlers are attached before the transitions below, so an event raised during one of
    // them finds this menu subscribed.
    tutorialManager->tutorial_Welcome.Subscribe(this, &MainMenu::Tutorial_Welcome);
    tutorialManager->tutorial_Welcome_Show_DefensiveWall.Subscribe(this,
                                                                   &MainMenu::ShowDefensiveWall);
    DataManager* data = DataManager::Instance();
    // The state is entered again although it is already current, to run the welcome now that the
    // menu can respond. A player not yet registered is skipped here; RegisterCanvas makes the same
    // transition when it is destroyed during the welcome state.
    if (tutorialManager->currentState == TutorialState::Tutorial_Welcome && data &&
        data->ReadUserData(UserDataType::Registered) == "1") {
        tutorialManager->SetStateTransition(TutorialState::Tutorial_Welcome);
    }
    // Coming back from the first battle passes through two states in a row: the explanation first,
    // then the finish, so the tutorial does not stay in the explanation state.
    if (tutorialManager->currentState == TutorialState::Tutorial_DefensiveWall_BattleEnded) {
        tutorialManager->SetStateTransition(TutorialState::Tutorial_ResourceManagementExplain);
        tutorialManager->SetStateTransition(TutorialState::Tutorial_Finished);
    }
}

void MainMenu::OnDestroy() {
    // The cast is valid because Start puts nothing but a FirebaseManager into this reference;
    // tutorial_ likewise holds only a TutorialManager. A reference that was never set gives null
    // and its block is skipped.
    if (auto* accounts = static_cast<FirebaseManager*>(accounts_.Get())) {
        accounts->registerSuccessEvent.Unsubscribe(this, &MainMenu::UpdateUserName);
    }
    if (auto* tutorial = static_cast<TutorialManager*>(tutorial_.Get())) {
        tutorial->tutorial_Welcome.Unsubscribe(this, &MainMenu::Tutorial_Welcome);
        tutorial->tutorial_Welcome_Show_DefensiveWall.Unsubscribe(this,
                                                                  &MainMenu::ShowDefensiveWall);
    }
}

// Start calls this once and nothing here polls the figures, so a change while the menu is open
// needs another call.
void MainMenu::ShowResources() {
    ShowTopBarFigures(goldAmount, gemAmount, grainAmount, populationAmount);
}

// Looks up the name once a frame until it is not empty, then writes it and ends. A missing data
// manager counts as an empty name, so the routine keeps waiting. If the name is first found on the
// third pass, the texts stay untouched for two frames.
engine::Routine MainMenu::NameDisplay() {
    while (true) {
        DataManager* data = DataManager::Instance();
        std::string name = data ? data->ReadUserData(UserDataType::DisplayName) : std::string();
        std::string id = data ? data->ReadUserData(UserDataType::IDCode) : std::string();
        if (!name.empty()) {
            if (userName) userName->text = name;
            // The id code is taken only in the pass that finds the name; if it is still empty
            // then, the text keeps its old content.
            if (!id.empty() && idCode) idCode->text = id;
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void MainMenu::UpdateUserName() {
    // Stopping the old routine first leaves at most one writing the texts. RegisterCanvas stores
    // the name on this same event, possibly after this handler; the new routine waits while
    // nothing is stored.
    if (nameRoutine_) StopRoutine(nameRoutine_);
    nameRoutine_ = StartRoutine(NameDisplay());
}

// Locks every button; ShowDefensiveWall later frees the front line alone and leaves the others as
// they are.
void MainMenu::Tutorial_Welcome() {
    EnableDisableAllButtons(false);
}

void MainMenu::ShowDefensiveWall() {
    ActivateDeActivateButtonGlow(frontlineButton, true);
    EnableDisableButton(frontlineButton, true);
}

// The click is heard even when there is no scene manager and the menu stays.
void MainMenu::Go(SceneState state) {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

void MainMenu::CommunicationButton_Clicked() {
    Go(SceneState::Communication);
}
void MainMenu::FrontlineButton_Clicked() {
    Go(SceneState::Frontline_Menu);
}
void MainMenu::MineButton_Clicked() {
    Go(SceneState::Mine);
}
void MainMenu::FarmButton_Clicked() {
    Go(SceneState::Farm);
}
void MainMenu::ResidentialButton_Clicked() {
    engine::Log::Debug("ResidentialClicked");
    Go(SceneState::Residential);
}
void MainMenu::BarrackButton_Clicked() {
    Go(SceneState::Barrack);
}
void MainMenu::WorldmapButton_Clicked() {
    Go(SceneState::WorldMap);
}
void MainMenu::BackButton_Clicked() {
    Go(SceneState::Login);
}
void MainMenu::SettingsButton_Clicked() {
    PlayClickSound();
    MakePopup(settingsPopup, "the main menu");
}

}  // namespace game
