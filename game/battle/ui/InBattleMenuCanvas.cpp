/*
 * Runs the battle's skill bar and wall display. Start finds the managers, sets each skill's
 * cooldown or locks its button, and subscribes to wave, battle, wall and tutorial events. A skill
 * is used through Clicked, which takes the gold, starts the cooldown and calls RunAction; the
 * automatic path enters through Auto, which may hold the skill back first. Update then counts the
 * cooldown until the skill is active again. The slots point at the bar's own fields, so loops over
 * the skills and the named fields work on the same data.
 */
#include "game/battle/ui/InBattleMenuCanvas.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/AirstrikeSkill.h"
#include "game/battle/ElectricFenceSkill.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/MortarSkill.h"
#include "game/battle/ShortText.h"
#include "game/battle/WaveGoldRules.h"
#include "game/battle/ui/TutorialLink.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/data/TableValues.h"

namespace game {

// The strings follow the field names letter by letter, including CoolTime for repair and grenade
// but Cooltime for the other three. A key changed on one side only no longer matches the data that
// uses it.
void InBattleMenuCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("dataManager", dataManager);
    b.Field("gameSceneManager", gameSceneManager);
    b.Field("tutorialManager", tutorialManager);
    b.Field("gameBattleManager", gameBattleManager);
    b.Field("repairLock", repairLock);
    b.Field("grenadeLock", grenadeLock);
    b.Field("mortarLock", mortarLock);
    b.Field("airstrikeLock", airstrikeLock);
    b.Field("electricFenceLock", electricFenceLock);
    b.Field("buttonsActive", buttonsActive);

    b.Field("repairButton", repairButton);
    b.Field("repairCooltimeImage", repairCooltimeImage);
    b.Field("repairCooltimeText", repairCooltimeText);
    b.Field("repairButtonCoolTime", repairButtonCoolTime);
    b.Field("repairButtonCoolTimeCounter", repairButtonCoolTimeCounter);
    b.Field("repairButton_Active", repairButton_Active);
    b.Field("repairSkillCost", repairSkillCost);

    b.Field("grenadeButton", grenadeButton);
    b.Field("grenadeCooltimeImage", grenadeCooltimeImage);
    b.Field("grenadeCooltimeText", grenadeCooltimeText);
    b.Field("grenadeButtonCoolTime", grenadeButtonCoolTime);
    b.Field("grenadeButtonCoolTimeCounter", grenadeButtonCoolTimeCounter);
    b.Field("grenadeButton_Active", grenadeButton_Active);
    b.Field("grenadeSkillCost", grenadeSkillCost);

    b.Field("mortarButton", mortarButton);
    b.Field("mortarCooltimeImage", mortarCooltimeImage);
    b.Field("mortarCooltimeText", mortarCooltimeText);
    b.Field("mortarButtonCooltime", mortarButtonCooltime);
    b.Field("mortarButtonCooltimeCounter", mortarButtonCooltimeCounter);
    b.Field("mortarButton_Active", mortarButton_Active);
    b.Field("mortarSkillCost", mortarSkillCost);

    b.Field("airstrikeButton", airstrikeButton);
    b.Field("airstrikeCooltimeImage", airstrikeCooltimeImage);
    b.Field("airstrikeCooltimeText", airstrikeCooltimeText);
    b.Field("airstrikeButtonCooltime", airstrikeButtonCooltime);
    b.Field("airstrikeButtonCooltimeCounter", airstrikeButtonCooltimeCounter);
    b.Field("airstrikeButton_Active", airstrikeButton_Active);
    b.Field("airstrikeSkillCost", airstrikeSkillCost);

    b.Field("electricFenceButton", electricFenceButton);
    b.Field("electricFenceCooltimeImage", electricFenceCooltimeImage);
    b.Field("electricFenceCooltimeText", electricFenceCooltimeText);
    b.Field("electricFenceButtonCooltime", electricFenceButtonCooltime);
    b.Field("electricFenceButtonCooltimeCounter", electricFenceButtonCooltimeCounter);
    b.Field("electricFenceButton_Active", electricFenceButton_Active);
    b.Field("electricFenceSkillCost", electricFenceSkillCost);

