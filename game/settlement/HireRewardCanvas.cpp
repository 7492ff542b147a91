/*
 * Runs a panel that sells one more worker, soldier or resident and offers a reward for a watched
 * advertisement, with `mode` choosing the variant. Start connects the buttons and fills the texts,
 * Update tracks whether an advertisement is ready, and UpdateRewardAmount and UpdateWorkerAmount
 * recompute the offer, the count and the prices. A hire press is routed by mode to a method that
 * checks the limit, has the price and the new count saved together, and only then plays the coin
 * sound, updates the scene and refreshes the panel.
 */
#include "game/settlement/HireRewardCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/GameBattleManager.h"
#include "game/battle/ui/BattlePopups.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/frontend/AdRules.h"
#include "game/frontend/AdmobManager.h"
#include "game/settlement/BarrackEnvironment.h"
#include "game/settlement/BarrackManager.h"
#include "game/settlement/ProductionEnvironment.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/ResidentialEnvironment.h"
#include "game/settlement/ResidentialManager.h"
#include "game/settlement/ResidentialRules.h"

namespace game {

void HireRewardCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("mode", mode);
    b.Field("visibilityMode", visibilityMode);
    b.Field("hideButtonCanvasGrp", hideButtonCanvasGrp);
    b.Field("showButtonCanvasGrp", showButtonCanvasGrp);
    b.Field("hireCanvasGrp", hireCanvasGrp);
    b.Field("rewardCanvasGrp", rewardCanvasGrp);
    b.Field("hideButton", hideButton);
    b.Field("showButton", showButton);
    b.Field("rewardButton", rewardButton);
    b.Field("hireButton", hireButton);
    b.Field("reward_gem", reward_gem);
    b.Field("reward_gold", reward_gold);
    b.Field("buttonText", buttonText);
    b.Field("hire_gem", hire_gem);
    b.Field("hire_gold", hire_gold);
    b.Field("currentWorkerNumber", currentWorkerNumber);
    b.Field("hireButtonText", hireButtonText);
    b.Field("reward_gold_amount", reward_gold_amount);
    b.Field("reward_gem_amount", reward_gem_amount);
    b.Field("reward_grain_amount", reward_grain_amount);
    b.Field("workplaceManager", workplaceManager);
    b.Field("farmManager", farmManager);
    b.Field("residentialManager", residentialManager);
    b.Field("barrackManager", barrackManager);
    b.Field("waitingTextString", waitingTextString);
    b.Field("rewardTextString", rewardTextString);
    b.Field("hireTextString", hireTextString);
    b.Field("currentNumberTextString", currentNumberTextString);
    b.Field("maxReachedTextString", maxReachedTextString);
}

void HireRewardCanvas::Start() {
    // Only the wall's panel follows the waves. The flag is set once both subscriptions are made,
    // so OnDestroy undoes them only if they exist.
    if (mode == Mode::DefensiveWall) {
        if (GameSceneManager* scenes = GameSceneManager::Instance()) {
            scenes->waveStartEvent.Subscribe(this, &HireRewardCanvas::HideAll);
            scenes->waveEndEvent.Subscribe(this, &HireRewardCanvas::UnHideAll);
            subscribedWaves_ = true;
        }
    }
    // Fetched before the first refresh below, because UpdateWorkerAmount builds its texts from
    // these words.
    FetchTexts();
    // A language change fetches the words again and then rebuilds the texts made from them. The
    // reward button's label is not touched here: Update compares it with the current word and
    // replaces it when it differs.
    language_.Follow([this] {
        FetchTexts();
        UpdateRewardAmount();
        UpdateWorkerAmount();
    });
    // These lookups replace whatever Bind read into the four fields. The hire methods that need
    // one of them test it before use.
    workplaceManager = GetScene().FindWithTag("WorkplaceManager");
    farmManager = GetScene().FindWithTag("FarmManager");
    residentialManager = GetScene().FindWithTag("ResidentialManager");
    barrackManager = GetScene().FindWithTag("BarrackManager");
    // Set before the call of Update at the end, which enables the reward button only in the Show
    // state.
    visibilityMode = VisibilityMode::Show;
    if (hideButton) hideButton->onClick.Subscribe(this, &HireRewardCanvas::HideButton_Clicked);
    if (showButton) showButton->onClick.Subscribe(this, &HireRewardCanvas::ShowButton_Clicked);
    if (rewardButton)
        rewardButton->onClick.Subscribe(this, &HireRewardCanvas::RewardButton_Clicked);
    if (hireButton) hireButton->onClick.Subscribe(this, &HireRewardCanvas::HireButton_Clicked);
    SetGroup(hideButtonCanvasGrp, true);
    SetGroup(showButtonCanvasGrp, false);
    // Switched on before UpdateWorkerAmount runs, since that sets the hire group's alpha back to 0
    // when the limit is reached. In the other order a full panel would still show its hiring part.
    SetGroup(hireCanvasGrp, true);
    SetGroup(rewardCanvasGrp, true);
    UpdateRewardAmount();
    UpdateWorkerAmount();
    Update();  // the reward button's state from the first frame on
}

