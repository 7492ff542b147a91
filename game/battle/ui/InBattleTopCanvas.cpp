/*
 * Runs the top bar of the battle screen: it shows the wave, resource and creature figures, and
 * turns button presses into wave starts, pauses, speed changes, weapon slots and camera moves.
 * Start looks up the managers, subscribes to their events and hooks the buttons; from then on the
 * event handlers refresh the labels and swap the bar between its pre-battle and in-battle groups.
 * A press on the start button only asks for a scene transition, and the bar changes over when
 * waveStartEvent reaches WaveBegin. WaveEnd swaps it back and, in automatic mode, schedules the
 * next start through a delayed routine. The modes and the weapon slot live in the battle manager,
 * while the speed index and the forceEnded flag are kept here.
 */
#include "game/battle/ui/InBattleTopCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/DefensiveWallEnvironment.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/TutorialPolicy.h"
#include "game/battle/ui/TopBarRules.h"
#include "game/battle/ui/TutorialLink.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/NumberRules.h"
#include "game/data/DataManager.h"
#include "game/data/TopBarFigures.h"

namespace game {
namespace {

// Both overloads accept null, so callers can pass a widget that was not bound without checking it
// first.
void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the whole object that carries the component, not just the component itself.
void SetActive(engine::Component* c, bool on) {
    if (c) c->GetObject().SetActive(on);
}

// Falls back to the plain English word when there is no language manager, so the wave label is
// never left without one.
std::string WaveWord() {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetName("Wave") : std::string("Wave");
}

}  // namespace

// The base class registers its own fields first. The three popups carry the extra "template"
// argument because they are assets that Make turns into popups, while their _current partners hold
// the instance made last.
void InBattleTopCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("startWaveButton", startWaveButton);
    b.Field("nextWaveText", nextWaveText);
    b.Field("goldAmountText", goldAmountText);
    b.Field("gemAmountText", gemAmountText);
    b.Field("grainAmountText", grainAmountText);
    b.Field("populationAmountText", populationAmountText);
    b.Field("creatureNumber", creatureNumber);
    b.Field("creatureNumberText", creatureNumberText);
    b.Field("endWaveButton", endWaveButton);
    b.Field("pauseButton", pauseButton);
    b.Field("returnToMainButton", returnToMainButton);
    b.Field("gameSpeedButton", gameSpeedButton);
    b.Field("gameSpeedIndex", gameSpeedIndex);
    b.Field("gameSpeedList", gameSpeedList);
    b.Field("speedText", speedText);
    b.Field("autoButton", autoButton);
    b.Field("autoButtonGlow", autoButtonGlow);
    b.Field("skillAutoButton", skillAutoButton);
    b.Field("skillAutoButtonGlow", skillAutoButtonGlow);
    b.Field("cameraButton", cameraButton);
    b.Field("cameraButton_inBattle", cameraButton_inBattle);
    b.Field("cameraButton_2", cameraButton_2);
    b.Field("equipDisplayModeButton", equipDisplayModeButton);
    b.Field("equipDisplayModeButton_inBattle", equipDisplayModeButton_inBattle);
    b.Field("battleStartPopup", battleStartPopup, "template");
    b.Field("battleStartPopup_current", battleStartPopup_current);
    b.Field("forceEndPopup", forceEndPopup, "template");
    b.Field("forceEndPopup_current", forceEndPopup_current);
    b.Field("pausePopup", pausePopup, "template");
    b.Field("pausePopup_current", pausePopup_current);
    b.Field("gameBattleManager", gameBattleManager);
    b.Field("gameSceneManager", gameSceneManager);
    b.Field("tutorialManager", tutorialManager);
    b.Field("quickChnageButton_1", quickChnageButton_1);
    b.Field("quickChnageButton_2", quickChnageButton_2);
    b.Field("quickChnageButton_3", quickChnageButton_3);
    b.Field("quickChnageButton_4", quickChnageButton_4);
    b.Field("numberImage_1", numberImage_1);
    b.Field("numberImage_2", numberImage_2);
    b.Field("numberImage_3", numberImage_3);
    b.Field("numberImage_4", numberImage_4);
    b.Field("prebattleButtonGrp", prebattleButtonGrp);
    b.Field("inBattleButtonGrp", inBattleButtonGrp);
    b.Field("forceEnded", forceEnded);
}

