#pragma once
// One message row of the chat, taken from the ChatBox pool: the sender's name and the text,
// white, or red for the developers' account. The message follows the name on the row: the name
// takes its own width (at most `maxNameShare` of the row, shrinking to fit beyond), the message
// the rest, wrapped over as many lines as it needs; the row grows with it and the rows stack on
// their heights, `rowSpacing` apart from one top to the next for rows of one line.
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
    // The chat list's width (canvas units), the share of it a name may take, the row's margin on
    // each side and the gap between the name and the message.
    float rowWidth = 960.0f;
    float maxNameShare = 0.4f;
    float margin = 16.0f;
    float nameGap = 10.0f;

    void Bind(engine::Binder& b) override;
    void Awake() override;
    void LateUpdate() override;

    void InitializeChatBoxElement(const std::string& name, const std::string& message,
                                  bool isDeveloper);

private:
    // Places the message after the name and sizes the row to the message's lines.
    void LayOut();

    float oneLineHeight_ = 0.0f;  // the row's height in its template
};

}  // namespace game
