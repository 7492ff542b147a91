/*
 * Mixes the playing sources into blocks of output, or merely moves their positions on when no
 * sound is needed. Render picks the sources to be heard, adds each through MixSource, applies
 * master volume and the output curve, then hands the block to the tap. Sources left without a
 * voice go through AdvanceSource, as they do in Advance, so they keep their timing. One mutex
 * guards the sources and statistics: the public methods take it, while Find, AdvanceSource and
 * MixSource expect it to be held already.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Level where the output curve starts to bend; Render counts bent samples against the same value.
constexpr float kKnee = 0.8f;
}

// Out-of-range settings are pulled into range, which keeps later divisions by the sample rate
// valid and leaves at least one voice.
Mixer::Mixer(MixerConfig config) : config_(config) {
    config_.voices = std::max(config_.voices, 1);
    config_.sampleRate = std::max(config_.sampleRate, 1000);
    config_.channels = std::clamp(config_.channels, 1, 2);
}

// The tanh part starts with slope 1, so it joins the straight part without a corner. An input of
// 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
float Mixer::SoftClip(float x) {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -y : y;
}

// Ids count up from 1, so a destroyed source's id is not handed to the next one created.
SourceId Mixer::CreateSource() {
    std::lock_guard lock(mutex_);
    const SourceId id = nextId_++;
    sources_[id] = Source{};
    return id;
}

void Mixer::DestroySource(SourceId id) {
    std::lock_guard lock(mutex_);
    sources_.erase(id);
}

size_t Mixer::SourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

// The pointer is good only while the lock is held, as another thread may erase the source
// afterwards.
Mixer::Source* Mixer::Find(SourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const Mixer::Source* Mixer::Find(SourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

// A streamed clip also needs its decoder open, so one whose stream could not be opened never
// starts.
bool Mixer::Playable(const Source& s) {
    return s.clip && s.clip->Frames() > 0 && (!s.clip->Streamed() || s.stream);
}

// A source that is playing carries on with the new clip from its beginning, unless that clip
// cannot be played.
void Mixer::SetClip(SourceId id, std::shared_ptr<const SoundClip> clip) {
    // A clip kept encoded is decoded, and a streamed one's decoder opened, on the caller's
    // thread before it plays, never in the device's callback.
    if (clip) clip->Decode();
    std::unique_ptr<SoundStream> stream;
    if (clip && clip->Streamed()) stream = SoundStream::Open(*clip);
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->clip = std::move(clip);
        std::swap(s->stream, stream);  // the old one closes once the lock is let go
        s->position = 0.0;
        if (!Playable(*s)) s->playing = false;
    }
}

std::shared_ptr<const SoundClip> Mixer::Clip(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->clip : nullptr;
}

void Mixer::SetVolume(SourceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id))
        s->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

float Mixer::Volume(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->volume : 0.0f;
}

void Mixer::SetLoop(SourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->loop = loop;
}

bool Mixer::Loop(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->loop;
}

void Mixer::SetTime(SourceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !s->clip) return;
    const double frames = static_cast<double>(s->clip->Frames());
    double p = std::isfinite(seconds) ? seconds * s->clip->sampleRate : 0.0;
    // The last valid position is the final frame: 5 s into a 1000-frame clip at 1000 Hz becomes
    // 999. The inner max keeps the bounds in order for an empty clip.
    s->position = std::clamp(p, 0.0, std::max(frames - 1.0, 0.0));
}

double Mixer::Time(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    if (!s || !s->clip || s->clip->sampleRate <= 0) return 0.0;
    return s->position / s->clip->sampleRate;
}

// Calling this on a source already playing does not rewind it, but makes it the newest and counts
// as another start.
void Mixer::Play(SourceId id) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !Playable(*s)) return;
    s->playing = true;
    s->started = ++playSerial_;
    ++stats_.voiceStarts;
}

void Mixer::Stop(SourceId id) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->playing = false;
        s->position = 0.0;
    }
}

bool Mixer::IsPlaying(SourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->playing;
}

void Mixer::SetMasterVolume(float v) {
    std::lock_guard lock(mutex_);
    config_.masterVolume = std::max(v, 0.0f);
}

int Mixer::VoicesMixed() const {
    std::lock_guard lock(mutex_);
    return voicesMixed_;
}

MixerStats Mixer::Stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

double Mixer::RenderedSeconds() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(stats_.frames) / config_.sampleRate;
}

// Render calls the tap under this lock, so the old tap is no longer running once this returns.
void Mixer::SetTap(Tap tap) {
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

// Takes clip frames, not output frames, so callers convert with the clip's own rate.
void Mixer::AdvanceSource(Source& s, double clipFrames) {
    if (!s.playing || !s.clip) return;
    const double length = static_cast<double>(s.clip->Frames());
    s.position += clipFrames;
    if (s.position < length) return;
    if (s.loop && length > 0.0) {
        // Keeps the overshoot so loops stay in time: 115 in a 100-frame clip becomes 15.
        s.position = std::fmod(s.position, length);
    } else {
        s.playing = false;
        s.position = 0.0;
    }
}

void Mixer::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    for (auto& [id, s] : sources_) {
        if (s.playing && s.clip) AdvanceSource(s, seconds * s.clip->sampleRate);
    }
}

template <class FrameAt>
void Mixer::MixSource(Source& s, float* out, int frames, FrameAt&& frameAt) {
    const int outChannels = config_.channels;
    const SoundClip& clip = *s.clip;
    const size_t length = clip.Frames();
    const int ch = clip.channels;
    // Clip frames per output frame: a 24000 Hz clip at 48000 Hz output steps by 0.5.
    const double step = static_cast<double>(clip.sampleRate) / config_.sampleRate;
    const float vol = s.volume;
    double pos = s.position;
    for (int f = 0; f < frames; ++f) {
        // Checked before reading, so i0 is always inside the clip.
        if (pos >= static_cast<double>(length)) {
            if (s.loop) {
                pos = std::fmod(pos, static_cast<double>(length));
            } else {
                s.playing = false;
                pos = 0.0;
                break;
            }
        }
        const size_t i0 = static_cast<size_t>(pos);
        size_t i1 = i0 + 1;
        // At the last frame a loop blends towards frame 0 for a seamless join, while a single play
        // holds the last frame.
        if (i1 >= length) i1 = s.loop ? 0 : i0;
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        // Both frames' samples are read before the next is fetched: a stream may reuse its room.
        const float* a = frameAt(i0);
        const float al = a[0], ar = ch == 1 ? a[0] : a[1];
        const float* b = frameAt(i1);
        const float bl = b[0], br = ch == 1 ? b[0] : b[1];
        const float l = al + (bl - al) * t;
        const float r = ar + (br - ar) * t;
        if (outChannels == 2) {
            out[f * 2] += l * vol;
            out[f * 2 + 1] += r * vol;
        } else {
            out[f] += (l + r) * 0.5f * vol;
        }
        pos += step;
    }
    if (!s.playing) {
        s.position = 0.0;
        return;
    }
    s.position = pos;
    // The final step may have reached the end exactly as the block finished. Settling it here lets
    // IsPlaying and Time report the end at once instead of a block later.
    if (s.position >= static_cast<double>(length)) {
        if (s.loop) {
            s.position = std::fmod(s.position, static_cast<double>(length));
        } else {
            s.playing = false;
            s.position = 0.0;
        }
    }
}

void Mixer::Render(float* out, int frames) {
    const int outChannels = config_.channels;
    // MixSource adds to the buffer, so it must start at zero. The caller provides room for frames
    // times channels samples.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * outChannels);
    std::lock_guard lock(mutex_);
    // These pointers into sources_ are used only under this lock; the vector is a member so its
    // capacity is reused.
    heard_.clear();
    for (auto& [id, s] : sources_) {
        if (s.playing && s.clip) heard_.push_back(&s);
    }
    // The newest sounds are heard when more play than there are voices.
    if (heard_.size() > static_cast<size_t>(config_.voices)) {
        std::partial_sort(heard_.begin(), heard_.begin() + config_.voices, heard_.end(),
                          [](const Source* a, const Source* b) { return a->started > b->started; });
        for (size_t i = static_cast<size_t>(config_.voices); i < heard_.size(); ++i) {
            // Converts the block to clip frames: 480 output frames at 48000 Hz move a 24000 Hz
            // clip by 240. A source that regains a voice is therefore where it would have been.
            AdvanceSource(*heard_[i], static_cast<double>(frames) * heard_[i]->clip->sampleRate /
                                          config_.sampleRate);
        }
        heard_.resize(static_cast<size_t>(config_.voices));
    }
    voicesMixed_ = static_cast<int>(heard_.size());
    stats_.peakVoices = std::max(stats_.peakVoices, voicesMixed_);

    for (Source* s : heard_) {
        if (s->stream) {
            SoundStream& stream = *s->stream;
            MixSource(*s, out, frames, [&stream](size_t i) { return stream.Frame(i); });
        } else {
            const float* samples = s->clip->samples.data();
            const size_t ch = static_cast<size_t>(s->clip->channels);
            MixSource(*s, out, frames, [samples, ch](size_t i) { return samples + i * ch; });
        }
    }
    const float master = config_.masterVolume;
    const size_t n = static_cast<size_t>(frames) * outChannels;
    for (size_t i = 0; i < n; ++i) {
        const float x = out[i] * master;
        const float a = std::abs(x);
        // Measured after master volume but before the curve, and per sample, so one stereo frame
        // can count twice.
        if (a > kKnee) {
            ++stats_.bent;
            if (a > 1.0f) ++stats_.overs;
        }
        out[i] = SoftClip(x);
    }
    stats_.frames += static_cast<uint64_t>(frames);
    // The mutex is not recursive, so a tap that calls a locking method of this mixer would
    // deadlock.
    if (tap_) tap_(out, frames);
}

// The source held so far is destroyed before the other's is taken over. Clearing o.mixer_ leaves
// one owner, and the self check keeps an object from destroying its own source.
SoundSource& SoundSource::operator=(SoundSource&& o) noexcept {
    if (this != &o) {
        Release();
        mixer_ = o.mixer_;
        id_ = o.id_;
        o.mixer_ = nullptr;
    }
    return *this;
}

// Clearing the pointer makes a second call do nothing. The mixer is not owned, so it must outlive
// each SoundSource still attached to it.
void SoundSource::Release() {
    if (mixer_) mixer_->DestroySource(id_);
    mixer_ = nullptr;
}

}  // namespace engine