// Uses the stored pointer only while battleRef_ still resolves, which keeps a destroyed manager
// from being touched. Otherwise it asks for the current battle, which can be null, so callers
// check the result.
GameBattleManager* InBattleTopCanvas::Battle() const {
    if (gameBattleManager && battleRef_.Get()) return gameBattleManager;
    return GameBattleManager::Current();
}

engine::GameObject* InBattleTopCanvas::Make(const AssetPtr& asset) {
    return MakePopup(asset, "the top bar");
}

void InBattleTopCanvas::Start() {
    // The wave word is part of a text built in code, so a language change has to run UpdateData
    // again to rebuild it.
    language_.Follow([this] { UpdateData(); });
    gameBattleManager = GameBattleManager::Current();
    // The reference must be set together with the raw pointer: Battle and Unsubscribe trust
    // gameBattleManager only as long as this reference is alive.
    battleRef_.Reset(gameBattleManager);
    gameSceneManager = GameSceneManager::Instance();
    tutorialManager = TutorialLink::Manager();
    if (gameSceneManager) {
        gameSceneManager->waveStartEvent.Subscribe(this, &InBattleTopCanvas::WaveBegin);
        gameSceneManager->waveEndEvent.Subscribe(this, &InBattleTopCanvas::WaveEnd);
    }
    if (gameBattleManager) {
        gameBattleManager->creatureKilledEvent.Subscribe(this,
                                                         &InBattleTopCanvas::UpdateCreatureNumber);
        gameBattleManager->resourceUpdateEvent.Subscribe(this, &InBattleTopCanvas::ResourceUpdate);
        gameBattleManager->battleLocalResourceUpdateEvent.Subscribe(
            this, &InBattleTopCanvas::ResourceInBattleUpdate);
    }
    TutorialLink::Subscribe(TutorialState::Tutorial_DefensiveWall_InBattle_1, this,
                            &InBattleTopCanvas::Tutorial_DefensiveWall_InBattle_1);
    TutorialLink::Subscribe(TutorialState::Tutorial_DefensiveWall_BattleEnded, this,
                            &InBattleTopCanvas::Tutorial_DefensiveWall_BattleEnded);
    // Arms Unsubscribe, which does nothing until this flag is set.
    subscribed_ = true;

    // Pairs a button with its click handler so that one loop can hook them all and skip the ones
    // that are null. Two buttons may share a handler, as the pre-battle and in-battle versions of
    // the camera and equipment buttons do.
    struct Hook {
        engine::Button* button;
        void (InBattleTopCanvas::*handler)();
    };
    for (Hook h :
         {Hook{startWaveButton, &InBattleTopCanvas::StartNextWave},
          Hook{endWaveButton, &InBattleTopCanvas::ForceEnd},
          Hook{pauseButton, &InBattleTopCanvas::Pause},
          Hook{returnToMainButton, &InBattleTopCanvas::ReturnToMainButton_Clicked},
          Hook{equipDisplayModeButton, &InBattleTopCanvas::EquipDisplayModeButton_Clicked},
          Hook{equipDisplayModeButton_inBattle, &InBattleTopCanvas::EquipDisplayModeButton_Clicked},
          Hook{gameSpeedButton, &InBattleTopCanvas::GameSpeedChange},
          Hook{autoButton, &InBattleTopCanvas::AutoButtonClicked},
          Hook{skillAutoButton, &InBattleTopCanvas::SkillAutoButtonClicked},
          Hook{cameraButton, &InBattleTopCanvas::CameraButton_Clicked},
          Hook{cameraButton_inBattle, &InBattleTopCanvas::CameraButton_Clicked},
          Hook{cameraButton_2, &InBattleTopCanvas::CameraButton_2_Clicked}}) {
        if (h.button) h.button->onClick.Subscribe(this, h.handler);
    }
    engine::Button* slots[4] = {quickChnageButton_1, quickChnageButton_2, quickChnageButton_3,
                                quickChnageButton_4};
    for (int32_t n = 1; n <= 4; ++n) {
        if (engine::Button* b = slots[n - 1]) {
            // The slot number is captured by value, since n changes with each pass of the loop; by
            // reference, every button would use a variable that no longer exists.
            b->onClick.Subscribe(b, [this, n] { SetQuickWeaponIndex(n); });
        }
    }

    UpdateData();
    ResourceUpdate();
    // The bar starts in its pre-battle look; WaveBegin swaps the two groups.
    SetActive(prebattleButtonGrp, true);
    SetActive(inBattleButtonGrp, false);
    // What the bar shows of the settings it keeps: the speed, the automatic modes, the slot.
    if (speedText) speedText->text = SpeedText(GetCurrentGameSpeed());
    ShowAutoState();
    // Without a battle manager the first slot is marked.
    ShowQuickSlot(gameBattleManager ? gameBattleManager->quickWeaponIndex : 1);
}