    b.Field("mortarSkillManager", mortarSkillManager);
    b.Field("airstrikeSkillManager", airstrikeSkillManager);
    b.Field("electricFenceSkillManager", electricFenceSkillManager);

    b.Field("defensiveWallLevel_text", defensiveWallLevel_text);
    b.Field("defensiveWallHealth_current_text", defensiveWallHealth_current_text);
    b.Field("defensiveWallProgressBar", defensiveWallProgressBar);
    b.Field("defensiveWallHealth_max", defensiveWallHealth_max);
    b.Field("levelStringText", levelStringText);
    b.Field("defensiveWallStringText", defensiveWallStringText);

    b.Field("grenadeSkillCost_Amount", grenadeSkillCost_Amount);
    b.Field("repairSkillCost_Amount", repairSkillCost_Amount);
    b.Field("mortarSkillCost_Amount", mortarSkillCost_Amount);
    b.Field("airstrikeSkillCost_Amount", airstrikeSkillCost_Amount);
    b.Field("electricFenceSkillCost_Amount", electricFenceSkillCost_Amount);
}

// Each slot holds the addresses of fields of this very object, not their values, so buttons and
// texts bound after construction are seen through it. For the same reason a slot is good only for
// the bar that built it: copied into another bar, it would still point at the first one's fields.
InBattleMenuCanvas::InBattleMenuCanvas()
    : slots_{{BattleSkill::Grenade, &grenadeButton, &grenadeCooltimeImage, &grenadeCooltimeText,
              &grenadeButtonCoolTime, &grenadeButtonCoolTimeCounter, &grenadeButton_Active,
              &grenadeSkillCost, &grenadeSkillCost_Amount, &grenadeLock},
             {BattleSkill::Repair, &repairButton, &repairCooltimeImage, &repairCooltimeText,
              &repairButtonCoolTime, &repairButtonCoolTimeCounter, &repairButton_Active,
              &repairSkillCost, &repairSkillCost_Amount, &repairLock},
             {BattleSkill::Mortar, &mortarButton, &mortarCooltimeImage, &mortarCooltimeText,
              &mortarButtonCooltime, &mortarButtonCooltimeCounter, &mortarButton_Active,
              &mortarSkillCost, &mortarSkillCost_Amount, &mortarLock},
             {BattleSkill::Airstrike, &airstrikeButton, &airstrikeCooltimeImage,
              &airstrikeCooltimeText, &airstrikeButtonCooltime, &airstrikeButtonCooltimeCounter,
              &airstrikeButton_Active, &airstrikeSkillCost, &airstrikeSkillCost_Amount,
              &airstrikeLock},
             {BattleSkill::ElectricFence, &electricFenceButton, &electricFenceCooltimeImage,
              &electricFenceCooltimeText, &electricFenceButtonCooltime,
              &electricFenceButtonCooltimeCounter, &electricFenceButton_Active,
              &electricFenceSkillCost, &electricFenceSkillCost_Amount, &electricFenceLock}} {}

// The skill's enum value is the index, so the order of the slots in the constructor must match the
// order of BattleSkill. A skill added in the middle of the enum needs its slot at the same place.
InBattleMenuCanvas::Slot& InBattleMenuCanvas::SlotOf(BattleSkill skill) {
    return slots_[static_cast<size_t>(skill)];
}

const InBattleMenuCanvas::Slot& InBattleMenuCanvas::SlotOf(BattleSkill skill) const {
    return slots_[static_cast<size_t>(skill)];
}

// Prefers the battle remembered in Start, but only while battleRef_ still finds it alive;
// otherwise it asks for the current one. The result can be null, so callers check it.
GameBattleManager* InBattleMenuCanvas::Battle() const {
    if (gameBattleManager && battleRef_.Get()) return gameBattleManager;
    return GameBattleManager::Current();
}

