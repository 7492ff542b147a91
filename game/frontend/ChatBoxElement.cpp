#include "game/frontend/ChatBoxElement.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/CommunicationListLayout.h"

namespace game {
namespace {

// Canvas units a name's box has beyond its measured width, so rounding never wraps it.
constexpr float kNameSlack = 2.0f;
// Room above and below the lines of a row; and what the message's box has beyond its measured
// lines, so rounding never cuts its last line.
constexpr float kRowPadding = 12.0f;
constexpr float kLineSlack = 2.0f;

// Keeps `text`'s box to a left-anchored column from `x`, `width` wide, the row's height but for
// its padding.
void PlaceColumn(engine::Text& text, float x, float width) {
    auto* rect = text.GetObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {x, 0.0f};
    rect->sizeDelta = {width, -2.0f * kRowPadding};
}

}  // namespace

void ChatBoxElement::Bind(engine::Binder& b) {
    b.Field("userNameText", userNameText);
    b.Field("messageText", messageText);
    b.Field("rowSpacing", rowSpacing);
    b.Field("rowWidth", rowWidth);
    b.Field("maxNameShare", maxNameShare);
    b.Field("margin", margin);
    b.Field("nameGap", nameGap);
}

void ChatBoxElement::Awake() {
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>())
        oneLineHeight_ = rect->sizeDelta.y;
}

void ChatBoxElement::LateUpdate() {
    StackInParent(GetObject(), rowSpacing - oneLineHeight_, ListEdge::Bottom, true);
}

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
    LayOut();
}

void ChatBoxElement::LayOut() {
    if (!userNameText || !messageText) return;
    const float nameWidth =
        std::min(userNameText->NaturalSize().x + kNameSlack, rowWidth * maxNameShare);
    PlaceColumn(*userNameText, margin, nameWidth);
    const float messageX = margin + nameWidth + nameGap;
    const float messageWidth = std::max(rowWidth - messageX - margin, 1.0f);
    PlaceColumn(*messageText, messageX, messageWidth);
    const float lines = messageText->NaturalSize(messageWidth).y;
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta.y = std::max(oneLineHeight_, lines + kLineSlack + 2.0f * kRowPadding);
}

}  // namespace game