// Called from both OnDisable and OnDestroy; the flag makes the second call do nothing. It undoes
// the event and tutorial subscriptions made in Start, so a new one there needs its counterpart
// here.
void InBattleTopCanvas::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &InBattleTopCanvas::WaveBegin);
        scenes->waveEndEvent.Unsubscribe(this, &InBattleTopCanvas::WaveEnd);
    }
    // Does not go through Battle(), which could return a different, newer manager than the one
    // Start subscribed to. If the original is gone, there is nothing to take back.
    if (GameBattleManager* battle = battleRef_.Get() ? gameBattleManager : nullptr) {
        battle->creatureKilledEvent.Unsubscribe(this, &InBattleTopCanvas::UpdateCreatureNumber);
        battle->resourceUpdateEvent.Unsubscribe(this, &InBattleTopCanvas::ResourceUpdate);
        battle->battleLocalResourceUpdateEvent.Unsubscribe(
            this, &InBattleTopCanvas::ResourceInBattleUpdate);
    }
    TutorialLink::Unsubscribe(TutorialState::Tutorial_DefensiveWall_InBattle_1, this,
                              &InBattleTopCanvas::Tutorial_DefensiveWall_InBattle_1);
    TutorialLink::Unsubscribe(TutorialState::Tutorial_DefensiveWall_BattleEnded, this,
                              &InBattleTopCanvas::Tutorial_DefensiveWall_BattleEnded);
}

void InBattleTopCanvas::OnDisable() {
    Unsubscribe();
}

void InBattleTopCanvas::OnDestroy() {
    Unsubscribe();
}

float InBattleTopCanvas::GetCurrentGameSpeed() const {
    return GameSpeedAt(gameSpeedList, gameSpeedIndex);
}

void InBattleTopCanvas::UpdateCreatureNumber() {
    GameBattleManager* battle = Battle();
    if (creatureNumberText && battle) {
        creatureNumberText->text = std::to_string(battle->GetCreatureNumber());
    }
}

// Refreshes the wave label and the population. With a stored NextLevel of 12 and the English word,
// the label reads "Wave 12".
void InBattleTopCanvas::UpdateData() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (nextWaveText)
        nextWaveText->text = WaveWord() + " " + data->ReadUserData(UserDataType::NextLevel);
    if (populationAmountText) populationAmountText->text = ReadTopBarFigures(*data).population;
}

// Writes the saved gold, gem and grain figures, then lets UpdateData refresh the rest.
void InBattleTopCanvas::ResourceUpdate() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const TopBarFigures figures = ReadTopBarFigures(*data);
    if (goldAmountText) goldAmountText->text = figures.gold;
    if (gemAmountText) gemAmountText->text = figures.gem;
    if (grainAmountText) grainAmountText->text = figures.grain;
    UpdateData();
}

// Writes to the same label as ResourceUpdate, but with the gold of the running battle, so the
// label shows whichever of the two handlers ran last.
void InBattleTopCanvas::ResourceInBattleUpdate() {
    GameBattleManager* battle = Battle();
    if (goldAmountText && battle) {
        goldAmountText->text = NumberRules::Compact(battle->InBattleGold());
    }
}

// Reached from the start button and from AutomaticStart, so an automatic start plays the click
// sound too.
void InBattleTopCanvas::StartNextWave() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->SceneTransition(SceneState::StartWave);
    }
    battleStartPopup_current = Make(battleStartPopup);
    // A new wave clears the mark left by ForceEnd, so that its end can lead to an automatic start
    // again.
    forceEnded = false;
    if (auto next = TutorialPolicy(TutorialLink::Current()).StepOnWaveStart()) {
        TutorialLink::MoveTo(*next);
    }
}

void InBattleTopCanvas::WaveBegin() {
    SetActive(prebattleButtonGrp, false);
    SetActive(inBattleButtonGrp, true);
    SetActive(creatureNumber, true);
    SetActive(endWaveButton, true);
    SetActive(pauseButton, true);
    SetActive(startWaveButton, false);
    // The button's parent is hidden rather than the button itself, so whatever else sits under
    // that parent disappears with it. WaveEnd shows the same parent again.
    if (returnToMainButton) {
        if (engine::GameObject* parent = returnToMainButton->GetObject().Parent())
            parent->SetActive(false);
    }
    // Applies the chosen speed at the start of each wave, which also lifts a time scale of zero
    // left by Pause or ForceEnd.
    GetScene().GetTime().timeScale = GetCurrentGameSpeed();
    UpdateData();
}