void InBattleMenuCanvas::Start() {
    language_.Follow([this] { Retranslate(); });
    // Kept in a field so that the level chosen for the mortar and the airstrike at the end of
    // Start rests on the state the bar began in, even if a step in between changes it.
    stateAtStart_ = TutorialLink::Current();
    dataManager = DataManager::Instance();
    SkillCostUpdate();
    gameBattleManager = GameBattleManager::Current();
    battleRef_.Reset(gameBattleManager);
    gameSceneManager = GameSceneManager::Instance();
    tutorialManager = TutorialLink::Manager();
    // A manager already set is kept; the scene is searched only for those still null.
    if (!mortarSkillManager) mortarSkillManager = GetScene().FindObjectOfType<MortarSkillManager>();
    if (!airstrikeSkillManager)
        airstrikeSkillManager = GetScene().FindObjectOfType<AirstrikeSkillManager>();
    if (!electricFenceSkillManager)
        electricFenceSkillManager = GetScene().FindObjectOfType<ElectricFenceSkillManager>();

    if (gameSceneManager) {
        gameSceneManager->waveStartEvent.Subscribe(this, &InBattleMenuCanvas::ActivateButtons);
        gameSceneManager->waveEndEvent.Subscribe(this, &InBattleMenuCanvas::DeActivateButtons);
    }
    if (grenadeButton)
        grenadeButton->onClick.Subscribe(this, &InBattleMenuCanvas::GrenadeButton_Clicked);
    if (repairButton)
        repairButton->onClick.Subscribe(this, &InBattleMenuCanvas::RepairButton_Clicked);
    if (mortarButton)
        mortarButton->onClick.Subscribe(this, &InBattleMenuCanvas::MortarButton_Clicked);
    if (airstrikeButton)
        airstrikeButton->onClick.Subscribe(this, &InBattleMenuCanvas::AirstrikeButton_Clicked);
    if (electricFenceButton) {
        electricFenceButton->onClick.Subscribe(this,
                                               &InBattleMenuCanvas::ElectricFenceButton_Clicked);
    }

    if (dataManager) {
        // These three take their cooldown from the player's own level. The mortar and the
        // airstrike come at the end of Start, because their level may be the tutorial's instead.
        for (BattleSkill skill :
             {BattleSkill::Repair, BattleSkill::Grenade, BattleSkill::ElectricFence}) {
            SetUpCooldown(skill, dataManager->ReadUserData(SkillLevelKey(skill)));
        }
    }
    InitializeSkills();

    if (gameSceneManager) {
        // The second handler on waveEndEvent, beside DeActivateButtons. Unsubscribe has to remove
        // both.
        gameSceneManager->waveEndEvent.Subscribe(this, &InBattleMenuCanvas::InitializeSkills);
    }
    if (GameBattleManager* battle = Battle()) {
        battle->resourceUpdateEvent.Subscribe(this, &InBattleMenuCanvas::SkillCostUpdate);
        battle->Wall().changedEvent.Subscribe(this, &InBattleMenuCanvas::WallChanged);
        battle->wallStruckEvent.Subscribe(this, &InBattleMenuCanvas::WallStruck);
    }
    // Marks that there is something to undo. Unsubscribe does nothing until this is set, so a bar
    // disabled before its Start leaves the events alone.
    subscribed_ = true;
    // Only this handler's result is remembered, because only this one is dropped on disabling; the
    // two below stay until OnDestroy.
    tutorialSubscribed_ =
        TutorialLink::Subscribe(TutorialState::Tutorial_DefensiveWall_Enter_2_2, this,
                                &InBattleMenuCanvas::Tutorial_DefensiveWall_Enter_2_2);
    TutorialLink::Subscribe(TutorialState::Tutorial_DefensiveWall_InBattle_2, this,
                            &InBattleMenuCanvas::Tutorial_DefensiveWall_InBattle_2);
    TutorialLink::Subscribe(TutorialState::Tutorial_DefensiveWall_BattleEnded, this,
                            &InBattleMenuCanvas::Tutorial_DefensiveWall_BattleEnded);

    // The tutorial's battle lends the mortar and the airstrike at their tutorial row.
    if (dataManager) {
        for (BattleSkill skill : {BattleSkill::Airstrike, BattleSkill::Mortar}) {
            SetUpCooldown(skill, SkillLevelUsed(skill, stateAtStart_,
                                                dataManager->ReadUserData(SkillLevelKey(skill))));
        }
    }
}

