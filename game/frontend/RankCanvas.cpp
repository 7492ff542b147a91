/*
 * Shows one ranking at a time: a category click moves the selection frame, records the member name
 * and asks the account manager to load that ranking into the rows and the player's own element.
 * Start opens the population ranking in the same way but without a click. Closing signs the player
 * out and then destroys the window.
 */
#include "game/frontend/RankCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/ScoreElement.h"

namespace game {

void RankCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("closeButton", closeButton);
    b.Field("populationButton", populationButton);
    b.Field("goldCoinButton", goldCoinButton);
    b.Field("foodButton", foodButton);
    b.Field("gemButton", gemButton);
    b.Field("waveLevelButton", waveLevelButton);
    b.Field("populationSelectionFrame", populationSelectionFrame);
    b.Field("goldCoinSelectionFrame", goldCoinSelectionFrame);
    b.Field("foodSelectionFrame", foodSelectionFrame);
    b.Field("gemSelectionFrame", gemSelectionFrame);
    b.Field("waveLevelSelectionFrame", waveLevelSelectionFrame);
    b.Field("elementRoot", elementRoot);
    b.Field("myScoreElement", myScoreElement);
    b.Field("firebaseManager", firebaseManager);
    b.Field("currentCategory", currentCategory);
}

// One table serves both directions, so a button added here is connected in Start and disconnected
// in OnDestroy alike.
void RankCanvas::Connect(bool on) {
    ConnectButtons<RankCanvas>(this,
                               {
                                   {closeButton, &RankCanvas::CloseButtonClicked},
                                   {populationButton, &RankCanvas::PopulationButtonClicked},
                                   {goldCoinButton, &RankCanvas::GoldCoinButtonClicked},
                                   {foodButton, &RankCanvas::FoodButtonClicked},
                                   {gemButton, &RankCanvas::GemButtonClicked},
                                   {waveLevelButton, &RankCanvas::WaveLevelButtonClicked},
                               },
                               on);
}

void RankCanvas::Start() {
    // Replaces any bound reference. It may be null, and then the frames still switch but no
    // ranking is loaded.
    firebaseManager = FirebaseManager::Instance();
    Connect(true);
    // These steps mirror SelectCategory, which is not called because it would play the click sound
    // on opening.
    DeActivateAllGlowSelectionFrame();
    if (populationSelectionFrame) populationSelectionFrame->SetActive(true);
    currentCategory = "population";
    if (firebaseManager)
        firebaseManager->LoadScoreboardData("population", elementRoot, myScoreElement);
}

void RankCanvas::OnDestroy() {
    Connect(false);
}

void RankCanvas::DeActivateAllGlowSelectionFrame() {
    for (engine::GameObject* frame :
         {populationSelectionFrame, goldCoinSelectionFrame, foodSelectionFrame, gemSelectionFrame,
          waveLevelSelectionFrame}) {
        if (frame) frame->SetActive(false);
    }
}

// Going from population to gold turns all five frames off, lights goldCoinSelectionFrame, stores
// "goldCoin" and requests that ranking. The frame and currentCategory change at once, without
// waiting for the result. Clicking the category already shown loads it again.
void RankCanvas::SelectCategory(engine::GameObject* frame, const std::string& member) {
    DeActivateAllGlowSelectionFrame();
    if (frame) frame->SetActive(true);
    currentCategory = member;
    if (firebaseManager) firebaseManager->LoadScoreboardData(member, elementRoot, myScoreElement);
    PlayClickSound();
}

void RankCanvas::PopulationButtonClicked() {
    SelectCategory(populationSelectionFrame, "population");
}
void RankCanvas::GoldCoinButtonClicked() {
    SelectCategory(goldCoinSelectionFrame, "goldCoin");
}
void RankCanvas::FoodButtonClicked() {
    SelectCategory(foodSelectionFrame, "food");
}
void RankCanvas::GemButtonClicked() {
    SelectCategory(gemSelectionFrame, "gem");
}
void RankCanvas::WaveLevelButtonClicked() {
    SelectCategory(waveLevelSelectionFrame, "waveLevel");
}

void RankCanvas::CloseButtonClicked() {
    PlayClickSound();
    // An empty instance only skips the sign-out; the window closes either way.
    if (FirebaseManager* manager = FirebaseManager::m_Instance.Get()) manager->SignOut();
    // Destroying the object leads to OnDestroy, which disconnects the buttons.
    GetScene().Destroy(&GetObject());
}

}  // namespace game
