/*
 * Opens an SDL window with an OpenGL ES 3.1 context and turns SDL's event queue into the plain
 * values of InputEvents. Create starts SDL, builds window and context and makes the context
 * current; the destructor takes them down again. Each PumpEvents call drains the queue, while
 * button, mouse position and finger state stay in the window object between calls, so a press in
 * one frame can be matched with its release in a later one. SDL reports the mouse in window
 * points, so positions are scaled to drawable pixels on the way in and text input rectangles back
 * to points on the way out. Clipboard and system language are free functions beside the class.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Locale.h"

namespace engine {

namespace {

// The graphics driver's libraries, and the desktop libraries SDL opens itself (D-Bus, the X
// extensions), stay loaded until the process ends. Closing SDL unloads them, and allocations
// they never free then show in a leak report as coming from an unknown module, which no
// suppression can name; kept loaded, they are reported under their own library names. Only
// libraries already loaded are touched.
constexpr int kVideoStartAttempts = 8;

// Works in two passes: collect the paths of matching libraries, then reopen each one. RTLD_NOLOAD
// makes dlopen succeed only for a library already in the process, and RTLD_NODELETE marks it to
// stay; the returned handles are dropped because nothing needs to close them.
void KeepGraphicsDriverLoaded() {
    // Names first: the loader's lock is held while the list is walked, so no dlopen in there.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name == nullptr || name[0] == '\0') return 0;
            for (const char* part :
                 {"_dri.so", "mesa", "gallium", "LLVM", "glapi", "dbus", "libX", "xkb"}) {
                if (std::strstr(name, part) != nullptr) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    // One match is enough; going on would add a path twice when it contains
                    // several of the parts.
                    break;
                }
            }
            // Zero keeps the walk going; any other value would end it at this library.
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Maps by keycode, so the keyboard layout has already been applied. Both Enter keys give Return,
// and keys without a value of their own come out as Other, told apart by KeyEvent::name.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        default:
            return Key::Other;
    }
}

}  // namespace

// Returns null on failure, with the reason in `error` when the caller passed one. The order
// matters: hints before SDL starts, GL attributes before the window exists, and a current context
// before the driver libraries are pinned and the version is read.
std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowDesc& desc, std::string* error) {
    // Mouse is touch 0 through our own mapping: no synthetic events in either direction.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The display can refuse a connection for a moment on a busy machine (seen with a virtual X
    // server opened a second time in one process): try again briefly before giving up.
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) break;
        // Copied at once, since later SDL calls may overwrite the error text.
        const std::string why = SDL_GetError();
        if (attempt == kVideoStartAttempts) {
            if (error) *error = "window: SDL video failed to start: " + why;
            return nullptr;
        }
        Log::Warning("window: SDL video did not start (" + why + "), trying again");
        // Eight attempts have seven pauses between them, so a display that never answers costs
        // about 1.75 seconds of waiting before Create gives up.
        SDL_Delay(250);
    }
    // SDL reads these attributes when it creates the window and context; set later, they would not
    // affect this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (!w->window_) {
        if (error) *error = std::string("window: cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        if (error) {
            *error =
                std::string("window: cannot create an OpenGL ES 3.1 context: ") + SDL_GetError();
        }
        return nullptr;  // the destructor closes the window and SDL
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Called only now because creating the context is what loads the driver, and the function pins
    // only what is already loaded.
    KeepGraphicsDriverLoaded();
    SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
    // SDL can start with text input switched on; turning it off means text events arrive only
    // after StartTextInput.
    SDL_StopTextInput();
    Log::Debug("window: " + std::to_string(desc.width) + "x" + std::to_string(desc.height) + ", " +
               w->ContextDescription());
    return w;
}

// The context goes before the window it was created for, and the SDL subsystems last.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Looks glGetString up at run time, so no GL header is needed here. The context must be current; a
// missing function or a null result gives "unknown GL".
std::string SdlWindow::ContextDescription() const {
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kVersion = 0x1F02;  // GL_VERSION
    const unsigned char* v = getString ? getString(kVersion) : nullptr;
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("unknown GL");
}

void* SdlWindow::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

// `rect` is x, y, width, height in drawable pixels, while SDL wants window points. With a window
// 800 points wide and a drawable of 1600 pixels, sx is 0.5 and an x of 300 becomes 150. A drawable
// size of zero falls back to a scale of 1, avoiding a division by zero.
void SdlWindow::StartTextInput(glm::ivec4 rect) {
    const glm::ivec2 win = WindowSize(), draw = DrawableSize();
    const float sx = draw.x > 0 ? static_cast<float>(win.x) / draw.x : 1.0f;
    const float sy = draw.y > 0 ? static_cast<float>(win.y) / draw.y : 1.0f;
    SDL_Rect r{static_cast<int>(rect.x * sx), static_cast<int>(rect.y * sy),
               static_cast<int>(rect.z * sx), static_cast<int>(rect.w * sy)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlWindow::StopTextInput() {
    SDL_StopTextInput();
}
bool SdlWindow::TextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

// Returns true when an event is waiting, for PumpEvents to fetch. Negative times become 0, an
// immediate check, because SDL takes a negative timeout as waiting without end.
bool SdlWindow::WaitForEvent(int milliseconds) {
    // Without an event to fill, SDL leaves the event in the queue.
    return SDL_WaitEventTimeout(nullptr, std::max(milliseconds, 0)) == 1;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// Appends to the lists and adds to wheel and mouseMotion without resetting them, so the caller
// clears `events` between frames.
void SdlWindow::PumpEvents(InputEvents& events) {
    const glm::ivec2 win = WindowSize(), draw = DrawableSize();
    events.windowSize = win;
    events.drawableSize = draw;
    // Mouse coordinates are in window points; the engine works in drawable pixels.
    const glm::vec2 scale = {win.x > 0 ? static_cast<float>(draw.x) / win.x : 1.0f,
                             win.y > 0 ? static_cast<float>(draw.y) / win.y : 1.0f};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    events.resized = true;
                    events.windowSize = WindowSize();
                    events.drawableSize = DrawableSize();
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    events.exposed = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Skips mouse events SDL makes up from touches, which would otherwise report one
                // finger twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_RIGHT) rightDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_MIDDLE)
                    middleDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button != SDL_BUTTON_LEFT) break;
                const glm::vec2 p = glm::vec2(e.button.x, e.button.y) * scale;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A press while already down, or a release while up, is dropped, so Began and
                // Ended for touch 0 strictly alternate.
                if (down == mouseDown_) break;
                mouseDown_ = down;
                events.touches.push_back(
                    {0, down ? TouchPhase::Began : TouchPhase::Ended, p, p - mouseLast_});
                mouseLast_ = p;
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 p = glm::vec2(e.motion.x, e.motion.y) * scale;
                events.mouseMotion += glm::vec2(e.motion.xrel, e.motion.yrel) * scale;
                // Touch 0 moves only while the left button is held, but the position is remembered
                // either way, so the next delta starts from where the pointer last was.
                if (mouseDown_) events.touches.push_back({0, TouchPhase::Moved, p, p - mouseLast_});
                mouseLast_ = p;
                break;
            }
            case SDL_MOUSEWHEEL:
                events.wheel += e.wheel.preciseY;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger coordinates are fractions of the window: 0.25 across a 1600 pixel
                // drawable is 400.
                const glm::vec2 p = glm::vec2(e.tfinger.x * draw.x, e.tfinger.y * draw.y);
                const glm::vec2 d = glm::vec2(e.tfinger.dx * draw.x, e.tfinger.dy * draw.y);
                const int64_t key = static_cast<int64_t>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    const int id = nextFinger_++;
                    fingers_[key] = id;
                    events.touches.push_back({id, TouchPhase::Began, p, d});
                } else {
                    auto it = fingers_.find(key);
                    // Motion or release of a finger whose press was not recorded has no id to
                    // report under.
                    if (it == fingers_.end()) break;
                    const bool up = e.type == SDL_FINGERUP;
                    events.touches.push_back(
                        {it->second, up ? TouchPhase::Ended : TouchPhase::Moved, p, d});
                    if (up) fingers_.erase(it);
                }
                // Numbering restarts only once no finger is down, so ids in use never clash. If
                // fingers 1 and 2 are down and 1 lifts, the next finger gets 3; after all have
                // lifted, it gets 1.
                if (fingers_.empty()) nextFinger_ = 1;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyEvent k;
                k.key = KeyOf(e.key.keysym.sym);
                k.down = e.type == SDL_KEYDOWN;
                k.repeat = e.key.repeat != 0;
                k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                k.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
                k.name = SDL_GetKeyName(e.key.keysym.sym);
                events.keys.push_back(std::move(k));
                break;
            }
            case SDL_TEXTINPUT:
                events.textInput.emplace_back(e.text.text);
                break;
            case SDL_TEXTEDITING:
                events.editing.push_back({e.edit.text, e.edit.start, e.edit.length});
                break;
            default:
                break;
        }
    }
    // Written after the queue is drained, so a press and release within one call leaves the flag
    // false.
    events.rightButton = rightDown_;
    events.middleButton = middleDown_;
}

bool SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("clipboard: cannot set the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

// SDL hands over an allocated string, so it is copied and then freed; null gives an empty string.
std::string GetClipboardText() {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

// Uses the first, most preferred locale and falls back to "en" when SDL reports none. The list is
// a single allocation, so one SDL_free releases it, strings included.
std::string SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code = "en";
    if (locales && locales[0].language) code = LanguageFromLocale(locales[0].language);
    SDL_free(locales);
    return code;
}

}  // namespace engine
