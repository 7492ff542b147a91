/*
 * Runs the tutorial as a state machine. The starting step is parsed from the stored user data
 * once; after that, moves go through SetStateTransition, which performs the step's entry actions,
 * raises its event if it has one and records the step in currentState last. Screens react to the
 * events, or read currentState when they start after the event was raised. One step schedules its
 * own successor through a delayed routine; the others wait for a caller to move on.
 */
#include "game/frontend/TutorialManager.h"

#include <charconv>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/core/AddressableManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/UIBase.h"
#include "game/data/DataManager.h"

namespace game {

using TS = TutorialState;

void TutorialManager::Bind(engine::Binder& b) {
    b.Field("currentState", currentState);
}

void TutorialManager::Awake() {
    ReadStoredState();
}

void TutorialManager::ReadStoredState() {
    // The flag is set before the lookup, so the read is attempted once only. If no DataManager
    // exists at that moment, currentState keeps its bound or default value.
    if (stateRead_) return;
    stateRead_ = true;
    dataManager = DataManager::Instance();
    if (!dataManager) return;
    dataManager->Initialize();
    currentState = ParseStoredState(dataManager->ReadUserData(UserDataType::TutorialIndex));
}

TutorialState TutorialManager::ParseStoredState(const std::string& stored) {
    int32_t value = -1;
    const char* end = stored.data() + stored.size();
    auto [ptr, ec] = std::from_chars(stored.data(), end, value);
    // The whole text must be one number within the enum: "12abc" stops before the end, an empty
    // text yields an error code, "-1" parses but is negative, and a value equal to the enum's
    // count is already one too far.
    if (ec != std::errc() || ptr != end || value < 0 ||
        static_cast<size_t>(value) >= engine::EnumCount<TutorialState>()) {
        engine::Log::Error("TutorialIndex \"" + stored +
                           "\" is not a tutorial step; the tutorial starts at its welcome");
        return TS::Tutorial_Welcome;
    }
    return static_cast<TutorialState>(value);
}

// The step's name doubles as the asset key, so renaming an enumerator means renaming its dialogue
// asset too. A missing asset or a failed build is logged, and the tutorial goes on without that
// dialogue.
void TutorialManager::ShowDialogue(TutorialState state) {
    std::string name(NameOf(state));
    AddressableManager* assets = AddressableManager::Instance();
    auto asset = assets ? assets->GetSceneAsset(name) : nullptr;
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!asset || !catalogue) {
        engine::Log::Error("the tutorial dialogue \"" + name + "\" is not among the loaded assets");
        return;
    }
    std::string error;
    if (!engine::InstantiateTemplate(GetScene(), *asset, nullptr, *catalogue, &error)) {
        engine::Log::Error("the tutorial dialogue \"" + name + "\" cannot be made: " + error);
    }
}

void TutorialManager::PlayBattleMusic() {
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, NameOf(AudioClipName::BG_InBattle_Audio),
                                    0.5f, 0.0f, 0.1f, true);
    }
}

void TutorialManager::SetStateTransition(TutorialState next) {
    switch (next) {
        case TS::Tutorial_Welcome:
            ShowDialogue(next);
            tutorial_Welcome.Raise();
            break;
        case TS::Tutorial_Welcome_Show_DefensiveWall:
            PlayBattleMusic();
            tutorial_Welcome_Show_DefensiveWall.Raise();
            break;
        case TS::Tutorial_DefensiveWall_Enter:
            PlayBattleMusic();
            ShowDialogue(next);
            tutorial_DefensiveWall_Enter.Raise();
            break;
        case TS::Tutorial_DefensiveWall_Enter_2:
            ShowDialogue(next);
            break;
        case TS::Tutorial_DefensiveWall_Enter_2_2:
            ShowDialogue(next);
            tutorial_DefensiveWall_Enter_2_2.Raise();
            break;
        case TS::Tutorial_DefensiveWall_InBattle_1:
            tutorial_DefensiveWall_InBattle_1.Raise();
            // This returns without waiting: InBattle_1 is recorded now and InBattle_2 follows 13.5
            // seconds later. Another DelayStateTransition replaces the wait, but a direct
            // SetStateTransition leaves it running.
            DelayStateTransition(TS::Tutorial_DefensiveWall_InBattle_2, kSkillsDelay);
            break;
        case TS::Tutorial_DefensiveWall_InBattle_2:
            ShowDialogue(next);
            tutorial_DefensiveWall_InBattle_2.Raise();
            break;
        case TS::Tutorial_DefensiveWall_BattleEnded:
            // The event comes before the dialogue here, unlike in the other steps that do both, so
            // handlers run before the dialogue object exists.
            tutorial_DefensiveWall_BattleEnded.Raise();
            ShowDialogue(next);
            break;
        case TS::Tutorial_ResourceManagementExplain:
            ShowDialogue(next);
            break;
        case TS::None:
            break;
        case TS::Tutorial_Finished:
            engine::Log::Warning("TutorialFinished");
            // Looked up again because the stored state may have been read before a DataManager
            // existed.
            if (!dataManager) dataManager = DataManager::Instance();
            if (dataManager) {
                dataManager->UpdateUserData(UserDataType::TutorialIndex,
                                            std::to_string(static_cast<int32_t>(next)));
            }
            break;
    }
    // Recorded after the events, so a handler must not call SetStateTransition itself: the nested
    // step would be overwritten by the outer one on return.
    currentState = next;
}

void TutorialManager::DelayStateTransition(TutorialState next, float seconds) {
    if (delayedTransition_) StopRoutine(delayedTransition_);
    delayedTransition_ = StartRoutine(Delayed(next, seconds));
}

bool TutorialManager::DelayedTransitionPending() const {
    return delayedTransition_ && IsRoutineRunning(delayedTransition_);
}

engine::Routine TutorialManager::Delayed(TutorialState next, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the transition, because the step may start a new delay. DelayStateTransition
    // would otherwise find this routine's id and stop the very routine it is being called from.
    delayedTransition_ = 0;
    SetStateTransition(next);
}

void TutorialManager::EnableDisableAllButtons(engine::GameObject* container, bool isOn) {
    if (!container) return;
    std::vector<engine::Button*> buttons;
    container->GetComponentsInChildren(buttons, false);
    for (engine::Button* button : buttons)
        EnableDisableButton(button, isOn);
}

void TutorialManager::EnableDisableButton(engine::Button* button, bool isOn) {
    UIBase::EnableDisableButton(button, isOn);
}

void TutorialManager::ActivateDeActivateButtonGlow(engine::Button* button, bool isOn) {
    UIBase::ActivateDeActivateButtonGlow(button, isOn);
}

}  // namespace game
