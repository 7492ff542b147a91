#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

UiSystem* g_current = nullptr;

struct Registry {
    std::vector<Canvas*> canvases;  // in order of enabling
    Ref<Component> focused;         // the focused input field
};
Registry& Reg() {
    static Registry r;
    return r;
}

InputField* FocusedField() {
    return static_cast<InputField*>(Reg().focused.Get());
}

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
    xf.scale = parentXf.scale * s;
    xf.offset = parentXf.offset + parentXf.scale * (pivotAt * (glm::vec2(1.0f) - s));
}

}  // namespace

UiSystem::UiSystem(RenderDevice* device) : painter_(std::make_unique<UiPainter>(device)) {
    g_current = this;
}

void UiSystem::AttachDevice(RenderDevice* device) {
    painter_ = std::make_unique<UiPainter>(device);
}

UiSystem::~UiSystem() {
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() {
    return g_current;
}

FontLibrary& UiSystem::Fonts() {
    static FontLibrary library;
    return library;
}

void UiSystem::Register(Canvas* canvas) {
    auto& v = Reg().canvases;
    if (std::find(v.begin(), v.end(), canvas) == v.end()) v.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    auto& v = Reg().canvases;
    v.erase(std::remove(v.begin(), v.end(), canvas), v.end());
}

void UiSystem::MarkDirty() {}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = FocusedField();
    if (old == field) return;
    Reg().focused.Reset(field);
    if (old) old->DeactivateInputField();
    if (g_current && g_current->textHook_) {
        UiRect r;
        ScreenRectOf(field->GetObject(), r);
        g_current->textHook_(true, r);
    }
}

void UiSystem::ClearFocus(InputField* field) {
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
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) canvas = c;
    }
    if (!canvas) return false;
    // Start from the outermost canvas.
    while (!path.empty() && &canvas->GetObject() != path.back())
        path.pop_back();
    if (path.empty()) return false;
    const glm::vec2 screen = Input::Get().screenSize;
    UiRect rect = canvas->RootRect(screen);
    UiXform xf = canvas->RootXform(screen);
    for (size_t i = path.size() - 1; i-- > 0;) {
        UiRect r;
        UiXform x;
        Place(*path[i], rect, xf, r, x);
        rect = r;
        xf = x;
    }
    out = xf.Apply(rect);
    return true;
}

void UiSystem::Walk(GameObject& o, const UiRect& parentRect, const UiXform& parentXf,
                    GroupState group, float scale) {
    if (!o.ActiveInHierarchy()) return;
    UiRect rect;
    UiXform xf;
    Place(o, parentRect, parentXf, rect, xf);
    std::vector<CanvasGroup*> groups;
    o.GetComponents(groups);
    for (CanvasGroup* g : groups) {
        if (!g->Enabled()) continue;
        if (g->ignoreParentGroups) group = GroupState{};
        group.alpha *= g->alpha;
        group.interactable = group.interactable && g->interactable;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    std::vector<Graphic*> graphics;
    o.GetComponents(graphics);
    const float s = scale * std::abs(xf.scale.x / std::max(std::abs(parentXf.scale.x), 1e-9f));
    for (Graphic* g : graphics) {
        if (g->Enabled())
            entries_.push_back({g, xf.Apply(rect), group.alpha, group.blocksRaycasts, s});
    }
    for (GameObject* child : o.Children())
        Walk(*child, rect, xf, group, s);
}

const std::vector<UiSystem::Entry>& UiSystem::Collect() {
    entries_.clear();
    const glm::vec2 screen = Input::Get().screenSize;
    std::vector<Canvas*> roots;
    for (Canvas* c : Reg().canvases) {
        if (c->IsActiveAndEnabled() && !HasCanvasAbove(c->GetObject())) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : roots) {
        const UiRect root = c->RootRect(screen);
        const UiXform xf = c->RootXform(screen);
        Walk(c->GetObject(), root, xf, GroupState{}, c->ScaleFactor(screen));
    }
    return entries_;
}

Graphic* UiSystem::Raycast(glm::vec2 p) {
    const std::vector<Entry>& entries = Collect();
    for (size_t i = entries.size(); i-- > 0;) {
        const Entry& e = entries[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.graphic->HitTest(e.rect, p)) return e.graphic;
    }
    return nullptr;
}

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
                s.handler.Reset(target);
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
                if (it == pointers_.end()) break;
                PointerState& s = it->second;
                if (auto* h = dynamic_cast<PointerHandler*>(s.handler.Get())) {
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
                if (InputField* f = FocusedField()) f->OnKey(e.text);
                break;
            case InputEvent::Kind::Text:
                if (InputField* f = FocusedField()) f->OnTextInput(e.text);
                break;
            case InputEvent::Kind::Editing:
                if (InputField* f = FocusedField()) f->OnComposition(e.text);
                break;
        }
    }
}

void UiSystem::Draw() {
    painter_->Begin();
    for (const Entry& e : Collect())
        e.graphic->Draw(*painter_, e.rect, e.alpha, e.scale);
    painter_->Submit();
}

}  // namespace engine
