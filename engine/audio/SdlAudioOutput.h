#pragma once
// The mixer on an SDL audio device. When the system's driver cannot open a device (no sound
// card: ALSA fails), it falls back to SDL's "dummy" driver and says so in the log, so the game
// runs the same on any machine; the dummy driver keeps calling the mixer in real time.
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    // `driver` empty: SDL's choice (or SDL_AUDIODRIVER). Null with an error only when even the
    // dummy driver fails.
    static std::unique_ptr<SdlAudioOutput> Open(Mixer& mixer, std::string* error,
                                                const std::string& driver = {});
    ~SdlAudioOutput() override;
    const char* Name() const override { return driverName_.c_str(); }
    void Update(double) override {}
    bool IsDummy() const { return driverName_ == "dummy"; }
    int DeviceRate() const { return rate_; }

private:
    explicit SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    bool OpenWith(const char* driver, std::string* error);
    static void Callback(void* user, unsigned char* stream, int len);

    Mixer& mixer_;
    uint32_t device_ = 0;
    std::string driverName_;
    int rate_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
