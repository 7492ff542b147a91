/*
 * Runs the menu of the online corner. Both the chat and the ranking button go through SignInFor,
 * which notes the purpose in loginType and starts a login; the rest happens in the handlers of the
 * FirebaseManager events. A successful login opens the chat at once, or starts an upload for the
 * rankings, whose window opens on the data-loaded event. A failed one shows a notice, which takes
 * turns with the share notice.
 */
#include "game/frontend/CommunicationCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameSceneManager.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/ShareSheetDesktop.h"

namespace game {

void CommunicationCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("chatWindowButton", chatWindowButton);
    b.Field("rankButton", rankButton);
    b.Field("closeButton", closeButton);
    b.Field("shareButton", shareButton);
    b.Field("chatWindow_prefab", chatWindow_prefab, "template");
    b.Field("rankWindow_prefab", rankWindow_prefab, "template");
    b.Field("firebaseManager", firebaseManager);
    b.Field("loginType", loginType);
    b.Field("shareNotice", shareNotice);
    b.Field("shareNoticeText", shareNoticeText);
    b.Field("shareNoticeSeconds", shareNoticeSeconds);
    b.Field("windowsOpened", windowsOpened);
    b.Field("signInNotice", signInNotice);
    b.Field("signInNoticeText", signInNoticeText);
}

// One table serves both connecting and disconnecting, so a button added here is also released in
// OnDestroy.
void CommunicationCanvas::Connect(bool on) {
    ConnectButtons<CommunicationCanvas>(
        this,
        {
            {chatWindowButton, &CommunicationCanvas::ChatWindowButtonClicked},
            {rankButton, &CommunicationCanvas::RankButtonClicked},
            {closeButton, &CommunicationCanvas::CloseButtonClicked},
            {shareButton, &CommunicationCanvas::Share},
        },
        on);
}

void CommunicationCanvas::Start() {
    firebaseManager = FirebaseManager::Instance();
    Connect(true);
    if (shareNotice) shareNotice->SetActive(false);
    if (signInNotice) signInNotice->SetActive(false);
    // Without the account manager there are no login events to hear, but the buttons are already
    // connected, so sharing and closing still work.
    if (!firebaseManager) return;
    firebaseManager->loginFailEvent.Subscribe(this, &CommunicationCanvas::LoginFailed);
    firebaseManager->loginSuccessEvent.Subscribe(this, &CommunicationCanvas::LoginSuccess);
    firebaseManager->dataLoadSuccessEvent.Subscribe(this, &CommunicationCanvas::DataLoadSuccess);
}

void CommunicationCanvas::OnDestroy() {
    Connect(false);
    // Asks the singleton's reference and skips the unsubscribing when it yields null; the raw
    // firebaseManager pointer taken in Start could not tell that the manager is gone.
    if (FirebaseManager* manager = FirebaseManager::m_Instance.Get()) {
        manager->loginFailEvent.Unsubscribe(this, &CommunicationCanvas::LoginFailed);
        manager->loginSuccessEvent.Unsubscribe(this, &CommunicationCanvas::LoginSuccess);
        manager->dataLoadSuccessEvent.Unsubscribe(this, &CommunicationCanvas::DataLoadSuccess);
    }
}

void CommunicationCanvas::SignInFor(LoginType type) {
    PlayClickSound();
    // Set before Login, because LoginSuccess reads it to choose what to open and may run as soon
    // as the login is answered.
    loginType = type;
    if (signInNotice) signInNotice->SetActive(false);
    DataManager* data = DataManager::Instance();
    // Without a data manager the name is empty, and the login is still attempted with it.
    std::string userName = data ? data->ReadUserData(UserDataType::UserName) : std::string();
    engine::Log::Warning(userName);
    if (firebaseManager) firebaseManager->Login(userName);
}

void CommunicationCanvas::ChatWindowButtonClicked() {
    SignInFor(LoginType::Chat);
}

void CommunicationCanvas::RankButtonClicked() {
    SignInFor(LoginType::Rank);
}

// Matches the failure text exactly. "no_credential" gives "SignInNoAccount", while an empty or
// unfamiliar text falls through to "SignInFailed". The views returned point at string literals, so
// they stay valid after the call.
std::string_view CommunicationCanvas::SignInFailureKey(std::string_view failure) {
    // The service knows no account for the stored name with this installation's credential:
    // the name kept on the device and the account disagree, and retrying will not help.
    if (failure == "invalid_credentials") return "SignInNameMismatch";
    // This installation never registered (the popup was closed).
    if (failure == "no_credential") return "SignInNoAccount";
    return "SignInFailed";
}