void InBattleTopCanvas::WaveEnd() {
    SetActive(prebattleButtonGrp, true);
    SetActive(inBattleButtonGrp, false);
    SetActive(creatureNumber, false);
    SetActive(endWaveButton, false);
    SetActive(pauseButton, false);
    SetActive(startWaveButton, true);
    // Showing the button is not enough: an earlier automatic start may have left it disabled.
    EnableDisableButton(startWaveButton, true);
    if (returnToMainButton) {
        if (engine::GameObject* parent = returnToMainButton->GetObject().Parent())
            parent->SetActive(true);
    }
    engine::Log::Debug("waveEnd");
    UpdateData();
    // Comes after the button changes above, so that a handler run by the new tutorial step has the
    // last word over them.
    if (auto next = TutorialPolicy(TutorialLink::Current()).StepOnWaveEnd()) {
        TutorialLink::MoveTo(*next);
    }
    GameBattleManager* battle = Battle();
    // A wave the player chose to break off does not lead into the next one, even in automatic
    // mode.
    if (battle && battle->autoMode == AutoMode::Auto && !forceEnded) {
        // Blocks a manual press during the wait, which could otherwise start the wave a second
        // time. AutomaticStart enables the button again if it decides not to start.
        EnableDisableButton(startWaveButton, false);
        // Stops a start that is still pending, so that at most one is waiting.
        if (autoStart_) StopRoutine(autoStart_);
        autoStart_ = StartRoutine(AutomaticStartLater());
    }
}

// Leaves a second between the end of a wave and the next start, in which the player can still
// switch automatic mode off.
engine::Routine InBattleTopCanvas::AutomaticStartLater() {
    co_await engine::WaitForSeconds{1.0f};
    AutomaticStart();
}

// Checks the mode again because it may have changed during the wait, and also requires that the
// last battle was won. If either fails, the start button is handed back to the player.
void InBattleTopCanvas::AutomaticStart() {
    // Zero means no start is pending. The routine that calls this is at its last step, so a later
    // WaveEnd must not try to stop it.
    autoStart_ = 0;
    GameBattleManager* battle = Battle();
    if (battle && battle->autoMode == AutoMode::Auto && battle->wonPreviousBattle) {
        engine::Log::Debug("AutomaticWaveStart");
        StartNextWave();
    } else {
        EnableDisableButton(startWaveButton, true);
    }
}

void InBattleTopCanvas::ForceEnd() {
    PlayClickSound();
    // Freezes the game while the popup is open. Here, only WaveBegin and GameSpeedChange set the
    // scale back to the chosen speed.
    GetScene().GetTime().timeScale = 0.0f;
    forceEndPopup_current = Make(forceEndPopup);
    EnableDisableButton(startWaveButton, true);
    // Set as soon as the popup opens; WaveEnd reads it to hold back the automatic start.
    forceEnded = true;
}

void InBattleTopCanvas::Pause() {
    PlayClickSound();
    GetScene().GetTime().timeScale = 0.0f;
    pausePopup_current = Make(pausePopup);
}

void InBattleTopCanvas::ReturnToMainButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) {
        scenes->SceneTransition(SceneState::Frontline_Menu);
    }
}

void InBattleTopCanvas::EquipDisplayModeButton_Clicked() {
    PlayClickSound();
    if (GameBattleManager* battle = Battle()) battle->EquipDisplayModeToggleEventInvoke();
}

// Slots are numbered from 1 to 4. The new number is stored before UpdateAllUnitsWeapons runs, so
// it is already in place during that refresh. Without a battle only the sounds and the marks
// change.
void InBattleTopCanvas::SetQuickWeaponIndex(int32_t n) {
    GameBattleManager* battle = Battle();
    if (battle) battle->quickWeaponIndex = n;
    PlayClickSound();
    PlayEquipSound();
    if (battle) battle->UpdateAllUnitsWeapons();
    ShowQuickSlot(n);
}

// Paints the chosen mark white and the others black: for n = 3, numberImage_3 turns white and 1, 2
// and 4 turn black. An n outside 1 to 4 leaves them all black.
void InBattleTopCanvas::ShowQuickSlot(int32_t n) {
    engine::Image* marks[4] = {numberImage_1, numberImage_2, numberImage_3, numberImage_4};
    for (int32_t i = 1; i <= 4; ++i) {
        if (engine::Image* mark = marks[i - 1]) {
            mark->color = i == n ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 1);
        }
    }
}

