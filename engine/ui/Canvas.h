#pragma once
// The root of an interface tree. A screen-space canvas is an overlay drawn over the 3D cameras,
// scaled from a reference resolution (portrait 1080 x 1920 by default) to the screen by matching
// width, height or a mix (`matchWidthOrHeight` 0 = width, 1 = height). Canvases draw in order of
// `sortingOrder` (then hierarchy order); touches are tested front to back.
//
// A world-space canvas hangs its rectangle on a point of the 3D world: its object's world
// position, seen through the main camera, is where the canvas's pivot lands on screen. Its
// rectangle is its own rect transform's size around that pivot, in the same canvas units as a
// screen canvas (so a 40-unit label reads as large over a creature as on a menu), times the world
// scale of the object's parent (and its own local scale, as for any widget). World canvases do
// not turn or shrink with distance: they always face the player at one size. They draw under
// every screen-space canvas, farthest first; one behind the camera or wholly off screen is not
// laid out at all.
//
// World canvases that `keepApart` (the labels over figures) do not pile up on screen: in order of
// `keepApartOrder`, then nearest first, each one that would overlap a label already placed is
// lifted until its lower edge meets the upper edge of the label in the way, up to
// `keepApartLifts` times; one that still overlaps stays where it is and is drawn faded
// (`fadeWithoutRoom` of its opacity, `keepApartFade` unless the canvas says otherwise: a floating
// text without room is not drawn at all). A label of a higher order (a floating text) so moves
// aside for every label of a lower one (a name tag).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::string_view, 3> names = {"ScreenSpaceOverlay",
                                                              "ScreenSpaceCamera", "WorldSpace"};
};

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    bool keepApart = false;
    int keepApartOrder = 0;

    static constexpr int keepApartLifts = 2;
    static constexpr float keepApartFade = 0.3f;
    float fadeWithoutRoom = keepApartFade;

    void Bind(Binder& b) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // Canvas units to screen pixels for a screen of `screen` pixels.
    float ScaleFactor(glm::vec2 screen) const;
    // The canvas's own rectangle in canvas units (origin bottom left).
    UiRect RootRect(glm::vec2 screen) const;
    // Canvas units (y up) to screen pixels (y down from the top).
    UiXform RootXform(glm::vec2 screen) const;
};

}  // namespace engine
