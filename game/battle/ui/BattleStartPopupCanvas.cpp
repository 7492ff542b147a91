/*
 * Start fills in the text from the language table and the saved next level, then hands the rest of
 * the object's life to the Fade routine. Fade drives the canvas group's alpha, passes the level
 * row's text through AnnouncementOf to pick a dialogue, and destroys the object as its last step.
 * A missing text, canvas group or data manager skips only its own step.
 */
#include "game/battle/ui/BattleStartPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"

namespace game {

void BattleStartPopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("canvasGroup", canvasGroup);
    b.Field("nextWaveText", nextWaveText);
    b.Field("waveTextString", waveTextString);
    b.Field("dataManager", dataManager);
}

// The first name found anywhere in the text wins, in list order. The returned view points at a
// literal, so it outlives the argument.
std::string_view BattleStartPopupCanvas::AnnouncementOf(std::string_view dialogue) {
    for (std::string_view name :
         {"Dialogue_Wave_ZombieGiant", "Dialogue_Wave_ZombieHorde", "Dialogue_Wave_ZombieBoomer"}) {
        if (dialogue.find(name) != std::string_view::npos) return name;
    }
    return {};
}

void BattleStartPopupCanvas::Start() {
    dataManager = DataManager::Instance();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (LanguageManager* language = LanguageManager::Instance()) {
        waveTextString = language->GetName("Wave");
    }
    if (nextWaveText && dataManager) {
        nextWaveText->text =
            waveTextString + " " + dataManager->ReadUserData(UserDataType::NextLevel);
    }
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "BattleStart_02", 1.0f, 0.0f, 0.0f,
                                    true);
    }
    StartRoutine(Fade());
}

engine::Routine BattleStartPopupCanvas::Fade() {
    co_await engine::WaitForSeconds{2.0f};
    float f = 1.0f;
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    while (f > 0.0f) {
        if (canvasGroup) canvasGroup->alpha = f;
        // Alpha falls by 1.5 a second, about 0.67 seconds in all. With frames of 0.1 seconds the
        // last value the loop sets is 0.1, which is why zero is set after it.
        f -= 1.5f * GetScene().GetTime().deltaTime;
        co_await engine::NextFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (dataManager) {
        const LevelData* row =
            dataManager->levelDataMapping.Find(dataManager->ReadUserData(UserDataType::NextLevel));
        if (row && !row->dialogue.empty()) {
            std::string_view name = AnnouncementOf(row->dialogue);
            if (!name.empty()) MakeSceneDialogue(GetScene(), name);
        }
    }
    GetScene().Destroy(&GetObject());
}

}  // namespace game
