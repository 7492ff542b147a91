#pragma once
// Input for a frame: pointer (touch) events, keys and text. The platform pushes what the device
// reports, the automation driver pushes the same events, and the interface toolkit reads them
// on the next frame. Positions are pixels from the top-left corner of the screen.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Text, Editing, Wheel };
    Kind kind = Kind::PointerDown;
    int pointerId = 0;  // the mouse is pointer 0; fingers follow
    glm::vec2 position{0.0f};
    std::string text;     // key name for Key; typed text for Text; composition for Editing
    float amount = 0.0f;  // Wheel: steps this frame, positive away from the user
};

class Input {
public:
    static Input& Get();

    // Queued now, seen by the next frame.
    void Push(InputEvent e) { queued_.push_back(std::move(e)); }
    // Starts a frame: the queued events become this frame's events.
    void BeginFrame() {
        current_.swap(queued_);
        queued_.clear();
    }
    const std::vector<InputEvent>& Events() const { return current_; }

    glm::vec2 screenSize{540.0f, 960.0f};

    // What is held down, for views driven by mouse and keyboard rather than touches: the mouse's
    // movement this frame (pixels, whatever the buttons), its right and middle buttons, and the
    // names of the keys held. The platform sets it each frame; the driver and headless runs
    // leave it empty.
    struct Held {
        glm::vec2 mouseMotion{0.0f};
        bool rightButton = false;
        bool middleButton = false;
        std::vector<std::string> keys;
        bool Key(std::string_view name) const {
            for (const std::string& k : keys)
                if (k == name) return true;
            return false;
        }
    };
    Held held;

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> current_;
};

// What the automation driver needs of interface widgets; the toolkit's widgets implement these.
class DriverText {
public:
    virtual ~DriverText() = default;
    virtual std::string DriverGetText() const = 0;
};
class DriverTarget {
public:
    virtual ~DriverTarget() = default;
    // Centre of the widget on screen in pixels, if it is on screen.
    virtual bool DriverScreenPoint(glm::vec2& out) const = 0;
    virtual bool DriverInteractable() const { return true; }
};

}  // namespace engine
