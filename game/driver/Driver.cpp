/*
 * Plays a script against the running game: commands push touches, keys and text into the input
 * queue, and conditions look at the scene, the committed save and the log. Step works through the
 * commands in order, and Run answers false when a command needs another frame. The first Fail ends
 * the script. Commands that last several frames share started_, phase_, elapsed_ and the touch
 * members, so just one can be under way; Step clears started_ between commands, and a command sets
 * up the rest that it uses on its first call.
 */
#include "game/driver/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldProbe.h"
#include "engine/core/Input.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/TutorialGlowButton.h"

namespace game::driver {
namespace {

bool Compare(double a, const std::string& op, double b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a < b;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone ends here; without this return, substr would be given npos as its start
    // and throw.
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The whole text must be the number: "12abc", a leading blank and a leading "+" are refused. On
// "12abc" out has already been set to 12, so callers must look at the result before they use it.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Used for messages, where six significant digits will do: 1234567 comes out as 1.23457e+06.
// Comparisons work on the double itself.
std::string Number(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// Text shown by a widget, or held by a text field.
bool TextOf(engine::Component& owner, const std::string& field, std::string& out,
            std::string& why) {
    engine::FieldView v = engine::ProbeField(owner, field);
    if (v.kind == engine::FieldView::Kind::Text) {
        out = v.text;
        return true;
    }
    if (v.kind == engine::FieldView::Kind::Component || v.kind == engine::FieldView::Kind::Object) {
        // A field that refers to an object gives the text of the first component there that can
        // tell one. An empty reference falls through to "no text widget".
        if (v.object) {
            for (const auto& c : v.object->Components()) {
                if (auto* t = dynamic_cast<engine::DriverText*>(c.get())) {
                    out = t->DriverGetText();
                    return true;
                }
            }
        }
        why = "no text widget";
        return false;
    }
    why = v.kind == engine::FieldView::Kind::Missing ? "no such field" : "not a text";
    return false;
}

std::string PointText(glm::vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

// What caught (or would catch) a touch: its type and object path.
std::string Describe(const engine::Component* c) {
    if (!c) return "nothing on the interface (the touch goes to the 3D world)";
    return std::string(c->TypeName()) + " at \"" + c->GetObject().Path() + "\"";
}

// The object itself counts as within, and so does any depth of children, so a touch caught by a
// label inside a button still belongs to the button.
bool IsWithin(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* p = &o; p; p = p->Parent()) {
        if (p == &root) return true;
    }
    return false;
}

}  // namespace

Driver::Driver(Script script, DriverHost& host, double actionTimeout)
    : script_(std::move(script)),
      host_(host),
      logStart_(engine::Log::NextIndex()),
      actionTimeout_(actionTimeout) {}

Driver::~Driver() {
    // The handler holds this driver's pointer and must not outlive it. The old interface is
    // compared before it is touched, because pressUi_ may point to one that has since been
    // destroyed.
    if (pressUi_ && pressUi_ == engine::UiSystem::Current())
        pressUi_->pointerPressed.Unsubscribe(this);
}

// Searches the scene once per type and keeps the list until the scene or its hierarchy version
// changes, so repeated conditions do not walk the objects again. The reference is to the cached
// entry: a later call for the same type may refill it, so copy the list to keep it.
const std::vector<engine::Component*>& Driver::Find(const std::string& type) const {
    Found& entry = found_[type];
    const engine::Scene* scene = engine::Scene::Current();
    const uint64_t version = scene ? scene->HierarchyVersion() : 0;
    if (entry.scene == scene && entry.version == version) return entry.components;
    entry.scene = scene;
    entry.version = version;
    std::vector<engine::Component*>& out = entry.components;
    out.clear();
    if (!scene) return out;
    scene->ForEachObject(
        [&](engine::GameObject& o) {
            for (const auto& c : o.Components()) {
                // Inactive components are not filtered out here; conditions that care about
                // activity test it themselves.
                if (!c->IsDestroyed() && c->TypeName() == type) out.push_back(c.get());
            }
        },
        true);
    return out;
}

// Collects the objects that the target's field refers to, for one owner by index or for all of
// them. An entry in out may be null when the field is empty, so callers must check. With "any",
// one owner whose field is missing or of the wrong kind fails the whole call.
bool Driver::ResolveObject(const Target& t, std::vector<engine::GameObject*>& out,
                           std::string& why) const {
    const auto& found = Find(t.type);
    if (found.empty()) {
        // The Inactive condition recognises this message by its leading "no ", so its wording
        // cannot change alone.
        why = "no " + t.type + " exists";
        return false;
    }
    std::vector<engine::Component*> owners;
    if (t.any) {
        owners = found;
    } else if (static_cast<size_t>(t.index) < found.size()) {
        owners.push_back(found[static_cast<size_t>(t.index)]);
    } else {
        why = "only " + std::to_string(found.size()) + " " + t.type + " exist";
        return false;
    }
    for (engine::Component* owner : owners) {
        engine::FieldView v = engine::ProbeField(*owner, t.field);
        if (v.kind == engine::FieldView::Kind::Missing) {
            why = t.type + " has no field \"" + t.field + "\"";
            return false;
        }
        if (v.kind != engine::FieldView::Kind::Object &&
            v.kind != engine::FieldView::Kind::Component) {
            why = t.Text() + " is not an object or widget";
            return false;
        }
        out.push_back(v.object);
    }
    return true;
}

// Tests the condition once, without waiting. The text in found describes what was seen instead and
// has meaning just when the result is false; some cases leave it untouched on success.
bool Driver::Evaluate(const Condition& c, std::string& found) const {
    using K = Condition::Kind;
    switch (c.kind) {
        case K::State: {
            GameSceneManager* gsm = GameSceneManager::m_Instance.Get();
            std::string now =
                gsm ? std::string(NameOf(gsm->currentSceneState)) : "(no scene manager)";
            found = "state " + now;
            return now == c.name;
        }
        case K::Save:
        case K::SaveCompare: {
            // What is committed on disk, so a commit the disk refused reads as not saved.
            engine::SaveStore* store = engine::Services::Get().saveStore;
            auto value = store ? store->ReadCommitted("UserData", c.name) : std::nullopt;
            if (!value) {
                found = "no saved key \"" + c.name + "\" on disk";
                if (store && store->HasKey("UserData", c.name)) {
                    found += " (\"" + Trim(*store->Get("UserData", c.name)) + "\" is not saved)";
                }
                return false;
            }
            std::string v = Trim(*value);
            found = "\"" + v + "\"";
            // The store cannot be null here, since the value came from it. A differing value in
            // memory is added to the message, but the result rests on the committed one.
            if (auto held = store->Get("UserData", c.name); held && Trim(*held) != v) {
                found += " (\"" + Trim(*held) + "\" is not saved)";
            }
            if (c.kind == K::Save) return v == c.operand;
            double a, b;
            // ToNumber refuses a plus sign, so one is taken off the operand: "+5" is compared as
            // 5. The saved value gets no such treatment.
            if (!ToNumber(v, a) ||
                !ToNumber(c.operand[0] == '+' ? c.operand.substr(1) : c.operand, b)) {
                found += " (not a number)";
                return false;
            }
            return Compare(a, c.op, b);
        }
        case K::Text:
        case K::TextContains: {
            const auto& owners = Find(c.target.type);
            if (owners.empty()) {
                found = "no " + c.target.type + " exists";
                return false;
            }
            // One index or the whole list becomes the range first to last. With two owners, index
            // 2 gives first = 2, which is not below the size, and fails before anything is read.
            size_t first = c.target.any ? 0 : static_cast<size_t>(c.target.index);
            size_t last = c.target.any ? owners.size() : first + 1;
            if (first >= owners.size()) {
                found = "only " + std::to_string(owners.size()) + " " + c.target.type;
                return false;
            }
            found.clear();
            for (size_t i = first; i < last; ++i) {
                std::string text, why;
                // With "any", an owner without a text does not end the search. The message left at
                // the end is about the last owner looked at.
                if (!TextOf(*owners[i], c.target.field, text, why)) {
                    found = c.target.Text() + ": " + why;
                    continue;
                }
                found = "\"" + text + "\"";
                bool ok = c.kind == K::Text ? text == c.operand
                                            : text.find(c.operand) != std::string::npos;
                if (ok) return true;
            }
            return false;
        }
        case K::Active:
        case K::Inactive:
        case K::Interactable: {
            std::vector<engine::GameObject*> objects;
            std::string why;
            if (!ResolveObject(c.target, objects, why)) {
                found = why;
                // A type with no component at all counts as inactive, as its object cannot be
                // showing. An index beyond the list ("only 2 ...") or a missing field still fails,
                // because those messages do not begin with "no ".
                return c.kind == K::Inactive && why.find("no ") == 0;
            }
            for (engine::GameObject* o : objects) {
                // An empty reference is treated as not active, so it satisfies Inactive and fails
                // the other two.
                bool active = o && o->ActiveInHierarchy();
                if (c.kind == K::Active && active) return true;
                if (c.kind == K::Inactive && !active) return true;
                if (c.kind == K::Interactable && active) {
                    for (const auto& comp : o->Components()) {
                        if (auto* t = dynamic_cast<engine::DriverTarget*>(comp.get())) {
                            if (t->DriverInteractable()) return true;
                        }
                    }
                }
                found = !o ? "nothing" : active ? "active" : "inactive";
                if (c.kind == K::Interactable && active) found = "not interactable";
            }
            return false;
        }
        case K::Glowing:
        case K::Unlit: {
            std::vector<engine::GameObject*> objects;
            std::string why;
            if (!ResolveObject(c.target, objects, why)) {
                found = why;
                return false;
            }
            for (engine::GameObject* o : objects) {
                if (!o) {
                    found = "nothing";
                    continue;
                }
                std::vector<TutorialGlowButton*> glows;
                o->GetComponentsInChildren(glows, true);
                // Unlit needs a glow that is off; an object with no glow beneath it meets neither
                // condition.
                if (glows.empty()) {
                    found = "no tutorial glow under " + o->name;
                    continue;
                }
                bool lit = false;
                for (const TutorialGlowButton* glow : glows) {
                    // A glow that is on but sits under an inactive object cannot be seen, so it
                    // counts as unlit. One visible glow is enough to make the object lit.
                    lit = lit || (glow->IsOn() && glow->GetObject().ActiveInHierarchy());
                }
                found = lit ? "glowing" : "unlit";
                if (lit == (c.kind == K::Glowing)) return true;
            }
            return false;
        }
        case K::Log:
            found = "no log line containing it";
            return engine::Log::Contains(c.name, logStart_);
        case K::Fits: {
            engine::UiSystem* ui = engine::UiSystem::Current();
            if (!ui) {
                found = "no interface";
                return false;
            }
            const auto problems = engine::CheckLayout(*ui);
            found.clear();
            // The list is cut to keep the message readable: eight problems give six lines and "and
            // 2 more".
            for (size_t i = 0; i < problems.size() && i < 6; ++i) {
                found += "\n    " + problems[i].where + ": " + problems[i].what;
            }
            if (problems.size() > 6)
                found += "\n    and " + std::to_string(problems.size() - 6) + " more";
            return problems.empty();
        }
        case K::Exists: {
            for (engine::Component* comp : Find(c.name)) {
                if (comp->IsActiveAndEnabled()) return true;
            }
            found = "no active " + c.name;
            return false;
        }
        case K::Value: {
            const auto& owners = Find(c.target.type);
            if (owners.empty()) {
                found = "no " + c.target.type + " exists";
                return false;
            }
            size_t first = c.target.any ? 0 : static_cast<size_t>(c.target.index);
            size_t last = c.target.any ? owners.size() : first + 1;
            if (first >= owners.size()) {
                found = "only " + std::to_string(owners.size()) + " " + c.target.type;
                return false;
            }
            for (size_t i = first; i < last; ++i) {
                engine::FieldView v = engine::ProbeField(*owners[i], c.target.field);
                using FK = engine::FieldView::Kind;
                if (v.kind == FK::Missing) {
                    found = c.target.type + " has no field \"" + c.target.field + "\"";
                    return false;
                }
                double expected;
                // The value in expected is set reliably just when numeric is true, so both later
                // uses are guarded by it.
                bool numeric = ToNumber(c.operand, expected);
                if (v.kind == FK::Enum) {
                    found = v.text;
                    if (!numeric) {
                        bool equal = v.text == c.operand;
                        // Names have no order, so only sameness is asked: "==" wants the same
                        // name, another operator wants a different one. A numeric operand skips
                        // this and is compared with the enum's number below.
                        if (c.op == "==" ? equal : !equal) return true;
                        continue;
                    }
                } else if (v.kind == FK::Bool || v.kind == FK::Int || v.kind == FK::Int64 ||
                           v.kind == FK::Float || v.kind == FK::Double) {
                    found = Number(v.number);
                } else if (v.kind == FK::List) {
                    // A list is compared by its length, so a script can ask for a count of
                    // entries.
                    v.number = static_cast<double>(v.listSize);
                    found = "a list of " + std::to_string(v.listSize);
                } else {
                    found = c.target.Text() + " is not a number";
                    return false;
                }
                if (numeric && Compare(v.number, c.op, expected)) return true;
            }
            return false;
        }
    }
    return false;
}

// False means the object cannot be found. True with a null widget means that the object exists but
// has no component that takes touches, so callers must test both. The object stays in
// actionObject_, where the press check and the focus check find it later.
bool Driver::ResolveWidget(const Target& t, engine::DriverTarget*& widget, std::string& why) {
    // Cleared first, so that a failed lookup does not leave the object of an earlier action
    // behind.
    actionObject_.Reset(nullptr);
    widget = nullptr;
    std::vector<engine::GameObject*> objects;
    if (!ResolveObject(t, objects, why)) {
        why = t.Text() + " does not exist: " + why;
        return false;
    }
    // An action needs a single object, so a target with "any" uses the first owner here, whereas
    // conditions try them all.
    engine::GameObject* o = objects.front();
    if (!o) {
        why = t.Text() + " does not exist: the field is empty";
        return false;
    }
    actionObject_.Reset(o);
    for (const auto& c : o->Components()) {
        // The cast sets widget to null on each component that does not fit, so after a loop
        // without a match it is null.
        if (!c->IsDestroyed() && (widget = dynamic_cast<engine::DriverTarget*>(c.get()))) break;
    }
    return true;
}

// Checks that a player could touch the target right now: it exists, is active, takes touches, is
// interactable, has a point on screen and is not covered there. The order matters for the message,
// which names the first obstacle, and the later steps rely on the widget found by the earlier
// ones.
bool Driver::Actionable(const Target& t, glm::vec2& point, std::string& why) {
    engine::DriverTarget* widget;
    if (!ResolveWidget(t, widget, why)) return false;
    engine::GameObject& o = *actionObject_.Get();
    if (!o.ActiveInHierarchy()) {
        why = t.Text() + " is not active";
        return false;
    }
    if (!widget) {
        why = t.Text() + " is not a widget that takes touches";
        return false;
    }
    if (!widget->DriverInteractable()) {
        why = t.Text() + " is not interactable";
        return false;
    }
    if (!widget->DriverScreenPoint(point)) {
        why = t.Text() + " is not on screen";
        return false;
    }
    if (engine::UiSystem* ui = engine::UiSystem::Current()) {
        const engine::Component* catcher = ui->TouchTargetAt(point);
        // The touch may be caught by the object or by something inside it. Anything else on top,
        // or nothing at all, means that a press at this point would miss.
        if (!catcher || !IsWithin(catcher->GetObject(), o)) {
            why = t.Text() + " is covered at its centre " + PointText(point) + " by " +
                  Describe(catcher);
            return false;
        }
    }
    return true;
}

// False covers both "not yet" and "timed out". Callers return it as it is, and Step tells the two
// apart by the status.
bool Driver::WaitActionable(const Command& cmd, glm::vec2& point) {
    std::string why;
    if (Actionable(cmd.target, point, why)) return true;
    return TimedOut(cmd, why);
}

// The weaker wait for commands marked anyway: the widget needs a point on screen, but it may be
// inactive, not interactable or covered.
bool Driver::WaitOnScreen(const Command& cmd, glm::vec2& point) {
    std::string why;
    engine::DriverTarget* widget;
    if (ResolveWidget(cmd.target, widget, why)) {
        if (!widget) {
            why = cmd.target.Text() + " is not a widget that takes touches";
        } else if (widget->DriverScreenPoint(point)) {
            return true;
        } else {
            why = cmd.target.Text() + " is not on screen";
        }
    }
    return TimedOut(cmd, why);
}

// Measures real time since actionStart_, not the frame time that Wait and Until add up, so it runs
// out even with no scene to supply a delta. The result is always false, which lets the waiting
// methods return it directly.
bool Driver::TimedOut(const Command& cmd, const std::string& why) {
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - actionStart_).count();
    if (waited >= actionTimeout_)
        Fail(cmd, why + " (still after " + Number(actionTimeout_) + " s)");
    return false;
}

// Must run before the press is pushed, so that the handler is in place and the record is empty
// when the interface reports who took it. One subscription per interface is enough, since each
// action resets the same press_.
void Driver::WatchPress() {
    press_ = {};
    engine::UiSystem* ui = engine::UiSystem::Current();
    press_.watched = ui != nullptr;
    if (!ui || ui == pressUi_) return;  // none, or already listened to
    pressUi_ = ui;
    ui->pointerPressed.Subscribe(this, [this](int pointer, engine::Component* taker) {
        // Just the first finger is judged; the second one of a pinch must not overwrite its
        // record.
        if (pointer != 0) return;
        // Judged now: a click may destroy the target and its screen within this frame.
        const engine::GameObject* target = actionObject_.Get();
        press_.seen = true;
        press_.byTarget = taker && target && IsWithin(taker->GetObject(), *target);
        press_.taker = Describe(taker);
    });
}

// Read on the call after the press was pushed, when the interface has had a frame to deliver it. A
// press that never arrived fails as well as one caught by something else.
bool Driver::PressTakenByTarget(const Command& cmd) {
    if (!press_.watched) return true;  // no interface to go through
    if (press_.seen && press_.byTarget) return true;
    Fail(cmd, "the touch at " + PointText(tapPoint_) + " was caught by " +
                  (press_.seen ? press_.taker : std::string("nothing (no press arrived)")) +
                  ", not by " + cmd.target.Text());
    return false;
}

void Driver::Push(engine::InputEvent::Kind kind, glm::vec2 at, int pointer) {
    engine::InputEvent e;
    e.kind = kind;
    e.pointerId = pointer;
    e.position = at;
    engine::Input::Get().Push(e);
}

// Records the failure without leaving the caller. After this, Run may return either value, because
// Step looks at the status first.
void Driver::Fail(const Command& cmd, const std::string& found) {
    status_ = Status::Failed;
    failure_ = script_.file + ":" + std::to_string(cmd.line) + ": " + Trim(cmd.source) +
               "\n  found: " + found;
}

// True means that the command is finished, false that it wants to be called again next frame. Code
// under !started_ runs on the first call alone.
bool Driver::Run(const Command& cmd) {
    using K = Command::Kind;
    engine::Scene* scene = engine::Scene::Current();
    // Unscaled time keeps Wait, Until and gestures at their own pace when a script changes the
    // time scale. Without a scene the delta is 0 and elapsed_ stands still.
    double dt = scene ? scene->GetTime().unscaledDeltaTime : 0.0;
    engine::Input& input = engine::Input::Get();
    switch (cmd.kind) {
        case K::Wait:
            if (!started_) {
                started_ = true;
                elapsed_ = 0.0;
                return cmd.numbers[0] <= 0.0;
            }
            elapsed_ += dt;
            // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1
            // and must still end a wait of 1 second.
            return elapsed_ + 1e-9 >= cmd.numbers[0];
        case K::Frames:
            if (!started_) {
                started_ = true;
                framesLeft_ = static_cast<int>(cmd.numbers[0]);
            }
            // The counter is tested before it is lowered. For 2 frames the calls see 2, 1 and 0,
            // so the third call finishes, two frames after the first; 0 finishes at once.
            return framesLeft_-- <= 0;
        case K::Until: {
            if (!started_) {
                started_ = true;
                elapsed_ = 0.0;
            } else {
                elapsed_ += dt;
            }
            std::string found;
            // Tested before the time limit, so a condition that already holds takes no frame, and
            // one that comes true on the last frame still passes.
            if (Evaluate(cmd.condition, found)) return true;
            if (elapsed_ >= cmd.within) {
                Fail(cmd, found + " after " + Number(cmd.within) + " s");
                return true;
            }
            return false;
        }
        case K::Expect: {
            std::string found;
            if (!Evaluate(cmd.condition, found)) Fail(cmd, found);
            return true;
        }
        case K::Tap:
        case K::Click:
        case K::TapScreen: {
            // Press, release the next frame (a click: in the same frame), then give the game a
            // frame to react.
            using E = engine::InputEvent::Kind;
            const bool onTarget = cmd.kind != K::TapScreen;
            if (!started_) {
                started_ = true;
                phase_ = 0;
                // Set once, before the first attempt, so that the timeout spans all the frames
                // spent waiting for the target.
                actionStart_ = std::chrono::steady_clock::now();
            }
            if (phase_ == 0) {
                glm::vec2 p;
                if (!onTarget) {
                    // The numbers are fractions of the screen: 0.5 and 0.25 on 1280 by 720 give
                    // the point (640, 180).
                    p = {static_cast<float>(cmd.numbers[0]) * input.screenSize.x,
                         static_cast<float>(cmd.numbers[1]) * input.screenSize.y};
                } else if (cmd.anyway ? !WaitOnScreen(cmd, p) : !WaitActionable(cmd, p)) {
                    return false;
                }
                tapPoint_ = p;
                WatchPress();
                Push(E::PointerDown, p);
                if (cmd.kind == K::Click) Push(E::PointerUp, p);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                // A tap on a bare screen point has no target to compare with, and anyway accepts
                // whatever caught the touch.
                if (onTarget && !cmd.anyway && !PressTakenByTarget(cmd)) return true;
                // The release uses the stored point, so it lands where the press did even if the
                // target has moved since.
                if (cmd.kind != K::Click) Push(E::PointerUp, tapPoint_);
                phase_ = 2;
                return false;
            }
            // Arriving with phase_ 2, this call makes it 3 and waits; the next makes it 4 and
            // finishes.
            return ++phase_ > 3;
        }
        case K::Drag:
        case K::Pinch: {
            // Pointer 0 (and pointer 1 for a pinch) move in straight lines over the time given.
            using E = engine::InputEvent::Kind;
            const auto& n = cmd.numbers;
            glm::vec2 size = input.screenSize;
            // Gives a finger's place at t from 0 to 1. A pinch is centred on the first two
            // numbers, and its spread runs from the third to the fourth as a share of the width.
            // On a width of 1000, from 0.2 to 0.6, t = 0.5 gives 0.4, half of which puts each
            // finger 200 from the centre.
            auto at = [&](double t, int finger) {
                if (cmd.kind == K::Drag)
                    return tapPoint_ + (dragTo_ - tapPoint_) * static_cast<float>(t);
                float spread = static_cast<float>(n[2] + (n[3] - n[2]) * t) * 0.5f * size.x;
                glm::vec2 centre(static_cast<float>(n[0]) * size.x,
                                 static_cast<float>(n[1]) * size.y);
                return centre + glm::vec2(finger == 0 ? -spread : spread, 0.0f);
            };
            // The duration is the last number in each form, whether or not start coordinates come
            // before it.
            const double duration = n.back();
            const int fingers = cmd.kind == K::Drag ? 1 : 2;
            if (!started_) {
                started_ = true;
                phase_ = 0;
                elapsed_ = 0.0;
                actionStart_ = std::chrono::steady_clock::now();
            }
            if (phase_ == 0) {
                if (cmd.kind == K::Drag) {
                    // When the drag begins on a widget, the first two numbers are the end point;
                    // otherwise they are the start and the next two are the end.
                    if (cmd.onTarget) {
                        if (!WaitActionable(cmd, tapPoint_)) return false;
                        dragTo_ = {static_cast<float>(n[0]) * size.x,
                                   static_cast<float>(n[1]) * size.y};
                    } else {
                        tapPoint_ = {static_cast<float>(n[0]) * size.x,
                                     static_cast<float>(n[1]) * size.y};
                        dragTo_ = {static_cast<float>(n[2]) * size.x,
                                   static_cast<float>(n[3]) * size.y};
                    }
                }
                WatchPress();
                for (int f = 0; f < fingers; ++f)
                    Push(E::PointerDown, at(0, f), f);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                if (cmd.onTarget && !PressTakenByTarget(cmd)) return true;
                // There is no return here: the first move goes out on the same call that checked
                // the press, one frame after it.
                phase_ = 2;
            }
            elapsed_ += dt;
            // The cap at 1 keeps a long frame from overshooting the end. A duration of 0 gives 1
            // at once, so the move to the end and the release share one frame.
            double t = duration > 0 ? std::min(1.0, elapsed_ / duration) : 1.0;
            for (int f = 0; f < fingers; ++f)
                Push(E::PointerMove, at(t, f), f);
            if (t >= 1.0) {
                for (int f = 0; f < fingers; ++f)
                    Push(E::PointerUp, at(1, f), f);
                return true;
            }
            return false;
        }
        case K::Type: {
            // Focus the field with a tap, clear it, then enter the text as typed.
            using E = engine::InputEvent::Kind;
            if (!started_) {
                started_ = true;
                phase_ = 0;
                actionStart_ = std::chrono::steady_clock::now();
            }
            if (phase_ == 0) {
                if (!WaitActionable(cmd, tapPoint_)) return false;
                WatchPress();
                Push(E::PointerDown, tapPoint_);
                Push(E::PointerUp, tapPoint_);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                if (!PressTakenByTarget(cmd)) return true;
                engine::InputField* focused = engine::UiSystem::Focused();
                // The focused field must be on the target object itself, not on a child. Without
                // this check the keys below would go to whichever field holds the focus.
                if (engine::UiSystem::Current() &&
                    (!focused || &focused->GetObject() != actionObject_.Get())) {
                    Fail(cmd, cmd.target.Text() +
                                  " took the touch but is not a text field that "
                                  "took the focus");
                    return true;
                }
                // The order matters: selecting all and deleting empties the field, so the new text
                // replaces the old instead of joining it.
                input.Push({E::Key, 0, {}, "SelectAll"});
                input.Push({E::Key, 0, {}, "Backspace"});
                input.Push({E::Text, 0, {}, cmd.text});
                phase_ = 2;
                return false;
            }
            return ++phase_ > 3;
        }
        case K::Key:
            input.Push({engine::InputEvent::Kind::Key, 0, {}, cmd.text});
            return true;
        case K::Clock:
            if (engine::Services::Get().clock) engine::Services::Get().clock->Skip(cmd.numbers[0]);
            return true;
        case K::Screenshot: {
            // Without a window the command is logged and counts as done, so it does not fail the
            // script.
            if (!host_.Windowed()) {
                engine::Log::Debug("screenshot " + cmd.text + " skipped: no window");
                return true;
            }
            std::string error;
            if (!host_.Screenshot(cmd.text, error)) Fail(cmd, error);
            return true;
        }
        case K::Restart:
            if (!started_) {
                started_ = true;
                host_.RequestRestart();
                // Returning false ends this frame's work, so the next command does not run in the
                // same step as the request. On the second call started_ keeps the restart from
                // being asked for again.
                return false;
            }
            return true;
        case K::TimeScale: {
            if (engine::Scene* scene = engine::Scene::Current())
                scene->GetTime().timeScale = static_cast<float>(cmd.numbers[0]);
            return true;
        }
        case K::Goto: {
            auto state = ParseEnum<SceneState>(cmd.text);
            if (!state) {
                Fail(cmd, "\"" + cmd.text + "\" is not a scene state");
                return true;
            }
            GameSceneManager* gsm = GameSceneManager::Instance();
            if (!gsm) {
                Fail(cmd, "no scene manager");
                return true;
            }
            // The command is done once the transition has been requested; whether the state was
            // reached is for a later state condition to check.
            gsm->SceneTransition(*state);
            return true;
        }
    }
    return true;
}

// Meant to be called once per frame. When the script has passed or failed, further calls do
// nothing.
void Driver::Step() {
    // Commands that take no time run back to back; a bounded number per frame.
    for (int guard = 0; guard < 10000 && status_ == Status::Running; ++guard) {
        if (pc_ >= script_.commands.size()) {
            status_ = Status::Passed;
            return;
        }
        const Command& cmd = script_.commands[pc_];
        bool done = Run(cmd);
        // Looked at before done, because a failed command may have returned either value and must
        // not move pc_ on.
        if (status_ == Status::Failed) return;
        if (!done) return;
        started_ = false;
        ++pc_;
        // Waits that just ended hand over to the next command in the same frame; anything that
        // must let the game run returns above.
    }
}

}  // namespace game::driver
