/*
 * Lays out the enabled canvases afresh whenever a hit test or a draw needs them and turns the
 * result into one flat, back-to-front list of graphics. Collect picks the outermost canvases,
 * places and sorts them, settles collisions between labels and then walks their object trees. Draw
 * runs through that list forwards after regrouping its world-space part; Raycast runs through a
 * fresh one backwards to find what a pointer hit. The enabled canvases and the focused field sit
 * in a registry shared by all UiSystem objects, while pointer state, the painter and the collected
 * lists belong to one instance.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldView.h"

namespace engine {

namespace {

// The system constructed last, or null. The static functions reach the text hook and the label
// layout through it, so they check it first.
UiSystem* g_current = nullptr;

struct Registry {
    std::vector<Canvas*> canvases;  // in order of enabling
    Ref<Component> focused;         // the focused input field
};
// Built on first use, so a canvas can register before any UiSystem exists.
Registry& Reg() {
    static Registry r;
    return r;
}

// The static_cast holds because SetFocus alone stores a non-null component here, and it takes an
// InputField.
InputField* FocusedField() {
    return static_cast<InputField*>(Reg().focused.Get());
}

// The search starts at the parent, so a canvas on the object itself does not count. A disabled
// canvas does not count either: enabled canvases below it become roots of their own.
bool HasCanvasAbove(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) {
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->Enabled()) return true;
    }
    return false;
}

// The node's rectangle and transform given its parent's.
void Place(const GameObject& o, const UiRect& parentRect, const UiXform& parentXf, UiRect& rect,
           UiXform& xf) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    rect = rt ? rt->RectIn(parentRect) : parentRect;
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 pivotAt = rect.min + rect.Size() * pivot;
    const glm::vec3 ls = o.GetTransform().LocalScale();
    const glm::vec2 s{ls.x, ls.y};
    // Scales about the pivot: the pivot must land where the parent's transform alone would put it.
    // With an identity parent, a pivot at 100 and a local scale of 0.5, the scale is 0.5 and the
    // offset 100 * (1 - 0.5) = 50, so 100 still maps to 0.5 * 100 + 50 = 100.
    xf.scale = parentXf.scale * s;
    xf.offset = parentXf.offset + parentXf.scale * (pivotAt * (glm::vec2(1.0f) - s));
}

WorldView MainCameraView(glm::vec2 screen) {
    const Camera* camera = Camera::Main();
    return camera ? WorldView::Of(camera->ToRenderCamera(), screen) : WorldView{};
}

// Where a root canvas's object is laid out: the rectangle and transform it is placed in, the
// canvas's pixels per canvas unit and, for a world canvas, its distance in front of the camera.
// False when the canvas cannot be seen (a world canvas behind the camera or off screen).
bool PlaceRoot(const Canvas& canvas, glm::vec2 screen, const WorldView& world, UiRect& rect,
               UiXform& xf, float& scale, float& depth, UiRect* box = nullptr) {
    scale = canvas.ScaleFactor(screen);
    depth = 0.0f;
    // Screen-space canvases return before the camera view is used, so callers may pass a default
    // WorldView for them.
    if (!canvas.IsWorldSpace()) {
        rect = canvas.RootRect(screen);
        xf = canvas.RootXform(screen);
        return true;
    }
    const GameObject& o = canvas.GetObject();
    const WorldAnchor anchor = world.Project(o.GetTransform().Position());
    if (!anchor.inFront) return false;
    depth = anchor.depth;
    // Only the parent's scale goes in here. Place multiplies in the canvas's own local scale,
    // which would otherwise count twice.
    if (const GameObject* parent = o.Parent())
        scale *= std::abs(parent->GetTransform().LossyScale().x);
    // A point at the anchor: the canvas's own rect transform sizes it around its pivot.
    rect = UiRect{};
    // The negative y scale turns y-up canvas units into y-down pixels. With scale 2 and the anchor
    // at pixel (400, 300), the canvas point (10, 5) lands on (420, 290).
    xf = UiXform{{scale, -scale}, anchor.pixel};
    UiRect own;
    UiXform ownXf;
    Place(o, rect, xf, own, ownXf);
    const UiRect onScreen = ownXf.Apply(own);
    if (box) *box = onScreen;
    // The test takes the canvas's own rectangle before any lift, so children reaching beyond it do
    // not keep the canvas visible.
    return TouchesScreen(onScreen, screen);
}

// Whether two labels overlap by more than half a pixel: labels stacked edge to edge touch, and the
// rounding of their projections must not count that as overlapping.
bool Overlap(const UiRect& a, const UiRect& b) {
    // With one label at y 0 to 10, a second starting at 9.6 does not overlap (9.6 + 0.5 is above
    // 10), while one starting at 9 does (9.5 is below 10).
    constexpr float kTouch = 0.5f;
    return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
           b.min.y + kTouch < a.max.y;
}

}  // namespace

UiSystem::UiSystem(RenderDevice* device) : painter_(std::make_unique<UiPainter>(device)) {
    g_current = this;
}

// Replaces the painter, so a reference obtained from Painter() earlier is no longer valid.
void UiSystem::AttachDevice(RenderDevice* device) {
    painter_ = std::make_unique<UiPainter>(device);
}

UiSystem::~UiSystem() {
    // A newer system may have taken over as the current one; destroying an older one must not
    // clear it.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() {
    return g_current;
}

FontLibrary& UiSystem::Fonts() {
    static FontLibrary library;
    return library;
}

// Registering twice keeps the first position, because the place in this list breaks ties in the
// drawing order.
void UiSystem::Register(Canvas* canvas) {
    auto& v = Reg().canvases;
    if (std::find(v.begin(), v.end(), canvas) == v.end()) v.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    auto& v = Reg().canvases;
    v.erase(std::remove(v.begin(), v.end(), canvas), v.end());
}

// Does nothing: Collect rebuilds the whole list on each call, so there is no kept layout to
// invalidate.
void UiSystem::MarkDirty() {}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = FocusedField();
    if (old == field) return;
    // The new field is stored before the old one is deactivated. If the old one calls ClearFocus
    // on its way out, that call finds another field focused and returns without telling the hook
    // that text input stopped.
    Reg().focused.Reset(field);
    if (old) old->DeactivateInputField();
    if (g_current && g_current->textHook_) {
        UiRect r;
        // The result is not checked: for a field that is not on screen the hook still starts text
        // input, with the default rectangle.
        ScreenRectOf(field->GetObject(), r);
        g_current->textHook_(true, r);
    }
}

void UiSystem::ClearFocus(InputField* field) {
    // Only the field that holds the focus can give it up, so a late call from a former one changes
    // nothing.
    if (FocusedField() != field) return;
    Reg().focused.Reset(nullptr);
    if (g_current && g_current->textHook_) g_current->textHook_(false, UiRect{});
}

InputField* UiSystem::Focused() {
    return FocusedField();
}

bool UiSystem::ScreenRectOf(const GameObject& object, UiRect& out) {
    if (!object.ActiveInHierarchy()) return false;
    std::vector<const GameObject*> path;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        path.push_back(o);
        // Overwritten at each enabled canvas on the way up, so the outermost one remains. Collect
        // uses the same one as root, which makes both place the object alike.
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) canvas = c;
    }
    if (!canvas) return false;
    // Start from the outermost canvas.
    while (!path.empty() && &canvas->GetObject() != path.back())
        path.pop_back();
    if (path.empty()) return false;
    const glm::vec2 screen = Input::Get().screenSize;
    UiRect rect;
    UiXform xf;
    float scale = 1.0f, depth = 0.0f;
    const WorldView world = canvas->IsWorldSpace() ? MainCameraView(screen) : WorldView{};
    if (!PlaceRoot(*canvas, screen, world, rect, xf, scale, depth)) return false;
    if (g_current && canvas->IsWorldSpace() && canvas->keepApart) {
        // Where the labels stand now: headless, nothing may have laid them out this frame.
        g_current->Collect();
        // Lifting the root's offset before the descent moves the whole subtree, as KeepLabelsApart
        // does for drawing. Collect refills entries_, so a caller must not be iterating over that
        // list.
        xf.offset.y -= g_current->LiftOf(*canvas);
    }
    // The path runs from the object up to the canvas, so it is read from the end: each parent's
    // rectangle and transform must be known before its child is placed.
    for (size_t i = path.size(); i-- > 0;) {
        UiRect r;
        UiXform x;
        Place(*path[i], rect, xf, r, x);
        rect = r;
        xf = x;
    }
    out = xf.Apply(rect);
    return true;
}

// Adds an object's graphics before those of its children, which puts children in front. The group
// state is passed by value, so what one child's CanvasGroup changes never reaches its siblings.
// Nested canvases are walked here as ordinary objects.
void UiSystem::Walk(GameObject& o, const UiRect& parentRect, const UiXform& parentXf,
                    GroupState group, float scale, bool world) {
    if (!o.ActiveInHierarchy()) return;
    UiRect rect;
    UiXform xf;
    Place(o, parentRect, parentXf, rect, xf);
    // Components are walked in place (no lists made): this runs for every widget every frame.
    for (const auto& c : o.Components()) {
        if (GameObject::IsGone(c.get())) continue;
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (g->ignoreParentGroups) group = GroupState{};
        group.alpha *= g->alpha;
        group.interactable = group.interactable && g->interactable;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    // Multiplies the scale by this object's own local x scale, recovered as the ratio of the two
    // transforms. With scale 2, a parent transform of 2 and a local scale of 0.5 it gives 2 * (1 /
    // 2) = 1. The lower bound avoids dividing by zero under a parent scaled to nothing.
    const float s = scale * std::abs(xf.scale.x / std::max(std::abs(parentXf.scale.x), 1e-9f));
    const UiRect screenRect = xf.Apply(rect);
    // A second pass, so that a CanvasGroup also affects graphics listed before it on the same
    // object.
    for (const auto& c : o.Components()) {
        if (GameObject::IsGone(c.get())) continue;
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        entries_.push_back({g, screenRect, group.alpha, group.blocksRaycasts, s, world,
                            static_cast<uint32_t>(entries_.size()), g->BatchKind(),
                            g->BatchTexture()});
    }
    for (GameObject* child : o.Children())
        Walk(*child, rect, xf, group, s, world);
}

// The returned reference is to entries_, which the next call clears and refills; Raycast and some
// ScreenRectOf calls are such calls.
const std::vector<UiSystem::Entry>& UiSystem::Collect() {
    entries_.clear();
    roots_.clear();
    worldEntries_ = worldShown_ = worldCulled_ = 0;
    const glm::vec2 screen = Input::Get().screenSize;
    WorldView world;
    bool worldKnown = false;
    uint32_t sequence = 0;
    for (Canvas* c : Reg().canvases) {
        if (!c->IsActiveAndEnabled() || HasCanvasAbove(c->GetObject())) continue;
        // The camera view is worked out once, and only if there is a world canvas to place.
        if (c->IsWorldSpace() && !worldKnown) {
            world = MainCameraView(screen);
            worldKnown = true;
        }
        Root r{c, {}, {}, 1.0f, 0.0f, sequence++, {}, 1.0f, 0.0f};
        if (!PlaceRoot(*c, screen, world, r.rect, r.xf, r.scale, r.depth, &r.box)) {
            ++worldCulled_;
            continue;
        }
        roots_.push_back(r);
    }
    // World canvases first (farthest first), then the overlays; ties keep the order of enabling.
    // A plain sort with the sequence as the last key: a stable sort would allocate its buffer.
    std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
        const bool aw = a.canvas->IsWorldSpace(), bw = b.canvas->IsWorldSpace();
        if (aw != bw) return aw;
        // The sorting order outranks depth: a world canvas of order 1 at depth 50 comes after one
        // of order 0 at depth 5.
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        if (aw && a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    // Must run after the sort, since it keeps indices into roots_, and before the walk, which
    // reads the offsets and alphas it changes.
    KeepLabelsApart();
    for (const Root& r : roots_) {
        const bool w = r.canvas->IsWorldSpace();
        GroupState group;
        group.alpha = r.alpha;
        Walk(r.canvas->GetObject(), r.rect, r.xf, group, r.scale, w);
        if (!w) continue;
        ++worldShown_;
        // World roots come first, so after the last of them this is the length of the list's
        // world-space part, the range Draw regroups.
        worldEntries_ = entries_.size();
    }
    return entries_;
}

void UiSystem::KeepLabelsApart() {
    apart_.clear();
    placed_.clear();
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].canvas->IsWorldSpace() && roots_[i].canvas->keepApart) apart_.push_back(i);
    }
    // A single label has nothing to avoid; lift and alpha keep the values Collect gave them.
    if (apart_.size() < 2) return;
    // Lower orders first, then nearest first: the label of the figure in front keeps its place.
    std::sort(apart_.begin(), apart_.end(), [this](size_t a, size_t b) {
        const int orderA = roots_[a].canvas->keepApartOrder;
        const int orderB = roots_[b].canvas->keepApartOrder;
        if (orderA != orderB) return orderA < orderB;
        if (roots_[a].depth != roots_[b].depth) return roots_[a].depth < roots_[b].depth;
        return roots_[a].sequence < roots_[b].sequence;
    });
    for (size_t i : apart_) {
        Root& r = roots_[i];
        UiRect moved = r.box;
        float lifted = 0.0f;
        bool free = false;
        // Each move can run into another label, so the search starts again after it. At most
        // keepApartLifts moves are made, and the position after the last one is still checked.
        for (int lift = 0;; ++lift) {
            auto taken = std::find_if(placed_.begin(), placed_.end(),
                                      [&moved](const UiRect& p) { return Overlap(moved, p); });
            free = taken == placed_.end();
            if (free || lift == Canvas::keepApartLifts) break;
            // Up until its lower edge meets the upper edge of the label in the way (y is down).
            const float up = moved.max.y - taken->min.y;
            moved.min.y -= up;
            moved.max.y -= up;
            lifted += up;
        }
        // A label without room stays at its original place and only fades. It is not added to
        // placed_, so it takes no space from later labels.
        if (!free) {
            r.alpha = r.canvas->fadeWithoutRoom;
            continue;
        }
        r.lift = lifted;
        r.xf.offset.y -= lifted;
        placed_.push_back(moved);
    }
}

float UiSystem::LiftOf(const Canvas& canvas) const {
    for (const Root& r : roots_) {
        if (r.canvas == &canvas) return r.lift;
    }
    // Canvases that were culled or are not roots have no entry and count as not lifted.
    return 0.0f;
}

// Collects anew, so it sees the true front-to-back order and not the one Draw regrouped for
// batching.
Graphic* UiSystem::Raycast(glm::vec2 p) {
    const std::vector<Entry>& entries = Collect();
    for (size_t i = entries.size(); i-- > 0;) {
        const Entry& e = entries[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.graphic->HitTest(e.rect, p)) return e.graphic;
    }
    return nullptr;
}

// Climbs from the hit graphic through its parents, so a press on a label inside a button reaches
// the button. The nearest enabled handler wins.
Component* UiSystem::HandlerAt(glm::vec2 p) {
    Graphic* hit = Raycast(p);
    if (!hit) return nullptr;
    for (GameObject* o = &hit->GetObject(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (GameObject::IsGone(c.get()) || !c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<PointerHandler*>(c.get())) return c.get();
        }
    }
    return hit;  // a graphic without a handler still swallows the touch
}

// The state outlives the release, so this answers for the last press until the same pointer
// presses again.
bool UiSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUi;
}

void UiSystem::BeforeUpdate() {
    for (const InputEvent& e : Input::Get().Events()) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: {
                PointerState& s = pointers_[e.pointerId];
                Component* target = HandlerAt(e.position);
                // The handler is held through a Ref until release, so drags go to the pressed
                // widget even after the pointer has left it.
                s.handler.Reset(target);
                pointerPressed.Raise(e.pointerId, target);
                s.pressPosition = s.last = e.position;
                s.overUi = target != nullptr;
                InputField* focused = FocusedField();
                if (focused && target != focused) focused->DeactivateInputField();
                if (auto* h = dynamic_cast<PointerHandler*>(target)) {
                    h->OnPointerDown({e.pointerId, e.position, e.position, {}});
                }
                break;
            }
            case InputEvent::Kind::PointerMove: {
                auto it = pointers_.find(e.pointerId);
                // A pointer that has never pressed, such as a hovering mouse, has no state and is
                // ignored.
                if (it == pointers_.end()) break;
                PointerState& s = it->second;
                if (auto* h = dynamic_cast<PointerHandler*>(s.handler.Get())) {
                    // Pressed at x 10, then moved to 14 and 20, the handler gets deltas of 4 and
                    // 6, while the press position stays 10.
                    h->OnDrag({e.pointerId, e.position, s.pressPosition, e.position - s.last});
                }
                s.last = e.position;
                break;
            }
            case InputEvent::Kind::PointerUp: {
                auto it = pointers_.find(e.pointerId);
                if (it == pointers_.end()) break;
                Component* pressed = it->second.handler.Get();
                const glm::vec2 press = it->second.pressPosition;
                // Cleared before the callbacks, so a second release without a press in between
                // finds no handler.
                it->second.handler.Reset(nullptr);
                if (auto* h = dynamic_cast<PointerHandler*>(pressed)) {
                    const PointerEventData data{e.pointerId, e.position, press,
                                                e.position - it->second.last};
                    h->OnPointerUp(data);
                    // A click needs the release over the handler that was pressed.
                    if (HandlerAt(e.position) == pressed && pressed->IsActiveAndEnabled())
                        h->OnPointerClick(data);
                }
                break;
            }
            case InputEvent::Kind::Key:
                // The focus is looked up for each event, because an earlier one in the same frame
                // may have moved it.
                if (InputField* f = FocusedField()) f->OnKey(e.text);
                break;
            case InputEvent::Kind::Text:
                if (InputField* f = FocusedField()) f->OnTextInput(e.text);
                break;
            case InputEvent::Kind::Editing:
                if (InputField* f = FocusedField()) f->OnComposition(e.text);
                break;
            case InputEvent::Kind::Wheel:
                break;  // the 3D views read the wheel themselves
        }
    }
}

void UiSystem::Draw() {
    painter_->Begin();
    Collect();
    // The graphics of world canvases, grouped by what they draw with; within a group the
    // collection's order (farthest canvas first, parents before children) stays.
    std::sort(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(worldEntries_),
              [](const Entry& a, const Entry& b) {
                  if (a.batchKind != b.batchKind) return a.batchKind < b.batchKind;
                  const auto ta = reinterpret_cast<std::uintptr_t>(a.batchTexture);
                  const auto tb = reinterpret_cast<std::uintptr_t>(b.batchTexture);
                  if (ta != tb) return ta < tb;
                  return a.sequence < b.sequence;
              });
    for (const Entry& e : entries_)
        e.graphic->Draw(*painter_, e.rect, e.alpha, e.scale);
    painter_->Submit();
}

}  // namespace engine