void HireRewardCanvas::FetchTexts() {
    LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the words keep the values they already have, such as those read
    // by Bind.
    if (!language) return;
    waitingTextString = language->GetName("Waiting");
    rewardTextString = language->GetName("Reward");
    // Residents are accepted rather than hired and are counted as population, so this word and the
    // next depend on the mode.
    hireTextString =
        mode == Mode::Residential ? language->GetName("Accept") : language->GetName("Hire");
    currentNumberTextString = mode == Mode::Residential ? language->GetName("CurrentPopulation")
                                                        : language->GetName("CurrentNumber");
    maxReachedTextString = language->GetName("MaxReached");
}

void HireRewardCanvas::OnDestroy() {
    if (!subscribedWaves_) return;
    subscribedWaves_ = false;
    // If the scene manager is already gone, there is nothing left to unsubscribe from.
    if (GameSceneManager* scenes = GameSceneManager::m_Instance.Get()) {
        scenes->waveStartEvent.Unsubscribe(this, &HireRewardCanvas::HideAll);
        scenes->waveEndEvent.Unsubscribe(this, &HireRewardCanvas::UnHideAll);
    }
}

// Switches visibility, use and touch blocking together. With alpha alone, an unseen group could
// still catch touches meant for what lies behind it. A null group is skipped, so a panel may leave
// out parts it does not have.
void HireRewardCanvas::SetGroup(engine::CanvasGroup* group, bool on) {
    if (!group) return;
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
}

// Polls the advertisement's state each frame and sets the reward button to match. While the panel
// is hidden, a ready advertisement changes nothing and the button is updated on the first frame
// after Show; the waiting state is applied whether the panel is hidden or not.
void HireRewardCanvas::Update() {
    AdmobManager* ads = AdmobManager::Instance();
    if (!ads) return;
    if (ads->adType == kAdTypeShown && ads->IsRewardedReady()) {
        if (visibilityMode == VisibilityMode::Show) {
            // The label is assigned only when it differs, so an unchanged text is not written
            // again every frame.
            if (buttonText && buttonText->text != rewardTextString)
                buttonText->text = rewardTextString;
            if (rewardButton) rewardButton->interactable = true;
        }
    } else {
        if (buttonText && buttonText->text != waitingTextString)
            buttonText->text = waitingTextString;
        if (rewardButton) rewardButton->interactable = false;
    }
}