// Gives the slot its cooldown, or locks the button when the skill is not bought or no cooldown can
// be read. Success only stores the number: it does not make a button interactable again or hide a
// lock. dataManager is dereferenced unchecked, so callers must test it first.
void InBattleMenuCanvas::SetUpCooldown(BattleSkill skill, const std::string& level) {
    Slot& s = SlotOf(skill);
    std::string error;
    std::optional<float> cooldown;
    if (SkillBought(level, SkillLevelKey(skill), error)) {
        cooldown = SkillCooldown(*dataManager, skill, level, error);
    }
    // An empty error with no cooldown locks the slot without a log line; only a reported error is
    // logged.
    if (!error.empty()) engine::Log::Error("the skill bar locks a skill: " + error);
    if (cooldown) {
        *s.cooldown = *cooldown;
        return;
    }
    if (*s.button) (*s.button)->interactable = false;
    if (*s.lock) (*s.lock)->SetActive(true);
}

void InBattleMenuCanvas::Unsubscribe() {
    // Both OnDisable and OnDestroy come through here, and the flag makes the second call harmless.
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &InBattleMenuCanvas::ActivateButtons);
        scenes->waveEndEvent.Unsubscribe(this, &InBattleMenuCanvas::DeActivateButtons);
        scenes->waveEndEvent.Unsubscribe(this, &InBattleMenuCanvas::InitializeSkills);
    }
    // The events belong to the battle that was subscribed to, so this uses the remembered one and
    // not Battle(), which could return a newer battle. If it is already gone, its pointer must not
    // be touched and there is nothing left to unsubscribe from.
    if (GameBattleManager* battle = battleRef_.Get() ? gameBattleManager : nullptr) {
        battle->resourceUpdateEvent.Unsubscribe(this, &InBattleMenuCanvas::SkillCostUpdate);
        battle->Wall().changedEvent.Unsubscribe(this, &InBattleMenuCanvas::WallChanged);
        battle->wallStruckEvent.Unsubscribe(this, &InBattleMenuCanvas::WallStruck);
    }
    if (tutorialSubscribed_) {
        tutorialSubscribed_ = false;
        TutorialLink::Unsubscribe(TutorialState::Tutorial_DefensiveWall_Enter_2_2, this,
                                  &InBattleMenuCanvas::Tutorial_DefensiveWall_Enter_2_2);
    }
}

void InBattleMenuCanvas::OnDisable() {
    Unsubscribe();
}

void InBattleMenuCanvas::OnDestroy() {
    Unsubscribe();
    // The handlers kept past disabling go with the bar.
    TutorialLink::Unsubscribe(TutorialState::Tutorial_DefensiveWall_InBattle_2, this,
                              &InBattleMenuCanvas::Tutorial_DefensiveWall_InBattle_2);
    TutorialLink::Unsubscribe(TutorialState::Tutorial_DefensiveWall_BattleEnded, this,
                              &InBattleMenuCanvas::Tutorial_DefensiveWall_BattleEnded);
}

// Formats the wall's health into a local ShortText and passes a view of it on. The view is good
// only while that local lives, so the receiver must copy what it wants to keep.
void InBattleMenuCanvas::WallChanged() {
    if (GameBattleManager* battle = Battle()) {
        ShortText current("%d", battle->Wall().Current());
        UpdateDefensiveWall(current.view);
    }
}

void InBattleMenuCanvas::WallStruck() {
    // Automatic skills answer a blow on the wall with repair and the fence.
    GameBattleManager* battle = Battle();
    // Both switches must be on: automatic battle alone does not let the skills answer by
    // themselves.
    if (!battle || battle->autoMode != AutoMode::Auto || !battle->isSkillAuto) return;
    Repair_Auto();
    ElectricFence_Auto();
}

