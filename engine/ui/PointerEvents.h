#pragma once
// What a touch does to the interface object it lands on. The interface finds the handler by
// walking up from the graphic that was hit to the first object with a PointerHandler.
#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, top left origin
    glm::vec2 pressPosition{0.0f};  // where the touch began
    glm::vec2 delta{0.0f};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same handler it was pressed on.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace engine
