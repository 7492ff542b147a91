#pragma once
// A floating resource display over a tap: the loot's (or the gem's) icon and "+ 1" rising along
// its motion curve while the text fades along its opacity curve, over 1 / `duration` seconds.
// A display whose duration is 0 or less finishes at once. With `destroyAfter` it removes itself
// when done; otherwise it stays hidden and can be started again.
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/presentation/Curve.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIDisplay_Resource : public engine::Component {
public:
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::CanvasGroup* canvasGrp = nullptr;
    Curve verticalMotionCurve;
    Curve textOpacityCurve;
    float distance = 1.0f;
    glm::vec4 textColor{1.0f};
    float duration = 1.0f;
    bool destroyAfter = false;
    bool animating = false;
    glm::vec3 restOffset{0.0f};  // its local position when made

    void Bind(engine::Binder& b) override;
    void Awake() override;

    void Initialize(std::shared_ptr<const engine::Asset> sprite, std::string_view inputText);

private:
    engine::Routine Animate();
    engine::RoutineId routine_ = 0;
};

}  // namespace game