void HireRewardCanvas::UpdateRewardAmount() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // Read as the purse reads them: 64-bit, a stored value past the cap taken as the cap.
    std::string error;
    auto gold = data->purse.Balance(NameOf(UserDataType::GoldCoin), &error);
    auto grain = data->purse.Balance(NameOf(UserDataType::Grain), &error);
    // The offer is computed from both balances, so one unreadable value is enough to keep the
    // previous amounts and texts.
    if (!gold || !grain) {
        engine::Log::Error("the reward panel keeps its offer: " + error);
        return;
    }
    HireReward offer = RewardOffer(mode, *gold, *grain);
    reward_gold_amount = offer.gold;
    reward_gem_amount = offer.gem;
    reward_grain_amount = offer.grain;
    // The labels go through slot functions that are given the mode and the whole offer, while the
    // three fields above hold the amounts that RewardButton_Clicked hands on.
    if (reward_gem) reward_gem->text = std::to_string(RewardGemSlot(mode, offer));
    if (reward_gold) reward_gold->text = std::to_string(RewardGoldSlot(mode, offer));
}

void HireRewardCanvas::UpdateWorkerAmount() {
    // The upgrade screen hires nobody, so it has no count or price to show.
    if (mode == Mode::DefensiveWallUpgrade) return;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string countKey;
    // These two stand for the price texts they fill rather than for a currency: a resident's grain
    // price goes into the gold text, and a barracks soldier's grain price goes into the gem text.
    std::string priceGold;
    std::string priceGem;
    switch (mode) {
        case Mode::Mine:
            countKey = "WorkerNumber";
            priceGold = data->mineWorkerDataMapping.workerPrice_gold;
            priceGem = data->mineWorkerDataMapping.workerPrice_gem;
            break;
        case Mode::Farm:
            countKey = "FarmerNumber";
            priceGold = data->farmWorkerDataMapping.workerPrice_gold;
            priceGem = data->farmWorkerDataMapping.workerPrice_gem;
            break;
        case Mode::Residential:
            countKey = "MaxPopulation";
            priceGold = data->residentialDataMapping.populationPrice_grain;
            priceGem = data->residentialDataMapping.populationPrice_gem;
            break;
        case Mode::Barrack:
            countKey = NameOf(UserDataType::NumSoldier);
            priceGold = std::to_string(barrackSoldierGold);
            priceGem = std::to_string(barrackSoldierGrain);
            break;
        case Mode::DefensiveWall:
        case Mode::DefensiveWallUpgrade:
            // The wall's price depends on how many soldiers stand there, so it is filled in
            // further down, once the count has been read as a number.
            countKey = NameOf(UserDataType::UnitUnlocked);
            break;
    }
    // The value is read twice: the stored text is what the panel and the log show, and the parsed
    // number is what the price and the limit are worked out from.
    std::string shown = data->ReadUserData(countKey);
    auto count = data->ReadUserDataInt(countKey);
    // A count that does not parse leaves the panel's texts and button as they were.
    if (!count) {
        engine::Log::Error("the hire panel cannot show its count: " + countKey + " \"" + shown +
                           "\" is not a whole number");
        return;
    }
    if (mode == Mode::DefensiveWall) {
        WallHirePrice price = WallHirePriceFor(*count);
        priceGold = std::to_string(price.gold);
        priceGem = std::to_string(price.gem);
    }
    if (currentWorkerNumber) currentWorkerNumber->text = currentNumberTextString + ": " + shown;
    if (hire_gold) hire_gold->text = priceGold;
    if (hire_gem) hire_gem->text = priceGem;
    // The limit itself is already full: at the wall, which holds up to fifteen, a count of 14 can
    // still hire and a count of 15 cannot.
    if (*count < HireLimit(mode)) {
        if (hireButtonText) hireButtonText->text = hireTextString;
        if (hireButton) hireButton->interactable = true;
    } else {
        if (hireButtonText) hireButtonText->text = maxReachedTextString;
        // The hiring part disappears through its alpha; the button gets its own flag on the next
        // line.
        if (hireCanvasGrp) hireCanvasGrp->alpha = 0.0f;
        if (hireButton) hireButton->interactable = false;
    }
}

