#pragma once
// The root of an interface tree: a screen-space overlay drawn over the 3D cameras, scaled from a
// reference resolution (portrait 1080 x 1920 by default) to the screen by matching width,
// height or a mix (`matchWidthOrHeight` 0 = width, 1 = height). Canvases draw in order of
// `sortingOrder` (then hierarchy order); touches are tested front to back.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::string_view, 2> names = {"ScreenSpaceOverlay",
                                                              "ScreenSpaceCamera"};
};

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    void Bind(Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;

    // Canvas units to screen pixels for a screen of `screen` pixels.
    float ScaleFactor(glm::vec2 screen) const;
    // The canvas's own rectangle in canvas units (origin bottom left).
    UiRect RootRect(glm::vec2 screen) const;
    // Canvas units (y up) to screen pixels (y down from the top).
    UiXform RootXform(glm::vec2 screen) const;
};

}  // namespace engine
