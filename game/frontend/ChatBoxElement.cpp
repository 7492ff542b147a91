/*
 * Fills a chat row with a sender and a message, and stacks it anew on each late update, so a row
 * moves up by itself when a newer one joins the container.
 */
#include "game/frontend/ChatBoxElement.h"

#include "engine/core/Binder.h"
#include "engine/ui/Text.h"
#include "game/frontend/CommunicationListLayout.h"

namespace game {

void ChatBoxElement::Bind(engine::Binder& b) {
    b.Field("userNameText", userNameText);
    b.Field("messageText", messageText);
    b.Field("rowSpacing", rowSpacing);
}

void ChatBoxElement::LateUpdate() {
    StackInParent(GetObject(), rowSpacing, ListEdge::Bottom);
}

// White comes first because rows are reused: one that last showed a developer's message would
// otherwise stay red.
void ChatBoxElement::InitializeChatBoxElement(const std::string& name, const std::string& message,
                                              bool isDeveloper) {
    const glm::vec4 white(1.0f);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    if (userNameText) {
        userNameText->color = white;
        userNameText->text = name;
    }
    if (messageText) {
        messageText->color = white;
        messageText->text = message;
    }
    if (isDeveloper) {
        if (userNameText) userNameText->color = red;
        if (messageText) messageText->color = red;
    }
}

}  // namespace game
