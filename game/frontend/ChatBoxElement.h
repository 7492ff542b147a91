#pragma once
// One message row of the chat, taken from the ChatBox pool: the sender's name and the text,
// white, or red for the developers' account.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class ChatBoxElement : public engine::Component {
public:
    engine::Text* userNameText = nullptr;
    engine::Text* messageText = nullptr;
    // Distance between rows in the chat list (canvas units); the newest row is at the bottom.
    float rowSpacing = 76.0f;

    void Bind(engine::Binder& b) override;
    void LateUpdate() override;

    void InitializeChatBoxElement(const std::string& name, const std::string& message,
                                  bool isDeveloper);
};

}  // namespace game