void CommunicationCanvas::LoginFailed() {
    PlayICant();
    const std::string failure = firebaseManager ? firebaseManager->loginFailure : std::string();
    const std::string_view key = SignInFailureKey(failure);
    // Only the name mismatch is logged with the stored name, since there the name itself is the
    // clue.
    if (key == "SignInNameMismatch") {
        DataManager* data = DataManager::Instance();
        engine::Log::Warning("the stored name \"" +
                             (data ? data->ReadUserData(UserDataType::UserName) : std::string()) +
                             "\" names no account of this installation (" + failure + ")");
    }
    // Without a notice object the failure is still heard and, for a mismatch, logged.
    if (!signInNotice) return;
    if (shareNotice) shareNotice->SetActive(false);
    if (signInNoticeText) {
        LanguageManager* languages = LanguageManager::Instance();
        // With no language manager the key itself is shown, for example "SignInFailed".
        signInNoticeText->text = languages ? languages->GetName(key) : std::string(key);
    }
    signInNotice->SetActive(true);
}

// Acts on the purpose noted by SignInFor; with None it does nothing. For Rank no window opens
// here: that is left to DataLoadSuccess.
void CommunicationCanvas::LoginSuccess() {
    if (loginType == LoginType::Chat) {
        OpenWindow(chatWindow_prefab, "chat");
    } else if (loginType == LoginType::Rank && firebaseManager) {
        // Upload first, so that the player's own entry in the rankings is current.
        firebaseManager->UpdateData();
    }
}

// Does not look at loginType, so each data-loaded event that arrives while this screen lives opens
// a ranking window.
void CommunicationCanvas::DataLoadSuccess() {
    OpenWindow(rankWindow_prefab, "ranking");
}

// The text in what goes only into the log messages. A missing template, a missing catalogue or a
// failed instantiation is logged and leaves windowsOpened unchanged.
void CommunicationCanvas::OpenWindow(const std::shared_ptr<const engine::Asset>& prefab,
                                     const char* what) {
    engine::AssetCatalogue* catalogue = engine::Services::Get().assets;
    if (!prefab || !catalogue) {
        engine::Log::Error(std::string("CommunicationCanvas: no ") + what + " window template");
        return;
    }
    std::string error;
    // The window is a screen of its own over this one; it closes itself.
    if (!engine::InstantiateTemplate(GetScene(), *prefab, nullptr, *catalogue, &error)) {
        engine::Log::Error(std::string("CommunicationCanvas: the ") + what +
                           " window cannot be made: " + error);
        return;
    }
    ++windowsOpened;
}

void CommunicationCanvas::CloseButtonClicked() {
    PlayClickSound();
    if (GameSceneManager* scenes = GameSceneManager::Instance())
        scenes->SceneTransition(SceneState::MainMenu);
    // Stands outside the scene manager test, so leaving signs out even when no transition could be
    // started.
    if (FirebaseManager* manager = FirebaseManager::m_Instance.Get()) manager->SignOut();
}

void CommunicationCanvas::Share() {
    PlayClickSound();
    PlayThankYou();
    // Without the account manager the link is empty, and both the share sheet and the notice get
    // that empty text.
    std::string link = firebaseManager ? firebaseManager->storeLink : std::string();
    DesktopShareSheet::Current().Share(std::string(subject), link);
    // The two notices share the bottom of the screen; the newest one is shown.
    if (signInNotice) signInNotice->SetActive(false);
    if (shareNotice) {
        if (shareNoticeText) shareNoticeText->text = link;
        shareNotice->SetActive(true);
        // Stops the timer of an earlier press, so the notice gets its full time again. With 3
        // seconds and presses at 0 and 2, it hides at 5; the old timer would have hidden it at 3.
        if (noticeRoutine_) StopRoutine(noticeRoutine_);
        noticeRoutine_ = StartRoutine(HideNoticeLater(shareNoticeSeconds));
    }
}

engine::Routine CommunicationCanvas::HideNoticeLater(float seconds) {
    // Waits in real time, so the notice also goes away while game time is slowed or stopped.
    co_await engine::WaitForSecondsRealtime{seconds};
    if (shareNotice) shareNotice->SetActive(false);
    // Marks the timer as finished, so the next Share does not try to stop a routine that has
    // already ended.
    noticeRoutine_ = 0;
}

}  // namespace game
