/*
 * Turns the buttons of the workplace screens into scene changes and camera moves, and keeps the 3D
 * scene's counter up to date. The base classes do the work and ask their subclasses for states,
 * tags, label keys and units through virtual methods. ProductionTopBar finds its manager in Awake
 * and redraws the counter on the manager's event until OnDisable. StorageTopBar has no manager and
 * is handed its view through Initialize.
 */
#include "game/settlement/WorkplaceScreens.h"

#include "engine/core/Binder.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/data/TopBarFigures.h"
#include "game/settlement/ProductionEnvironment.h"
#include "game/settlement/ProductionManager.h"
#include "game/settlement/StorageView.h"

namespace game {

// The menu.

void WorkplaceMenuBase::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("enterButton", enterButton);
    b.Field("storageButton", storageButton);
    b.Field("farmButton", farmButton);
    b.Field("returnButton", returnButton);
    b.Field("residenceButton", residenceButton);
}

void WorkplaceMenuBase::Start() {
    ConnectButtons<WorkplaceMenuBase>(
        this,
        {{enterButton, &WorkplaceMenuBase::EnterButton_Clicked},
         {storageButton, &WorkplaceMenuBase::StorageButton_Clicked},
         {farmButton, &WorkplaceMenuBase::FarmButton_Clicked},
         {returnButton, &WorkplaceMenuBase::ReturnButton_Clicked},
         {residenceButton, &WorkplaceMenuBase::ResidenceButton_Clicked}},
        true);
}

void WorkplaceMenuBase::Go(SceneState state) {
    PlayClickSound();
    // With no scene manager the button still clicks but leads nowhere.
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
}

void WorkplaceMenuBase::EnterButton_Clicked() {
    Go(EnterState());
}
void WorkplaceMenuBase::StorageButton_Clicked() {
    Go(StorageState());
}
void WorkplaceMenuBase::FarmButton_Clicked() {
    Go(SceneState::Farm);
}
void WorkplaceMenuBase::ReturnButton_Clicked() {
    Go(SceneState::MainMenu);
}
void WorkplaceMenuBase::ResidenceButton_Clicked() {
    PlayClickSound();
}

// The top bar of the 3D scene.

void WorkplaceTopCanvas::Bind(engine::Binder& b) {
    CampTopBar::Bind(b);
    // depth and depthTextString are references to the base's counterText and counterTextString, so
    // what is bound here is what UpdateCounter draws with.
    b.Field("depth", depth);
    b.Field("depthTextString", depthTextString);
}

void FarmTopCanvas::Bind(engine::Binder& b) {
    CampTopBar::Bind(b);
    // As with the mine's depth, exp and farmExpTextString are other names for the base's two
    // counter fields.
    b.Field("exp", exp);
    b.Field("farmExpTextString", farmExpTextString);
}

void ProductionTopBar::Awake() {
    LanguageManager* language = LanguageManager::Instance();
    // The label has to be set before UpdateCounter runs below. Without a language manager the key
    // itself, such as "Depth", is shown.
    counterTextString =
        language ? language->GetName(CounterLabelKey()) : std::string(CounterLabelKey());
    manager_ = ProductionManager::Find(GetScene(), ManagerTag());
    managerRef_.Reset(manager_);
    FollowBalances(manager_, manager_ ? &manager_->resourceUpdateEvent : nullptr);
    // The event only reports later changes, so the first figure is drawn by hand.
    UpdateCounter();
    if (manager_) {
        manager_->counterUpdateEvent.Subscribe(this, &ProductionTopBar::UpdateCounter);
        subscribed_ = true;
    }
}

void ProductionTopBar::Start() {
    ConnectButtons<ProductionTopBar>(this,
                                     {{backButton, &ProductionTopBar::BackButton_Clicked},
                                      {cameraButton, &ProductionTopBar::CameraButton_Clicked}},
                                     true);
}

void ProductionTopBar::OnDisable() {
    // Only a subscription that was made is undone, and only while the manager still exists, since
    // manager_ alone would not show that it is gone. Clearing the flag makes a second call
    // harmless.
    if (subscribed_ && managerRef_)
        manager_->counterUpdateEvent.Unsubscribe(this, &ProductionTopBar::UpdateCounter);
    subscribed_ = false;
    CampTopBar::OnDisable();
    StopSellGlow();
}

void ProductionTopBar::UpdateCounter() {
    // Runs from Awake as well as from the event, so a missing text or manager simply leaves the
    // counter as it is.
    if (!counterText || !manager_ || !managerRef_) return;
    counterText->text =
        CounterText(counterTextString, manager_->production.Counter(), SmallUnit(), LargeUnit());
}

void ProductionTopBar::BackButton_Clicked() {
    PlayClickSound();
    // Taken before the scene change is asked for, while the manager can still be reached. With no
    // manager the key stays empty and no exit time is written below.
    std::string_view lastExitKey =
        managerRef_ && manager_ ? manager_->production.Kind().lastExitKey : std::string_view();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(BackState());
    engine::LocalClock* clock = engine::Services::Get().clock;
    if (!lastExitKey.empty() && clock) {
        SaveWrite now{lastExitKey, clock->NowText()};
        // The span covers the single local `now`, whose key is a view into the constant kind and
        // so outlives the call.
        CampLedger().Write({&now, 1});
    }
}

void ProductionTopBar::CameraButton_Clicked() {
    PlayClickSound();
    if (!manager_ || !managerRef_) return;
    if (ProductionEnvironment* environment = manager_->Environment())
        environment->SetNextCameraTransform();
}

// The top bar of the storage view.

void StorageTopBar::Awake() {
    // Shows the balances directly; unlike ProductionTopBar, this bar subscribes to no production
    // event here.
    ShowBalances();
}

void StorageTopBar::Start() {
    ConnectButtons<StorageTopBar>(this,
                                  {{backButton, &StorageTopBar::BackButton_Clicked},
                                   {cameraButton, &StorageTopBar::CameraButton_Clicked}},
                                  true);
}

void StorageTopBar::Initialize(StorageView* view) {
    view_ = view;
    // Kept beside the plain pointer so that the camera button can tell whether the view still
    // exists.
    viewRef_.Reset(view);
}

void StorageTopBar::BackButton_Clicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(BackState());
}

void StorageTopBar::CameraButton_Clicked() {
    PlayClickSound();
    // Until Initialize has passed a view, and after that view is gone, the button only clicks.
    if (view_ && viewRef_) view_->SetNextCameraTransform();
}

}  // namespace game