void HireRewardCanvas::HideButton_Clicked() {
    PlayClickSound();
    SetGroup(hideButtonCanvasGrp, false);
    SetGroup(showButtonCanvasGrp, true);
    visibilityMode = VisibilityMode::Hide;
    SetGroup(hireCanvasGrp, false);
    SetGroup(rewardCanvasGrp, false);
}

void HireRewardCanvas::ShowButton_Clicked() {
    PlayClickSound();
    SetGroup(hideButtonCanvasGrp, true);
    SetGroup(showButtonCanvasGrp, false);
    visibilityMode = VisibilityMode::Show;
    SetGroup(hireCanvasGrp, true);
    SetGroup(rewardCanvasGrp, true);
    // A panel at its limit keeps its hiring part out of sight.
    UpdateWorkerAmount();
}

// Works on the CanvasGroup of the panel's own object. The inner groups keep whatever the hide and
// show buttons last set, so a panel folded away before a wave is still folded away after it.
void HireRewardCanvas::HideAll() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

void HireRewardCanvas::UnHideAll() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

void HireRewardCanvas::RewardButton_Clicked() {
    PlayClickSound();
    AdmobManager* ads = AdmobManager::Instance();
    if (ads && ads->adType == kAdTypeShown) {
        // The ad manager keeps the amounts offered now and pays them once the ad is watched.
        ads->ShowRewarded(mode, reward_gold_amount, reward_gem_amount, reward_grain_amount);
    }
    // Recomputed only after the amounts have been handed over, so a new offer does not replace the
    // one the player pressed for.
    UpdateRewardAmount();
}

// HireButton_Clicked plays no sound of its own: a refusal gives its click here, while a successful
// hire plays the coin click instead.
void HireRewardCanvas::Refuse(std::string_view dialogue) {
    PlayClickSound();
    PlayICant();
    if (!dialogue.empty()) MakeSceneDialogue(GetScene(), dialogue);
}

// The purse has already run the command when its quote arrives here. This method only turns the
// outcome into feedback, and a caller must go on to place figures or refresh counts only when it
// returns true.
bool HireRewardCanvas::Paid(const PurseQuote& quote, std::string_view shortDialogue,
                            std::string_view noRoomDialogue, std::string_view refusedLog) {
    switch (quote.refusal) {
        case PurseRefusal::None:
            return true;
        case PurseRefusal::NotEnough:
        case PurseRefusal::NoRoom:
            // A short balance and a lack of room share the log line and the sounds, and differ
            // only in the dialogue chosen.
            if (!refusedLog.empty())
                engine::Log::Debug(std::string(refusedLog) + ": " + quote.Reason());
            Refuse(quote.refusal == PurseRefusal::NotEnough ? shortDialogue : noRoomDialogue);
            return false;
        case PurseRefusal::Unreadable:
        case PurseRefusal::NotSaved:
            return false;  // logged by the purse; nothing spent, nobody hired
    }
    // Reached only by a value outside the cases above, which counts as not paid.
    return false;
}

void HireRewardCanvas::HireButton_Clicked() {
    switch (mode) {
        case Mode::DefensiveWall:
            HireWallSoldier();
            return;
        case Mode::DefensiveWallUpgrade:
            return;
        case Mode::Mine:
        case Mode::Farm:
            HireWorker();
            return;
        case Mode::Barrack:
            HireBarrackSoldier();
            return;
        case Mode::Residential:
            AcceptResident();
            return;
        default:
            // The settlement's screens place their workers, residents and soldiers themselves.
            engine::Log::Warning("the hire panel of " + std::string(NameOf(mode)) +
                                 " hires through its settlement screen, which is not open");
            return;
    }
}