// The index has to move first, because both the label and the time scale are taken from the speed
// it selects. The new speed takes effect at once, also between waves.
void InBattleTopCanvas::GameSpeedChange() {
    PlayClickSound();
    gameSpeedIndex = NextGameSpeedIndex(gameSpeedIndex, gameSpeedList.size());
    float speed = GetCurrentGameSpeed();
    if (speedText) speedText->text = SpeedText(speed);
    GetScene().GetTime().timeScale = speed;
}

// Brings the glows in line with the battle manager's modes; without a battle they are all off. The
// skill button is shown only in automatic mode, while its glow follows isSkillAuto alone.
void InBattleTopCanvas::ShowAutoState() {
    GameBattleManager* battle = Battle();
    bool automatic = battle && battle->autoMode == AutoMode::Auto;
    SetActive(autoButtonGlow, automatic);
    SetActive(skillAutoButton, automatic);
    SetActive(skillAutoButtonGlow, battle && battle->isSkillAuto);
}

void InBattleTopCanvas::AutoButtonClicked() {
    PlayClickSound();
    GameBattleManager* battle = Battle();
    if (!battle) return;
    // Leaves isSkillAuto untouched, so the skill setting is still there when automatic mode
    // returns. Switching the mode on starts no wave by itself; it is read when a wave ends.
    battle->autoMode = battle->autoMode == AutoMode::Auto ? AutoMode::Manual : AutoMode::Auto;
    ShowAutoState();
}

void InBattleTopCanvas::SkillAutoButtonClicked() {
    PlayClickSound();
    GameBattleManager* battle = Battle();
    if (!battle) return;
    battle->isSkillAuto = !battle->isSkillAuto;
    ShowAutoState();
}

void InBattleTopCanvas::CameraButton_Clicked() {
    PlayClickSound();
    GameBattleManager* battle = Battle();
    // Each link may be absent: without a battle, an environment or a wall in it, the press only
    // makes its sound.
    engine::GameObject* env = battle ? battle->Environment() : nullptr;
    if (auto* wall = env ? env->GetComponentInChildren<DefensiveWallEnvironment>(true) : nullptr) {
        wall->SetNextCameraTransform();
    }
}

// Works like CameraButton_Clicked, but steps through the wall's second set of camera moves.
void InBattleTopCanvas::CameraButton_2_Clicked() {
    PlayClickSound();
    GameBattleManager* battle = Battle();
    engine::GameObject* env = battle ? battle->Environment() : nullptr;
    if (auto* wall = env ? env->GetComponentInChildren<DefensiveWallEnvironment>(true) : nullptr) {
        wall->SetNextCameraTransform_2();
    }
}

void InBattleTopCanvas::OnTutorialBattleEnter() {
    // Everything is disabled first and the start button enabled after it; in the other order the
    // player would have nothing to press.
    EnableDisableAllButtons(false);
    EnableDisableButton(startWaveButton, true);
    ActivateDeActivateButtonGlow(startWaveButton, true);
}

void InBattleTopCanvas::Tutorial_DefensiveWall_InBattle_1() {
    EnableDisableAllButtons(false);
    StartRoutine(CameraTour());
}

// Moves the camera five times, at 3, 6, 9, 12 and 15 seconds. It calls the handler directly, so it
// works although the tutorial has just disabled the buttons, and each move plays the click sound.
engine::Routine InBattleTopCanvas::CameraTour() {
    for (int step = 0; step < 5; ++step) {
        co_await engine::WaitForSeconds{3.0f};
        CameraButton_Clicked();
    }
}

// Leaves the return button as the only one enabled here and moves the glow to it from the start
// button. Its parent is shown first, since WaveBegin hid it and the button would otherwise stay
// out of sight.
void InBattleTopCanvas::Tutorial_DefensiveWall_BattleEnded() {
    EnableDisableAllButtons(false);
    ActivateDeActivateButtonGlow(startWaveButton, false);
    if (returnToMainButton) {
        if (engine::GameObject* parent = returnToMainButton->GetObject().Parent())
            parent->SetActive(true);
        EnableDisableButton(returnToMainButton, true);
        ActivateDeActivateButtonGlow(returnToMainButton, true);
    }
}

}  // namespace game
