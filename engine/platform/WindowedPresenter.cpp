/*
 * Joins the window, GL device, render context, sound and interface into one object that a main
 * loop drives. Create builds them in dependency order and the destructor takes them down in
 * reverse. Each frame PumpEvents turns window events into entries on the global Input queue plus
 * its held state, then Present syncs sound, draws through Draw and swaps buffers if the device
 * really drew. Present also remembers the scene, which Screenshot draws a second time before
 * saving. WaitForInput lets an idle loop sleep until an event comes.
 */
#include "engine/platform/WindowedPresenter.h"

#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/audio/SceneAudio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The names the interface and the driver use for keys.
std::string KeyName(const KeyEvent& k) {
    switch (k.key) {
        case Key::Backspace:
            return "Backspace";
        case Key::Delete:
            return "Delete";
        case Key::Return:
            return "Return";
        case Key::Escape:
            return "Escape";
        case Key::Back:
            return "Back";
        case Key::Tab:
            return "Tab";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        case Key::Space:
            return "Space";
        case Key::Other:
            break;
    }
    // Reached only for Key::Other. Control with "A" or "a" gives "SelectAll"; control with "B"
    // still gives plain "B".
    if (k.control && (k.name == "A" || k.name == "a")) return "SelectAll";
    return k.name;
}

}  // namespace

// The steps that can fail come first, while ui_ is still null, so an early return destroys the
// half-built presenter without touching the interface system.
std::unique_ptr<WindowedPresenter> WindowedPresenter::Create(const WindowDesc& desc, UiSystem* ui,
                                                             std::string* error) {
    std::unique_ptr<WindowedPresenter> p(new WindowedPresenter());
    p->window_ = SdlWindow::Create(desc, error);
    if (!p->window_) return nullptr;
    p->device_ = GlesDevice::Create(&SdlWindow::GetProcAddress, error);
    if (!p->device_) return nullptr;
    p->context_ = RenderContext::Create(*p->device_, error);
    if (!p->context_) return nullptr;
    RenderContext::SetCurrent(p->context_.get());
    p->mixer_ = std::make_unique<Mixer>();
    // Sound is optional: a failure goes into its own string and the log, leaving the caller's
    // error alone, and audio_ stays null.
    std::string audioError;
    p->audio_ = SdlAudioOutput::Open(*p->mixer_, &audioError);
    if (!p->audio_) Log::Warning("audio: no sound (" + audioError + ")");
    p->sceneAudio_ = std::make_unique<SceneAudio>(*p->mixer_);
    p->ui_ = ui;
    if (ui) {
        ui->AttachDevice(p->device_.get());
        SdlWindow* w = p->window_.get();
        // The hook holds a bare window pointer, so it must be cleared before the window goes; the
        // destructor does that first. The rectangle is passed as x, y, width, height: corners (10,
        // 20) and (110, 50) become (10, 20, 100, 30).
        ui->SetTextInputHook([w](bool active, const UiRect& r) {
            if (active) {
                w->StartTextInput(glm::ivec4(r.min.x, r.min.y, r.Size().x, r.Size().y));
            } else {
                w->StopTextInput();
            }
        });
    }
    const glm::ivec2 size = p->window_->DrawableSize();
    Input::Get().screenSize = glm::vec2(size);
    p->device_->SetBackBufferSize(size.x, size.y);
    p->device_->SetSkipUnchangedFrames(true);
    return p;
}

// Users go before what they use: the interface lets go of the device, both audio objects go before
// the mixer they were built on, and the context before its device. The mixer and window are left
// to member destruction, which runs after this body.
WindowedPresenter::~WindowedPresenter() {
    if (ui_) {
        ui_->SetTextInputHook(nullptr);
        ui_->AttachDevice(nullptr);
    }
    sceneAudio_.reset();
    audio_.reset();
    // The current context is global, so it is cleared only if it is still this one.
    if (RenderContext::Current() == context_.get()) RenderContext::SetCurrent(nullptr);
    context_.reset();
    device_.reset();
}

