#include "engine/core/Audio.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"

#include <stb/stb_vorbis.h>

namespace engine {
namespace {

uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& bytes, const std::string& name,
                                     std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = name + " is not a WAV file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    int bits = 0;
    size_t pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= n) {
        uint32_t size = Le32(p + pos + 4);
        const unsigned char* body = p + pos + 8;
        if (pos + 8 + size > n) {
            error = name + " is truncated";
            return nullptr;
        }
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(body) != 1) {
                error = name + " is not PCM";
                return nullptr;
            }
            clip->channels = Le16(body + 2);
            clip->sampleRate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            if (!haveFormat || bits != 16 || clip->channels < 1) {
                error = name + ": only 16-bit PCM WAV is supported";
                return nullptr;
            }
            clip->samples.resize(size / 2);
            std::memcpy(clip->samples.data(), body, clip->samples.size() * 2);
            return clip;
        }
        pos += 8 + size + (size & 1);
    }
    error = name + " has no sound data";
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClipLoader::Decode(const std::string& bytes,
                                                   const std::string& name, std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        return DecodeWav(bytes, name, error);
    }
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        error = name + " is not a readable Ogg Vorbis file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->sampleRate = rate;
    clip->samples.assign(output, output + static_cast<size_t>(frames) * channels);
    free(output);  // NOLINT: allocated by the decoder
    return clip;
}

std::shared_ptr<const void> AudioClipLoader::Load(const ContentFS& fs, const std::string& path,
                                                  std::string& error) {
    auto file = fs.Resolve(path);
    if (!file) {
        error = "sound file not found: " + path;
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Decode(bytes.str(), path, error);
}

void AudioSource::Bind(Binder& b) {
    b.Field("clip", clip, "audio");
    b.Field("volume", volume);
    b.Field("loop", loop);
    b.Field("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    const AudioClip* c = Clip();
    if (!c || c->Length() <= 0.0) {
        playing_ = false;  // no clip: silence
        return;
    }
    if (time_ >= c->Length()) time_ = 0.0;
    playing_ = true;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(double seconds) {
    time_ = seconds < 0.0 ? 0.0 : seconds;
}

void AudioSource::Advance(double seconds) {
    if (!playing_) return;
    const AudioClip* c = Clip();
    double length = c ? c->Length() : 0.0;
    time_ += seconds;
    if (time_ >= length) {
        if (loop && length > 0.0) {
            time_ = std::fmod(time_, length);
        } else {
            playing_ = false;
            time_ = 0.0;
        }
    }
}

void AudioSource::Update() {
    Advance(GetScene().GetTime().unscaledDeltaTime);
}

void AudioSource::OnDisable() {
    playing_ = false;
}

}  // namespace engine
