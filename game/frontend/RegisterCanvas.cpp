#include "game/frontend/RegisterCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/NameRules.h"
#include "game/frontend/TutorialManager.h"

namespace game {
namespace {

// `text` without its last character (a whole UTF-8 sequence).
std::string WithoutLastCharacter(std::string_view text) {
    if (text.empty()) return {};
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

}  // namespace

void RegisterCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("registerButton", registerButton);
    b.Field("closeButton", closeButton);
    b.Field("errorText", errorText);
    b.Field("idInput", idInput);
    b.Field("languageManager", languageManager);
    b.Field("firebaseManager", firebaseManager);
}

void RegisterCanvas::Start() {
    languageManager = LanguageManager::Instance();
    firebaseManager = FirebaseManager::Instance();
    accounts_.Reset(firebaseManager);
    if (registerButton)
        registerButton->onClick.Subscribe(this, &RegisterCanvas::RegisterButton_Clicked);
    if (closeButton) closeButton->onClick.Subscribe(this, &RegisterCanvas::Close);
    Subscribe(true);
    if (errorText) errorText->text.clear();
}

void RegisterCanvas::Subscribe(bool on) {
    if (!accounts_ || subscribed_ == on) return;
    if (on) {
        firebaseManager->registerFailEvent.Subscribe(this, &RegisterCanvas::RegisterFailed);
        firebaseManager->registerSuccessEvent.Subscribe(this, &RegisterCanvas::RegisterSuccess);
    } else {
        firebaseManager->registerFailEvent.Unsubscribe(this, &RegisterCanvas::RegisterFailed);
        firebaseManager->registerSuccessEvent.Unsubscribe(this, &RegisterCanvas::RegisterSuccess);
    }
    subscribed_ = on;
}

void RegisterCanvas::ShowMessage(std::string_view key) {
    if (!errorText) return;
    errorText->text = languageManager ? languageManager->GetName(key) : std::string(key);
}

void RegisterCanvas::RegisterButton_Clicked() {
    PlayClickSound();
    const std::string displayed = idInput ? idInput->text : std::string();
    if (auto refusal = NameRules::Check(displayed)) {
        ShowMessage(*refusal);
        return;
    }
    if (firebaseManager) {
        if (errorText) errorText->text.clear();
        EnableDisableButton(registerButton, false);
        EnableDisableButton(closeButton, false);
        firebaseManager->Register(displayed);
        return;
    }
    engine::Log::Error("registration needs the account service, and there is none");
    ShowMessage("TryDifferentName");
}

void RegisterCanvas::RegisterFailed() {
    ShowMessage("TryDifferentName");
    EnableDisableButton(registerButton, true);
    EnableDisableButton(closeButton, true);
}

void RegisterCanvas::RegisterSuccess() {
    const std::string name = WithoutLastCharacter(idInput ? idInput->text : std::string());
    if (DataManager* data = DataManager::Instance()) {
        data->UpdateUserData(UserDataType::Registered, "1");
        data->UpdateUserData(UserDataType::UserName, name);
        data->UpdateUserData(UserDataType::DisplayName, name);
    }
    GetScene().Destroy(&GetObject());
}

void RegisterCanvas::Close() {
    PlayClickSound();
    GetScene().Destroy(&GetObject());
}

void RegisterCanvas::OnDestroy() {
    // A popup cleared away with the whole game on quitting starts nothing.
    if (!TutorialManager::m_ShuttingDown) {
        TutorialManager* tutorial = TutorialManager::Instance();
        if (tutorial && tutorial->currentState == TutorialState::Tutorial_Welcome) {
            tutorial->SetStateTransition(TutorialState::Tutorial_Welcome);
        }
    }
    Subscribe(false);
}

}  // namespace game
