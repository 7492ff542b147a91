#pragma once
// One row of the ranking list: rank, name and value; the player's own row carries the selection
// colour, the developers' row a badge and a red name; the first three ranks are written in gold,
// silver and bronze.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ScoreElement : public engine::Component {
public:
    engine::Text* rankText = nullptr;
    engine::Text* displayNameText = nullptr;
    engine::Text* valueText = nullptr;
    engine::Image* frame = nullptr;  // background
    glm::vec4 selectedColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Image* adminImage = nullptr;  // developer badge
    // Distance between rows in the list (canvas units).
    float rowSpacing = 96.0f;
    // Whether the row places itself in its list (the reserved own-rank row does not).
    bool stackInList = true;

    void Bind(engine::Binder& b) override;
    void LateUpdate() override;

    void Initialize(const std::string& rank, const std::string& displayName,
                    const std::string& value, bool myself, bool admin);

    // The colour a rank is written in: gold, silver and bronze for the first three, else white.
    static glm::vec4 RankColor(std::string_view rank);
};

}  // namespace game
