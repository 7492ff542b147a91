#pragma once
// The interface's frame: before the scene's Update it routes the frame's input (touches, keys,
// text, IME composition) to canvases front to back; on request it draws every canvas as a
// screen-space overlay. Works headless (no device): layout, hit testing and events are the same,
// only drawing is skipped.
//
// World-space canvases are placed through the main camera (see Canvas.h) and drawn first,
// farthest first. Their graphics are then drawn grouped by what they draw with (pictures of one
// texture, then glyphs), so hundreds of floating labels cost a few draw calls; within a group
// the farther one is drawn first. Collecting and drawing allocate nothing once the buffers have
// grown to the screen's size. World canvases that keep apart (Canvas::keepApart) are lifted or
// faded so that none covers another.
//
// Wiring: scene.AddSystem(&ui) once; the windowed presenter calls Draw() between the 3D views
// and the overlay view. Screen size comes from engine::Input::screenSize (pixels).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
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
    // What a press at a screen point would go to: the widget handling touches there, or the
    // graphic that swallows it (null: the touch reaches the 3D world).
    Component* TouchTargetAt(glm::vec2 screenPoint) { return HandlerAt(screenPoint); }
    // Raised at each press with the pointer and what took it (null: nothing on the interface),
    // before that widget sees the press.
    Event<int, Component*> pointerPressed;
    // Called when text input should start (with the field's screen rectangle) or stop.
    void SetTextInputHook(std::function<void(bool active, const UiRect& rect)> hook) {
        textHook_ = std::move(hook);
    }
    size_t LastQuadCount() const { return painter_->QuadCount(); }
    // World-space canvases laid out and skipped (behind the camera or off screen) by the last
    // collection.
    size_t LastWorldCanvasCount() const { return worldShown_; }
    size_t LastWorldCanvasCulled() const { return worldCulled_; }
    UiPainter& Painter() { return *painter_; }
    // Draws through `device` from now on (null: headless).
    void AttachDevice(RenderDevice* device);

    // Used by the widgets.
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    static void MarkDirty();
    // The object's rectangle in screen pixels (y down) when it is on an active canvas; on a
    // world canvas that keeps apart, where it is shown (lifted; the labels are laid out for it).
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
        bool world;         // on a world-space canvas
        uint32_t sequence;  // place in the collection
        int batchKind;      // what the graphic draws with (Graphic::BatchKind, BatchTexture)
        const void* batchTexture;
    };
    // Every graphic in drawing order (back to front) for the current screen size: those of
    // world-space canvases first, farthest canvas first, then the screen-space canvases.
    const std::vector<Entry>& Collect();

private:
    struct Root {
        Canvas* canvas;
        UiRect rect;  // the parent rectangle its object is placed in
        UiXform xf;
        float scale;
        float depth;  // world-space canvases: distance in front of the camera
        uint32_t sequence;
        UiRect box;          // world-space canvases: the canvas's own rectangle on screen
        float alpha = 1.0f;  // faded where it keeps apart and could not
        float lift = 0.0f;   // pixels it was lifted by to keep apart
    };
    // How far the last collection lifted a world canvas to keep it apart (0: not at all).
    float LiftOf(const Canvas& canvas) const;
    // Lifts or fades the world canvases that keep apart so that none covers another.
    void KeepLabelsApart();
    void Walk(GameObject& object, const UiRect& parentRect, const UiXform& parentXf,
              GroupState group, float scale, bool world);
    Component* HandlerAt(glm::vec2 screenPoint);

    struct PointerState {
        Ref<Component> handler;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
        bool overUi = false;
    };
    std::unique_ptr<UiPainter> painter_;
    std::vector<Entry> entries_;
    std::vector<Root> roots_;
    std::vector<size_t> apart_;   // KeepLabelsApart: roots nearest first
    std::vector<UiRect> placed_;  // and the rectangles already taken
    size_t worldEntries_ = 0;
    size_t worldShown_ = 0;
    size_t worldCulled_ = 0;
    std::map<int, PointerState> pointers_;
    std::function<void(bool, const UiRect&)> textHook_;
};

}  // namespace engine
