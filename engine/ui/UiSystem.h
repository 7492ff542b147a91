#pragma once
// The interface's frame: before the scene's Update it routes the frame's input (touches, keys,
// text, IME composition) to canvases front to back; on request it draws every canvas as a
// screen-space overlay. Works headless (no device): layout, hit testing and events are the same,
// only drawing is skipped.
//
// Wiring: scene.AddSystem(&ui) once; the windowed presenter calls Draw() between the 3D views
// and the overlay view. Screen size comes from engine::Input::screenSize (pixels).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class InputField;
class RenderDevice;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(RenderDevice* device = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();
    // Fonts for every text widget (system font folders, plus folders added by the game).
    static FontLibrary& Fonts();

    void BeforeUpdate() override;
    // Draws every active canvas into the overlay batch and submits it to the device.
    void Draw();

    // The front-most graphic at a screen point that catches touches (null: none).
    Graphic* Raycast(glm::vec2 screenPoint);
    // Whether the last press of a pointer landed on the interface (the 3D world ignores it).
    bool IsPointerOverUi(int pointerId) const;
    // Called when text input should start (with the field's screen rectangle) or stop.
    void SetTextInputHook(std::function<void(bool active, const UiRect& rect)> hook) {
        textHook_ = std::move(hook);
    }
    size_t LastQuadCount() const { return painter_->QuadCount(); }
    UiPainter& Painter() { return *painter_; }
    // Draws through `device` from now on (null: headless).
    void AttachDevice(RenderDevice* device);

    // Used by the widgets.
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    static void MarkDirty();
    // The object's rectangle in screen pixels (y down) when it is on an active canvas.
    static bool ScreenRectOf(const GameObject& object, UiRect& out);
    static void SetFocus(InputField* field);
    static void ClearFocus(InputField* field);
    static InputField* Focused();

    struct Entry {
        Graphic* graphic;
        UiRect rect;  // screen pixels
        float alpha;
        bool blocksRaycasts;
        float scale;
    };
    // Every graphic in drawing order (back to front) for the current screen size.
    const std::vector<Entry>& Collect();

private:
    void Walk(GameObject& object, const UiRect& parentRect, const UiXform& parentXf,
              GroupState group, float scale);
    Component* HandlerAt(glm::vec2 screenPoint);

    struct PointerState {
        Ref<Component> handler;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
        bool overUi = false;
    };
    std::unique_ptr<UiPainter> painter_;
    std::vector<Entry> entries_;
    std::map<int, PointerState> pointers_;
    std::function<void(bool, const UiRect&)> textHook_;
};

}  // namespace engine
