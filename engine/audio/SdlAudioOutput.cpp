#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ALSA's library writes its complaints (no card, no configuration for one) straight to the
// terminal while SDL probes it. They go to the debug log instead; the player reads one line of
// ours. SDL opens the library at run time, so it is reached the same way, and kept loaded so the
// handler stays in place.
void AlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    (void)file;
    (void)line;
    (void)function;
    (void)err;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Debug(std::string("audio: alsa: ") + text);
}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set) set(&AlsaLine);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Mixer& mixer, std::string* error,
                                                     const std::string& driver) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
    std::string firstError;
    QuietAlsa();
    if (out->OpenWith(driver.empty() ? nullptr : driver.c_str(), &firstError)) return out;
    if (driver == "dummy") {
        if (error) *error = firstError;
        return nullptr;
    }
    // Once, in the player's words; what the driver said stays in the debug log.
    Log::Debug("audio: " + firstError + "; falling back to the dummy driver");
    Log::Warning("audio: no sound device; the game plays silently");
    std::string dummyError;
    if (out->OpenWith("dummy", &dummyError)) return out;
    if (error) *error = dummyError;
    return nullptr;
}

bool SdlAudioOutput::OpenWith(const char* driver, std::string* error) {
    // SDL counts subsystem starts, so one this object still holds is given back before the next.
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // The hint has to come before the init call, which is when SDL picks its driver.
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio driver could start (") + SDL_GetError() + ")";
        return false;
    }
    subsystem_ = true;
    const char* name = SDL_GetCurrentAudioDriver();
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.Config().sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_.Config().channels);
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // The mixer renders in its own format; SDL converts to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) {
            *error = std::string("driver '") + (name ? name : "?") + "' cannot open a device (" +
                     SDL_GetError() + ")";
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    driverName_ = name ? name : "unknown";
    rate_ = have.freq;
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    Log::Debug("audio: driver '" + driverName_ + "', " + std::to_string(have.freq) + " Hz, " +
               std::to_string(have.channels) + " channels");
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device first ends the callbacks, which use this object and the mixer.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* user, unsigned char* stream, int len) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    const int channels = self->mixer_.Config().channels;
    // SDL gives the length in bytes: 8192 bytes of stereo float are 1024 frames.
    const int frames = len / static_cast<int>(sizeof(float) * channels);
    self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
