#pragma once
// Keeps an interface element over a point of the 3D scene: after every other update it projects
// the target through the main camera and places the element there on its canvas.
#include "engine/core/Component.h"

namespace engine {
class Canvas;
}

namespace game {

class AutoPositionUI : public engine::Component {
public:
    engine::GameObject* target = nullptr;
    engine::Canvas* canvas = nullptr;

    void Bind(engine::Binder& b) override;
    void LateUpdate() override;
};

}  // namespace game
