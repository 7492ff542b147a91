#pragma once
// Everything a windowed run needs around the scene: the SDL window with its GLES context, the
// renderer and its context, sound (mixer on the SDL device, dummy driver as fallback, the
// scene's AudioSources mirrored onto it), the device events turned into engine::Input events,
// text input for focused input fields, drawing the scene and the interface, and screenshots.
//
// A frame: PumpEvents() (false when the window was closed), the scene's frame, Present(scene).
//
// A frame that would draw exactly what the window shows (a still menu) is neither drawn nor
// presented: the device compares it with the last (RenderDevice::SetSkipUnchangedFrames). Input,
// a resize and the window being uncovered draw the next frame whatever it holds, and so does a
// screenshot.
#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/SdlWindow.h"

namespace engine {

class GlesDevice;
class Mixer;
class RenderContext;
class Scene;
class SceneAudio;
class SdlAudioOutput;
class UiSystem;

class WindowedPresenter {
public:
    // `ui` is the interface system the scene uses (also headless); it draws through this
    // presenter's device from now on. Null with an error when the window or GL cannot be had.
    static std::unique_ptr<WindowedPresenter> Create(const WindowDesc& desc, UiSystem* ui,
                                                     std::string* error);
    ~WindowedPresenter();

    bool PumpEvents();
    void Present(Scene& scene);
    // Whether the last Present drew and showed a new frame (false: it matched the one shown).
    bool LastFrameDrawn() const;
    // On (the default): frames that match the one shown are skipped; off: every frame is drawn.
    void SetSkipUnchangedFrames(bool on);
    // Sleeps for `time`, or until the player does something, whichever comes first.
    void WaitForInput(std::chrono::nanoseconds time);
    // Draws the last presented scene again and writes it as a PNG.
    bool Screenshot(const std::string& file, std::string* error);

    SdlWindow& Window() { return *window_; }
    GlesDevice& Device() { return *device_; }
    RenderContext& Context() { return *context_; }
    Mixer& GetMixer() { return *mixer_; }

private:
    WindowedPresenter() = default;
    void Draw(Scene& scene, bool again);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlesDevice> device_;
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<SdlAudioOutput> audio_;
    std::unique_ptr<SceneAudio> sceneAudio_;
    UiSystem* ui_ = nullptr;
    Scene* last_ = nullptr;
    InputEvents events_;
};

}  // namespace engine