// Hires through the workplace's production object, which answers with a PayResult and not with a
// PurseQuote. The refusals are therefore sorted in the switch below instead of in Paid. Mine and
// farm share the whole path and differ in the manager object and the dialogues.
void HireRewardCanvas::HireWorker() {
    bool mine = mode == Mode::Mine;
    engine::GameObject* root = mine ? workplaceManager : farmManager;
    auto* manager = root ? root->GetComponent<ProductionManager>() : nullptr;
    // Finding the manager is not enough: it must also report itself opened before its worker count
    // is read and changed.
    if (!manager || !manager->opened) {
        engine::Log::Error(std::string("a worker can be hired only in the ") +
                           (mine ? "mine" : "farm"));
        return;
    }
    // The limit is tested against the production's own count and not against the number last
    // shown. At the limit the press ends here without a sound.
    if (manager->production.workerNumber >= HireLimit(mode)) return;
    // The price, the resident and the new count are written together; then the figure is placed.
    switch (manager->production.Hire(CampLedger())) {
        case PayResult::Done:
            break;
        case PayResult::Short:
            Refuse(NameOf(mine ? DialogueType::Dialogue_Mine_NotEnoughResources
                               : DialogueType::Dialogue_Farm_NotEnoughResources));
            return;
        // No room means that no resident is free to take the job, hence the population dialogue.
        case PayResult::NoRoom:
            Refuse(NameOf(mine ? DialogueType::Dialogue_Mine_NotEnoughPopulation
                               : DialogueType::Dialogue_Farm3D_NotEnoughPopulation));
            return;
        case PayResult::Unreadable:
        case PayResult::NotWritten:
            return;  // logged by the purse; nothing spent, nobody hired
    }
    PlayClickCoinSound();
    // The worker is already paid for and counted, so a missing environment costs only the figure
    // in the scene.
    if (ProductionEnvironment* environment = manager->Environment()) environment->SpawnNextUnit();
    engine::Log::Debug("WorkerHired: " + std::to_string(manager->production.workerNumber));
    UpdateWorkerAmount();
}

// Reads the present count through the purse and the price from the residential data. If either
// cannot be read, the method logs it and ends before the purse is asked to spend anything.
void HireRewardCanvas::AcceptResident() {
    DataManager* data = DataManager::Instance();
    auto* manager =
        residentialManager ? residentialManager->GetComponent<ResidentialManager>() : nullptr;
    if (!data || !manager) {
        engine::Log::Error("a resident can be accepted only in the residential area");
        return;
    }
    const std::string key(NameOf(UserDataType_Residential::MaxPopulation));
    std::string stored;
    auto residents = data->purse.Balance(key, &stored);
    if (!residents) {
        engine::Log::Error("no resident is accepted: MaxPopulation \"" + stored +
                           "\" is not a whole number of 0 or more");
        return;
    }
    if (*residents >= HireLimit(mode)) return;  // the button is unusable at the limit
    std::string error;
    auto price = ResidentPriceOf(data->residentialDataMapping, &error);
    if (!price) {
        engine::Log::Error("no resident is accepted: " + error);
        return;
    }
    // The price and the new resident are one commit: a crash never keeps one without the other.
    const auto after = static_cast<int32_t>(*residents + 1);
    // The command carries the new total and not a step: 41 residents stored give after = 42. The
    // limit test above has kept the 64-bit balance small enough for the narrowing to int32_t. The
    // last argument, the dialogue for lack of room, is empty because accepting a resident takes
    // nobody free.
    if (!Paid(data->purse.Run(ResidentAcceptCommand(after, price->grain, price->gem)),
              NameOf(DialogueType::Dialogue_Residential_NotEnoughResources), {}))
        return;
    PlayClickCoinSound();
    engine::Random* random = engine::Services::Get().random;
    // The service's generator is preferred and the global one stands in when none is set. A value
    // above 0.5 picks the first voice clip; 0.5 itself or less picks the second.
    const float r = random ? random->Value() : engine::Random::Global().Value();
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio,
                                    r > 0.5f ? "Voice_ThankYou" : "Voice_ThankYou_2", 1.0f, 0.0f,
                                    0.0f, true);
    }
    engine::Log::Debug("ResidentAccepted: " + std::to_string(after));
    UpdateWorkerAmount();
    // The top bar hears of the balances through the manager's forward of the purse's event.
    if (manager->residentialEnvironment) manager->residentialEnvironment->CheckForNewBuilding();
}

