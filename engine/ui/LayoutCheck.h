#pragma once
// What a player would see as a broken screen, measured on the interface as it is laid out now:
// a text that runs out of its box, is cut off or breaks a word across lines, and a button too
// small to touch. Screen-space and world-space canvases alike (the labels and buttons over
// figures); the screen size is the interface's current one, and the touch size is given in pixels
// of a 540-pixel-wide screen (scaled to the real width).
#include <string>
#include <vector>

namespace engine {

class UiSystem;

struct LayoutProblem {
    std::string where;  // the widget's object path
    std::string what;   // "text runs out of its box: ...", "touch target 54x28 px < 48 px"
};

struct LayoutCheckOptions {
    float minTouch = 48.0f;  // pixels at 540 wide
    float referenceWidth = 540.0f;
};

std::vector<LayoutProblem> CheckLayout(UiSystem& ui, const LayoutCheckOptions& options = {});

}  // namespace engine
