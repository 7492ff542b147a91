#pragma once
// The desktop window on SDL2: an OpenGL ES 3.1+ context, the event pump into InputEvents, the
// clipboard and the system language. One window per process.
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/platform/InputEvents.h"

struct SDL_Window;

namespace engine {

struct WindowDesc {
    std::string title = "Bulwark";
    int width = 540;  // portrait 9:16
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool visible = true;
};

class SdlWindow {
public:
    // Null with an error when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<SdlWindow> Create(const WindowDesc& desc, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Appends this frame's events to `events` (call events.Clear() first each frame).
    void PumpEvents(InputEvents& events);
    // Sleeps until an event is waiting (left for the next PumpEvents) or `milliseconds` have
    // passed; true when an event came.
    bool WaitForEvent(int milliseconds);
    void SwapBuffers();

    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;
    void SetTitle(const std::string& title);

    // Text input on/off (shows the IME); `rect` is where the edited text is, in drawable pixels.
    void StartTextInput(glm::ivec4 rect);
    void StopTextInput();
    bool TextInputActive() const;

    // The GL loader for the renderer (SDL_GL_GetProcAddress).
    static void* GetProcAddress(const char* name);
    // GL_VERSION as the context reports it, and whether it is an ES context.
    std::string ContextDescription() const;

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::map<int64_t, int> fingers_;  // SDL finger id -> our touch id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool rightDown_ = false;
    bool middleDown_ = false;
    glm::vec2 mouseLast_{0.0f};
};

// Clipboard text (the desktop stand-in for the share sheet). Needs SDL's video to be up.
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();

// The first preferred system language as a code ("en", "ko", ...); "en" when unknown.
std::string SystemLanguage();

}  // namespace engine