void HireRewardCanvas::HireWallSoldier() {
    DataManager* data = DataManager::Instance();
    GameBattleManager* battle = GameBattleManager::Current();
    if (!data || !battle) {
        engine::Log::Error("a soldier can be hired only at the wall");
        return;
    }
    // The count before the hire serves three purposes. With u = 3, the price is the one for 3
    // soldiers, the saved count becomes 4, and SpawnNextUnit is given 3.
    auto u = data->ReadUserDataInt(UserDataType::UnitUnlocked);
    if (!u) {
        engine::Log::Error("no soldier is hired: UnitUnlocked must be a whole number");
        return;
    }
    // A negative count is refused along with a full wall, because the same number would go on to
    // the price and to the spawn call.
    if (*u < 0 || *u >= HireLimit(mode)) {
        engine::Log::Error("no soldier is hired: the wall holds " + std::to_string(*u) +
                           " of at most " + std::to_string(HireLimit(mode)));
        return;
    }
    // The price, the free resident taken and the new soldier count are one commit: a crash
    // never keeps a soldier without its price, nor a price without the soldier.
    WallHirePrice price = WallHirePriceFor(*u);
    if (!Paid(data->purse.Run(WallHireCommand(*u + 1, price.gold, price.gem)),
              NameOf(DialogueType::Dialogue_DefenceWall_NotEnoughResources),
              NameOf(DialogueType::Dialogue_DefenceWall_NotEnoughPopulation)))
        return;
    // From here on the soldier is saved, so what follows is only his figure, the sounds and the
    // panel; a missing audio pool leaves out just the voice.
    PlayClickCoinSound();
    battle->SpawnNextUnit(*u);
    if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Voice_Yes", 1.0f, 0.0f, 0.0f, true);
    }
    engine::Log::Debug("SoldierHired: " + std::to_string(*u + 1));
    UpdateWorkerAmount();
}

void HireRewardCanvas::HireBarrackSoldier() {
    DataManager* data = DataManager::Instance();
    // The manager is needed only for its environment at the very end, yet its absence stops the
    // hire here, before anything is spent.
    auto* manager = barrackManager ? barrackManager->GetComponent<BarrackManager>() : nullptr;
    if (!data || !manager) {
        engine::Log::Error("a barracks soldier can be hired only in the barracks");
        return;
    }
    std::string error;
    auto soldiers = data->purse.Balance(NameOf(UserDataType::NumSoldier), &error);
    if (!soldiers) {
        engine::Log::Error("no soldier is recruited: " + error);
        return;
    }
    // A full barracks ends the press without a sound or a log entry, unlike the wall, which logs
    // an error at its limit.
    if (*soldiers >= HireLimit(mode)) return;
    // The price, the free resident taken and the new count are one commit, the price first: a
    // crash never keeps a soldier without his gold and grain, nor the price without the soldier.
    const auto after = static_cast<int32_t>(*soldiers + 1);
    // The barracks refuse with the sounds alone.
    if (!Paid(data->purse.Run(BarrackHireCommand(after, barrackSoldierGold, barrackSoldierGrain)),
              {}, {}, "BarrackSoldierRefused"))
        return;
    PlayClickCoinSound();
    engine::Log::Debug("BarrackSoldierHired: " + std::to_string(after));
    UpdateWorkerAmount();
    // The figure comes last, once the new count is saved. Without an environment the soldier is
    // still recruited and only the display goes without him.
    if (BarrackEnvironment* environment = manager->Environment()) environment->AddUnitDisplay();
    // The top bar has heard the purse's change through the manager's resourceUpdateEvent.
}

}  // namespace game
