#include "game/frontend/RegisterCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageManager.h"
#include "game/data/DataManager.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/InvisibleEndCharacter.h"
#include "game/frontend/NameRules.h"
#include "game/frontend/TutorialManager.h"

namespace game {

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
    // Without a language manager the key itself is shown, so a refusal is never silent as long as
    // errorText is bound.
    errorText->text = languageManager ? languageManager->GetName(key) : std::string(key);
}

std::string RegisterCanvas::TypedName() const {
    if (!idInput) return {};
    if (auto* field = idInput->GetComponent<engine::InputField>()) return field->GetText();
    return InvisibleEndCharacter::WithoutEndCharacter(idInput->text);
}

void RegisterCanvas::RegisterButton_Clicked() {
    PlayClickSound();
    // The name is read once, from the entry itself: the shown text may have just lost its end
    // character (a press and release in one frame end the edit and click in the same frame).
    // The rules, the account and the stored name all take this one text.
    const std::string name = TypedName();
    const std::string displayed = name + std::string(NameRules::kEndCharacterUtf8);
    if (auto refusal = NameRules::Check(displayed)) {
        ShowMessage(*refusal);
        return;
    }
    if (firebaseManager) {
        if (errorText) errorText->text.clear();
        EnableDisableButton(registerButton, false);
        EnableDisableButton(closeButton, false);
        registeringName_ = name;
        firebaseManager->Register(displayed);
        return;
    }
    engine::Log::Error("registration needs the account service, and there is none");
    ShowMessage("TryDifferentName");
}

void RegisterCanvas::RegisterFailed() {
    registeringName_.reset();
    ShowMessage("TryDifferentName");
    EnableDisableButton(registerButton, true);
    EnableDisableButton(closeButton, true);
}

void RegisterCanvas::RegisterSuccess() {
    // The name the account was registered with, whatever the entry shows now.
    const std::string name = registeringName_ ? *registeringName_ : TypedName();
    registeringName_.reset();
    // The three keys are one commit: a crash or a refused write never leaves the player
    // registered without a name, nor named without being registered. The account exists on the
    // service now, so a refused write is not undone: the keys stay and the retry saves them.
    if (DataManager* data = DataManager::Instance()) {
        std::string error;
        const engine::SaveStore::Batch registration = {
            {std::string(NameOf(UserDataType::Registered)), "1"},
            {std::string(NameOf(UserDataType::UserName)), name},
            {std::string(NameOf(UserDataType::DisplayName)), name},
        };
        if (!data->KeepUserDataBatch(registration, &error))
            engine::Log::Error("the registration of " + name + " is not saved yet: " + error);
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