// Makes all skills usable at once, at the bar's start and at each wave's end, so that a cooldown
// does not carry over into the next wave. The loop casts 0 up to battleSkillCount - 1 to
// BattleSkill, which needs the enum's values to run without gaps.
void InBattleMenuCanvas::InitializeSkills() {
    for (int i = 0; i < battleSkillCount; ++i) {
        Slot& s = SlotOf(static_cast<BattleSkill>(i));
        *s.counter = kReady;
        *s.active = true;
    }
}

// Refreshes the price each slot charges together with the text that shows it. It runs on the
// battle's resource event, on a language change and early in Start, before the battle is known, so
// it must depend on nothing but the data manager, which it fetches itself if needed.
void InBattleMenuCanvas::SkillCostUpdate() {
    if (!dataManager) dataManager = DataManager::Instance();
    if (!dataManager) return;
    std::string units = dataManager->ReadUserData(UserDataType::UnitUnlocked);
    for (BattleSkill skill : {BattleSkill::Grenade, BattleSkill::Repair, BattleSkill::Mortar,
                              BattleSkill::Airstrike, BattleSkill::ElectricFence}) {
        std::string level = dataManager->ReadUserData(SkillLevelKey(skill));
        Slot& s = SlotOf(skill);
        SkillCostShown shown = CostShown(level, SkillLent(skill));
        // Leaves both the stored amount and the text as they are.
        if (shown == SkillCostShown::Unchanged) continue;
        if (shown == SkillCostShown::Free) {
            // Lent by the tutorial: nothing is charged, and the player sees that.
            *s.costAmount = 0;
            std::string word;
            if (LanguageManager* language = LanguageManager::Instance())
                word = language->GetName("Free");
            // The amount was set to 0 above, so a click on a lent skill asks the battle for 0
            // gold; the text alone would not make it free.
            if (*s.costText) (*s.costText)->text = FreeCostText(word);
            continue;
        }
        std::string error;
        auto price = SkillPrice(*dataManager, skill, level, units, error);
        if (!price) {
            engine::Log::Error("the skill bar keeps the old price: " + error);
            // Skipping the slot keeps its amount and text in step: a click still charges the price
            // that is shown. The other skills are still updated.
            continue;
        }
        *s.costAmount = *price;
        if (*s.costText) (*s.costText)->text = SkillCostText(*price);
    }
}

// Adds the frame's time to each counter and shows the cooldown. A click sets the counter to 0 and
// clears the active flag; from there frames of 0.02 seconds take it to 0.02, 0.04 and so on, until
// CooldownOver accepts it against the slot's cooldown and the skill becomes active again.
void InBattleMenuCanvas::Update() {
    float dt = GetScene().GetTime().deltaTime;
    for (BattleSkill skill : {BattleSkill::Grenade, BattleSkill::Mortar, BattleSkill::Repair,
                              BattleSkill::Airstrike, BattleSkill::ElectricFence}) {
        Slot& s = SlotOf(skill);
        *s.counter += dt;
        if (*s.cooltimeImage)
            (*s.cooltimeImage)->fillAmount = CooldownFill(*s.counter, *s.cooldown);
        if (CooldownOver(*s.counter, *s.cooldown)) {
            *s.counter = kReady;
            *s.active = true;
        }
        // Written after the reset above, so in the frame the cooldown ends the text is already
        // made from the ready counter, while the image was filled from the counted one.
        if (*s.cooltimeText) (*s.cooltimeText)->text = CooldownSecondsText(*s.counter, *s.cooldown);
    }
}

// Answers for the cooldown alone: a skill can be ready here while its button is locked, the bar is
// inactive or the gold is short.
bool InBattleMenuCanvas::SkillReady(BattleSkill skill) const {
    return *SlotOf(skill).active;
}

