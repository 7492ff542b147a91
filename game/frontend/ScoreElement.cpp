/*
 * Fills a ranking row with ready-made texts and colours through Initialize, and places it in its
 * list in every LateUpdate while stackInList is set. The parts are optional: a missing text, frame
 * or badge is skipped.
 */
#include "game/frontend/ScoreElement.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/CommunicationListLayout.h"

namespace game {

void ScoreElement::Bind(engine::Binder& b) {
    b.Field("rankText", rankText);
    b.Field("displayNameText", displayNameText);
    b.Field("valueText", valueText);
    b.Field("frame", frame);
    b.Field("selectedColor", selectedColor);
    b.Field("adminImage", adminImage);
    b.Field("rowSpacing", rowSpacing);
    b.Field("stackInList", stackInList);
}

void ScoreElement::LateUpdate() {
    if (stackInList) StackInParent(GetObject(), rowSpacing, ListEdge::Top);
}

void ScoreElement::Initialize(const std::string& rank, const std::string& displayName,
                              const std::string& value, bool myself, bool admin) {
    if (rankText) {
        rankText->text = rank;
        rankText->color = RankColor(rank);
    }
    if (displayNameText) displayNameText->text = displayName;
    if (valueText) valueText->text = value;
    if (myself && frame) frame->color = selectedColor;
    // Hidden first, so a badge left active by the template or by an earlier fill shows only for an
    // admin.
    if (adminImage) adminImage->GetObject().SetActive(false);
    if (admin) {
        if (adminImage) adminImage->GetObject().SetActive(true);
        if (displayNameText) displayNameText->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Compares the text exactly: "1" gives gold, while "01" or "1." falls through to white.
glm::vec4 ScoreElement::RankColor(std::string_view rank) {
    if (rank == "1") return {1.0f, 0.8f, 0.25f, 1.0f};
    if (rank == "2") return {0.86f, 0.89f, 0.94f, 1.0f};
    if (rank == "3") return {0.9f, 0.58f, 0.32f, 1.0f};
    return glm::vec4(1.0f);
}

}  // namespace game
