#pragma once
// Keeps an interface panel over a point of the 3D world: each frame the panel is placed where
// the main camera sees the label's object (raised by a world offset, such as a soldier's
// height), moved by an offset in canvas units, and kept off the canvas while the point is
// behind the camera. The soldiers' rank and equip labels use it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class WorldPointLabel : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* panel = nullptr;  // anchored at the canvas's bottom left
    glm::vec3 worldOffset{0.0f};
    glm::vec2 screenOffset{0.0f};
    bool onScreen = false;

    void Bind(engine::Binder& b) override;
    void LateUpdate() override;
    // Places the panel now.
    void Place();
};

}  // namespace game