bool WindowedPresenter::PumpEvents() {
    events_.Clear();
    window_->PumpEvents(events_);
    Input& input = Input::Get();
    // A width of zero keeps the last known screen size.
    if (events_.drawableSize.x > 0) input.screenSize = glm::vec2(events_.drawableSize);
    // The window's content may be lost or the wrong size here, so the next frame must be drawn
    // even if it matches the last.
    if (events_.resized || events_.exposed) device_->RedrawNextFrame();
    for (const TouchEvent& t : events_.touches) {
        InputEvent e;
        e.pointerId = t.id;
        e.position = t.position;
        // Any phase other than Began or Moved ends the pointer.
        e.kind = t.phase == TouchPhase::Began   ? InputEvent::Kind::PointerDown
                 : t.phase == TouchPhase::Moved ? InputEvent::Kind::PointerMove
                                                : InputEvent::Kind::PointerUp;
        input.Push(e);
    }
    if (events_.wheel != 0.0f) {
        InputEvent e;
        e.kind = InputEvent::Kind::Wheel;
        e.amount = events_.wheel;
        input.Push(e);
    }
    input.held.mouseMotion = events_.mouseMotion;
    input.held.rightButton = events_.rightButton;
    input.held.middleButton = events_.middleButton;
    // Held keys keep the raw k.name, while the queued events below carry KeyName's result. Erasing
    // before adding keeps each name at most once, so down, down, up leaves nothing held.
    for (const KeyEvent& k : events_.keys) {
        auto& keys = input.held.keys;
        std::erase(keys, k.name);
        if (k.down) keys.push_back(k.name);
    }
    // Only presses are queued; a release shows up in the held keys alone. Events are queued by
    // kind, so a key press comes before text from the same pump, whatever order they arrived in.
    for (const KeyEvent& k : events_.keys) {
        if (!k.down) continue;
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.text = KeyName(k);
        input.Push(e);
    }
    for (const std::string& text : events_.textInput) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        input.Push(e);
    }
    for (const TextEditingEvent& edit : events_.editing) {
        InputEvent e;
        e.kind = InputEvent::Kind::Editing;
        e.text = edit.composition;
        input.Push(e);
    }
    return !events_.quit;
}

void WindowedPresenter::Draw(Scene& scene, bool again) {
    // The size is asked for on every draw, so the back buffer and viewport follow a resize.
    const glm::ivec2 size = window_->DrawableSize();
    device_->SetBackBufferSize(size.x, size.y);
    RenderContext::SetCurrent(context_.get());
    const auto overlay = [this] {
        if (ui_) ui_->Draw();
    };
    if (again) {
        SceneRenderer::RedrawFrame(*context_, scene, size, overlay);
    } else {
        SceneRenderer::RenderFrame(*context_, scene, size, overlay);
    }
}

void WindowedPresenter::Present(Scene& scene) {
    // Kept as a bare pointer for Screenshot, so the scene must still be alive when one is taken.
    last_ = &scene;
    sceneAudio_->Sync(scene);
    Draw(scene, false);
    // After a skipped frame the back buffer holds no new picture, so swapping could put an old or
    // undefined one on screen.
    if (device_->LastFrameDrawn()) window_->SwapBuffers();
}

bool WindowedPresenter::LastFrameDrawn() const {
    return device_->LastFrameDrawn();
}

void WindowedPresenter::SetSkipUnchangedFrames(bool on) {
    device_->SetSkipUnchangedFrames(on);
}

void WindowedPresenter::WaitForInput(std::chrono::nanoseconds time) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + time;
    // The cast rounds down: 16.7 ms waits up to 16 ms for an event, then sleeps about 0.7 ms.
    // Under 1 ms the event wait is skipped altogether. The end time is fixed beforehand, so time
    // spent in the first wait is not added again.
    const auto whole = duration_cast<milliseconds>(time);
    if (whole.count() > 0 && window_->WaitForEvent(static_cast<int>(whole.count()))) return;
    // The rest of the time, under a millisecond, without listening.
    const auto rest = end - steady_clock::now();
    if (rest > nanoseconds::zero()) std::this_thread::sleep_for(rest);
}

bool WindowedPresenter::Screenshot(const std::string& file, std::string* error) {
    if (!last_) {
        if (error) *error = "screenshot: nothing has been presented yet";
        return false;
    }
    // The presented frame again, with the crowds and effects it drew from the queue.
    Draw(*last_, true);
    // What the frame cost the renderer, next to the picture it made (for comparing screens).
    const FrameStats& stats = device_->Stats();
    size_t interfaceDraws = 0;
    for (const DrawRecord& d : device_->LastDrawList())
        interfaceDraws += d.pass == RenderPass::Overlay ? 1 : 0;
    Log::Debug("screenshot " + file + ": " + std::to_string(stats.drawCalls) + " draws, " +
               std::to_string(interfaceDraws) + " of the interface, " +
               std::to_string(stats.programChanges) + " program changes, " +
               std::to_string(stats.materialChanges) + " material changes");
    return device_->SaveScreenshot(file, error);
}

}  // namespace engine
