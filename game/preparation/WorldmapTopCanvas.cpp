/*
 * Copies saved figures into the top bar's texts and alternates its two panels on a timer. Awake
 * finds the data and map managers and fills the texts once, Start hooks up the buttons and the
 * map's update event and fills them again, and from then on each event leads back to
 * UpdateResources. The panel routine runs apart from this, from OnEnable until OnDisable. The raw
 * worldmapManager pointer is followed only after managerRef_ has yielded an object.
 */
#include "game/preparation/WorldmapTopCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/preparation/WorldmapManager.h"
#include "game/preparation/WorldmapRules.h"

namespace game {

namespace {

constexpr float kPanelSeconds = 5.0f;

}  // namespace

void WorldmapTopCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("dispatchButton", dispatchButton);
    b.Field("savedPopulationUI", savedPopulationUI);
    b.Field("landCapturedUI", landCapturedUI);
    b.Field("savedPopulation", savedPopulation);
    b.Field("landCapturedPercent", landCapturedPercent);
    b.Field("grainText", grainText);
    b.Field("gemText", gemText);
    b.Field("goldText", goldText);
    b.Field("soldierNumberText", soldierNumberText);
    b.Field("worldmapManager", worldmapManager);
    b.Field("dataManager", dataManager);
}

// The words and the data manager must be in place before UpdateResources runs: it puts the words
// in front of the figures, and returns at once without the data manager. Both manager pointers are
// looked up here, replacing whatever was bound.
void WorldmapTopCanvas::Awake() {
    if (LanguageManager* language = LanguageManager::Instance()) {
        survivedPopulationWord = language->GetName("SurvivedPopulation");
        areaCapturedWord = language->GetName("AreaCaptured");
    }
    dataManager = DataManager::Instance();
    worldmapManager = WorldmapManager::Find(GetScene());
    managerRef_.Reset(worldmapManager);
    // The panels start in opposite states because SwitchPanels only inverts each one; if they
    // started alike, they would appear and vanish together.
    if (savedPopulationUI) savedPopulationUI->SetActive(true);
    if (landCapturedUI) landCapturedUI->SetActive(false);
    UpdateResources();
}

void WorldmapTopCanvas::OnEnable() {
    switching_ = StartRoutine(SwitchPanels());
}

void WorldmapTopCanvas::Start() {
    if (backButton) backButton->onClick.Subscribe(this, &WorldmapTopCanvas::BackButton_Clicked);
    if (dispatchButton)
        dispatchButton->onClick.Subscribe(this, &WorldmapTopCanvas::DispatchButton_Clicked);
    if (managerRef_.Get()) {
        worldmapManager->resourceUpdateEvent.Subscribe(this, &WorldmapTopCanvas::UpdateResources);
        subscribed_ = true;
    }
    // The manager has read its area list by now: the land share has its divisor.
    UpdateResources();
}

void WorldmapTopCanvas::OnDisable() {
    if (switching_) StopRoutine(switching_);
    switching_ = 0;
    // subscribed_ records that Start really subscribed, so a bar disabled before then, or one that
    // found no manager, has nothing to undo.
    if (subscribed_ && managerRef_.Get()) {
        worldmapManager->resourceUpdateEvent.Unsubscribe(this, &WorldmapTopCanvas::UpdateResources);
    }
    subscribed_ = false;
}

// Flips before it waits, so after Awake's setup the land panel is the first to stay up for the
// full interval. The loop has no end of its own; OnDisable stops it.
engine::Routine WorldmapTopCanvas::SwitchPanels() {
    while (true) {
        if (savedPopulationUI) savedPopulationUI->SetActive(!savedPopulationUI->ActiveSelf());
        if (landCapturedUI) landCapturedUI->SetActive(!landCapturedUI->ActiveSelf());
        co_await engine::WaitForSeconds{kPanelSeconds};
    }
}

void WorldmapTopCanvas::UpdateResources() {
    if (!dataManager) return;
    const DataManager& data = *dataManager;
    if (grainText) grainText->text = data.ReadUserData(UserDataType::Grain);
    if (gemText) gemText->text = data.ReadUserData(UserDataType::Gem);
    if (goldText) goldText->text = data.ReadUserData(UserDataType::GoldCoin);
    if (soldierNumberText) {
        // Both counts must be readable, otherwise the old text stays. 120 soldiers with 20 injured
        // read "100 / 120"; the subtraction is done in 64 bits.
        const auto soldiers = data.ReadUserDataInt(UserDataType::NumSoldier);
        const auto injured = data.ReadUserDataInt(UserDataType::NumSoldier_Injured);
        if (soldiers && injured) {
            soldierNumberText->text =
                std::to_string(int64_t{*soldiers} - *injured) + " / " + std::to_string(*soldiers);
        }
    }
    const std::string savedKey(NameOf(UserDataType::SavedPopulation));
    if (savedPopulation) {
        // The survivors are parsed as a 64-bit number from the stored text; a value that does not
        // parse leaves the label as it was.
        if (auto saved = ParseStoredInt64(savedKey, data.ReadUserData(savedKey))) {
            savedPopulation->text =
                survivedPopulationWord + ": " + WorldmapRules::GroupThousands(*saved);
        }
    }
    if (landCapturedPercent) {
        const int32_t areas = managerRef_.Get() ? worldmapManager->maxNumOfArea : 0;
        // A missing index counts as 0, and the stored one is clamped to the list before use. Since
        // the share counts index + 1 areas, index 49 of 200 areas shows 25%.
        const int32_t held = WorldmapRules::ClampCapturedIndex(
            data.ReadUserDataInt(UserDataType::CapturedAreaIndex).value_or(0), areas);
        landCapturedPercent->text =
            areaCapturedWord + ": " + WorldmapRules::LandShare(held, areas) + "%";
    }
}

void WorldmapTopCanvas::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->SceneTransition(SceneState::MainMenu);
    }
}

void WorldmapTopCanvas::DispatchButton_Clicked() {
    PlayClickSound();
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, NameOf(AudioClipName::BG_InBattle_Audio),
                                    0.5f, 0.0f, 0.1f, true);
    }
}

}  // namespace game
