#pragma once
// The registration popup laid over the main menu while the player has no account: one name
// entry, a register button and a line for the refusal messages. The name becomes the account,
// the name shown in the menu, the chat and the rankings, and is kept for every later sign-in.
// Nothing is stored locally until the account service has accepted the name.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class FirebaseManager;
class LanguageManager;

class RegisterCanvas : public UIBase {
public:
    engine::Button* registerButton = nullptr;
    engine::Button* closeButton = nullptr;  // optional: leaves without registering
    engine::Text* errorText = nullptr;
    engine::Text* idInput = nullptr;  // the text the name entry shows (name + end character)
    LanguageManager* languageManager = nullptr;
    FirebaseManager* firebaseManager = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;

    void RegisterButton_Clicked();
    void RegisterFailed();
    void RegisterSuccess();
    // Destroys the popup without registering.
    void Close();

    // What the player typed into the name entry (without the entry's end character).
    std::string TypedName() const;

private:
    void ShowMessage(std::string_view key);
    void Subscribe(bool on);
    bool subscribed_ = false;
    // The name of the registration under way, as checked and sent.
    std::optional<std::string> registeringName_;
    // The account manager may go first when the game quits.
    engine::Ref<engine::Component> accounts_;
};

}  // namespace game
