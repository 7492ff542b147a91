#pragma once
// One frame's input, gathered by the platform's event pump into plain values the engine and the
// interface read without knowing about SDL. Positions are drawable pixels, origin top left.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Ended, Canceled };

// Touch 0 is the mouse (left button); fingers get ids from 1 on, kept for as long as they touch.
struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

// Keys the interface and the driver name; everything else comes as Other with its name.
enum class Key : uint8_t {
    Other,
    Backspace,
    Delete,
    Return,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    Back,  // the phone's back button (Escape on desktop keyboards also maps here for screens)
};

struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
    bool repeat = false;
    bool shift = false;
    bool control = false;
    std::string name;  // the key's printable name ("A", "Return", "Backspace", ...)
};

// The IME's composition in progress: text not yet committed, with its cursor.
struct TextEditingEvent {
    std::string composition;
    int cursor = 0;
    int selectionLength = 0;
};

struct InputEvents {
    std::vector<TouchEvent> touches;
    std::vector<KeyEvent> keys;
    std::vector<std::string> textInput;  // committed text, UTF-8, in order
    std::vector<TextEditingEvent> editing;
    float wheel = 0.0f;           // mouse wheel steps this frame, positive away from the user
    glm::vec2 mouseMotion{0.0f};  // pixels the mouse moved this frame, any button or none
    bool rightButton = false;     // held at the end of the frame
    bool middleButton = false;
    bool resized = false;
    bool exposed = false;  // the window was shown, uncovered or restored: its pixels may be gone
    glm::ivec2 windowSize{0, 0};    // in screen points
    glm::ivec2 drawableSize{0, 0};  // in pixels (differs from windowSize on high-DPI screens)
    bool quit = false;

    // Empties the per-frame lists; sizes are kept.
    void Clear() {
        touches.clear();
        keys.clear();
        textInput.clear();
        editing.clear();
        wheel = 0.0f;
        mouseMotion = glm::vec2(0.0f);
        resized = false;
        exposed = false;
        quit = false;
    }
};

}  // namespace engine