// The one way to use a skill, for a press and for the automatic path alike. The checks run in a
// fixed order: bar active, skill off cooldown, battle present, gold paid. Payment comes last, so a
// use refused by an earlier check costs nothing. In automatic mode refusals make no sound, since
// the player did not ask for the skill.
void InBattleMenuCanvas::Clicked(BattleSkill skill) {
    GameBattleManager* battle = Battle();
    bool automatic = battle && battle->autoMode == AutoMode::Auto;
    if (!buttonsActive) {
        if (!automatic) PlayICant();
        return;
    }
    if (!automatic || skill == BattleSkill::ElectricFence) PlayClickSound();
    Slot& s = SlotOf(skill);
    if (!*s.active) return;
    if (!battle) return;
    // The gold is taken here, not merely checked: a false result stops the use before the cooldown
    // starts, so the player can try again as soon as there is enough.
    if (!battle->PayWaveGold(*s.costAmount)) {
        if (!automatic) PlayICant();
        return;
    }
    if (automatic) PlayClickSound();
    // Grenade and repair act while their slot still counts as active; the other three act with the
    // cooldown already running. Code called from RunAction that asks SkillReady gets a different
    // answer in the two cases.
    bool actionFirst = skill == BattleSkill::Grenade || skill == BattleSkill::Repair;
    if (actionFirst) RunAction(skill);
    *s.counter = 0.0f;
    *s.active = false;
    if (!actionFirst) RunAction(skill);
    if (skill == BattleSkill::Mortar || skill == BattleSkill::Airstrike) {
        engine::Random* random = engine::Services::Get().random;
        // Without a random service the second voice line is played.
        if (random && random->Range(0, 2) == 0) {
            PlayIncoming();
        } else {
            PlayDestroyThem();
        }
    }
}

// Carries out a skill that is already paid for. It checks neither gold nor cooldown, so it should
// be reached through Clicked. For the last three skills Initialize is called on every use, not
// once as a setup.
void InBattleMenuCanvas::RunAction(BattleSkill skill) {
    GameBattleManager* battle = Battle();
    switch (skill) {
        case BattleSkill::Grenade:
            if (battle) battle->ThrowGrenade();
            break;
        case BattleSkill::Repair:
            if (battle) battle->SpawnEngineer();
            break;
        case BattleSkill::Mortar:
            if (mortarSkillManager) mortarSkillManager->Initialize();
            break;
        case BattleSkill::Airstrike:
            if (airstrikeSkillManager) airstrikeSkillManager->Initialize();
            break;
        case BattleSkill::ElectricFence:
            if (electricFenceSkillManager) electricFenceSkillManager->Initialize();
            break;
    }
    engine::Log::Debug("SkillUsed: " + std::string(SkillTableName(skill)));
}

void InBattleMenuCanvas::GrenadeButton_Clicked() {
    Clicked(BattleSkill::Grenade);
}
void InBattleMenuCanvas::RepairButton_Clicked() {
    Clicked(BattleSkill::Repair);
}
void InBattleMenuCanvas::MortarButton_Clicked() {
    Clicked(BattleSkill::Mortar);
}
void InBattleMenuCanvas::AirstrikeButton_Clicked() {
    Clicked(BattleSkill::Airstrike);
}
void InBattleMenuCanvas::ElectricFenceButton_Clicked() {
    Clicked(BattleSkill::ElectricFence);
}

void InBattleMenuCanvas::Auto(BattleSkill skill) {
    engine::Button* button = *SlotOf(skill).button;
    // Clicked does not look at the button's state, so this is what keeps a skill locked by
    // SetUpCooldown from being used automatically.
    if (!button || !button->IsInteractable()) return;
    // With both automatic modes on, the skills used by themselves spend beyond the wave's
    // winnings no more than half of what winning the wave pays. The battle keys, which press
    // through here too, are held only while those modes are on.
    GameBattleManager* battle = Battle();
    if (!dataManager) dataManager = DataManager::Instance();
    if (battle && dataManager && battle->autoMode == AutoMode::Auto && battle->isSkillAuto) {
        auto level = dataManager->ReadUserDataInt(UserDataType::NextLevel);
        // An unreadable level counts as 0 here.
        int64_t victoryGold = VictoryGoldOf(
            level.value_or(0), dataManager->proceduralLevelDataMapping.goldGainMultiplier);
        // Turned down, the skill makes no sound, spends nothing and starts no cooldown, so it can
        // be tried again at the next call.
        if (!AutoSkillMayPay(battle->GetStartGold(), battle->GetGoldGained(),
                             *SlotOf(skill).costAmount, victoryGold)) {
            return;
        }
    }
    Clicked(skill);
}

void InBattleMenuCanvas::Grenade_Auto() {
    Auto(BattleSkill::Grenade);
}
void InBattleMenuCanvas::Repair_Auto() {
    Auto(BattleSkill::Repair);
}
void InBattleMenuCanvas::Mortar_Auto() {
    Auto(BattleSkill::Mortar);
}
void InBattleMenuCanvas::Airstrike_Auto() {
    Auto(BattleSkill::Airstrike);
}
void InBattleMenuCanvas::ElectricFence_Auto() {
    Auto(BattleSkill::ElectricFence);
}

// Sets up the whole wall display and stores the level and maximum that later calls rely on. The
// bar is filled without comparing current and max, so this form suits a wall at full health; the
// one-argument form works out the ratio.
void InBattleMenuCanvas::UpdateDefensiveWall(std::string_view level, std::string_view max,
                                             std::string_view current) {
    if (LanguageManager* language = LanguageManager::Instance()) {
        levelStringText = language->GetName("Level");
        defensiveWallStringText = language->GetName("DefensiveWall");
    }
    wallLevel_ = std::string(level);
    if (defensiveWallLevel_text) defensiveWallLevel_text->text = levelStringText + " " + wallLevel_;
    if (defensiveWallHealth_current_text) {
        defensiveWallHealth_current_text->text = std::string(current) + "/" + std::string(max);
    }
    defensiveWallHealth_max = std::string(max);
    if (defensiveWallProgressBar) defensiveWallProgressBar->fillAmount = 1.0f;
}

// Rebuilds the texts that contain translated words. Before the first full wall update wallLevel_
// is empty and the level label is left alone, as it would show the word with no number. The costs
// are refreshed too, because a lent skill's text holds the translated word for free.
void InBattleMenuCanvas::Retranslate() {
    if (LanguageManager* language = LanguageManager::Instance()) {
        levelStringText = language->GetName("Level");
        defensiveWallStringText = language->GetName("DefensiveWall");
    }
    if (defensiveWallLevel_text && !wallLevel_.empty())
        defensiveWallLevel_text->text = levelStringText + " " + wallLevel_;
    SkillCostUpdate();
}

// Updates the health alone, against the maximum stored by the three-argument form, which should
// have run first. With a maximum of 200 and a current value of 150 the text becomes 150/200 and
// the bar 0.75; 250 would give 1.25 and is clamped to 1.
void InBattleMenuCanvas::UpdateDefensiveWall(std::string_view current) {
    if (defensiveWallHealth_current_text) {
        defensiveWallHealth_current_text->text =
            std::string(current) + "/" + defensiveWallHealth_max;
    }
    auto now = ParseTableNumber(current);
    auto max = ParseTableNumber(defensiveWallHealth_max);
    // A value that is no number, or a maximum of 0, leaves the bar where it was and avoids
    // dividing by zero; the text above has changed by then.
    if (defensiveWallProgressBar && now && max && *max != 0.0f) {
        defensiveWallProgressBar->fillAmount = std::clamp(*now / *max, 0.0f, 1.0f);
    }
}

// This handler goes when the bar is disabled, unlike the two below.
void InBattleMenuCanvas::Tutorial_DefensiveWall_Enter_2_2() {
    EnableDisableAllButtons(false);
}

// Turns on and highlights just the two skills whose level Start passes through SkillLevelUsed,
// which lets the tutorial lend them.
void InBattleMenuCanvas::Tutorial_DefensiveWall_InBattle_2() {
    EnableDisableButton(airstrikeButton, true);
    EnableDisableButton(mortarButton, true);
    ActivateDeActivateButtonGlow(airstrikeButton, true);
    ActivateDeActivateButtonGlow(mortarButton, true);
}

// Takes back the glow only; whether the two buttons can be pressed is not changed here.
void InBattleMenuCanvas::Tutorial_DefensiveWall_BattleEnded() {
    ActivateDeActivateButtonGlow(airstrikeButton, false);
    ActivateDeActivateButtonGlow(mortarButton, false);
}

}  // namespace game
