/*
 * Plays an Ogg video as a graphic, driven by a clock that follows the sound. Play prepares the
 * file on first use and starts the sound; Update advances the clock, pulls it to the sound when
 * they drift apart, and CatchUp decodes until the picture matches it. Draw only uploads and shows
 * the frame decoded last. The clock is the shared state: it survives Pause, so playback resumes
 * from there, and Stop resets it.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/video/OggVideo.h"

namespace engine {
namespace {

// At most this many frames are decoded in one update when the clock has run ahead.
constexpr int kMaxFramesPerUpdate = 8;
// The sound track and the picture may drift this far apart before the picture follows.
constexpr double kMaxDrift = 0.08;

}  // namespace

VideoPlayer::VideoPlayer() {
    // UiSystem::Raycast skips such graphics, so touches pass through to what lies behind unless
    // this is switched on.
    raycastTarget = false;
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Bind(Binder& b) {
    Graphic::Bind(b);
    b.Field("url", url);
    b.Field("playOnAwake", playOnAwake);
    b.Field("isLooping", isLooping);
    b.Field("preserveAspect", preserveAspect);
    b.Field("audioVolume", audioVolume);
    b.Field("targetAudioSource", targetAudioSource);
}

void VideoPlayer::Awake() {
    // An audio source assigned beforehand wins over one on the same object.
    if (!targetAudioSource) targetAudioSource = GetComponent<AudioSource>();
}

void VideoPlayer::OnEnable() {
    Graphic::OnEnable();
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Graphic::OnDisable();
    Pause();
}

void VideoPlayer::OnDestroy() {
    ReleaseTexture();
}

// Opens the file once and remembers the outcome. After a failure later calls return false without
// reading or logging again, and a changed url is not picked up.
bool VideoPlayer::Prepare(std::string* error) {
    if (prepared_) {
        if (!video_ && error) *error = url + ": the video could not be opened";
        return video_ != nullptr;
    }
    prepared_ = true;
    std::string why;
    const ContentFS* content = Services::Get().content;
    std::optional<std::string> bytes;
    if (!content) {
        why = url + ": no content folder to read the video from";
    } else {
        bytes = content->ReadText(url, &why);
    }
    if (bytes) video_ = OggVideo::Open(std::move(*bytes), url, why);
    if (!video_) {
        Log::Error("video " + why);
        if (error) *error = why;
        return false;
    }
    if (video_->HasSound()) {
        std::string soundError;
        if (std::shared_ptr<AudioClip> clip = video_->DecodeSound(soundError)) {
            auto asset = std::make_shared<Asset>();
            asset->name = url;
            asset->kind = "audio";
            asset->path = url;
            asset->data = std::move(clip);
            // Without usable sound sound_ stays null and the method still succeeds; the checks on
            // sound_ elsewhere then leave the audio source alone.
            sound_ = std::move(asset);
        } else {
            Log::Warning("video " + soundError + "; it plays silent");
        }
    }
    return true;
}

void VideoPlayer::Play() {
    if (!Prepare()) return;
    if (playing_) return;
    playing_ = true;
    // Decodes the first frame at once, so Draw has a picture before the next Update.
    if (video_->CurrentFrame() < 0) video_->DecodeNext();
    if (targetAudioSource && sound_) {
        targetAudioSource->clip = sound_;
        targetAudioSource->volume = audioVolume;
        // The source must not loop by itself: CatchUp restarts picture and sound together.
        targetAudioSource->loop = false;
        targetAudioSource->SetTime(clock_);
        targetAudioSource->Play();
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    // Stops the source only while it still holds this video's clip, so another clip given to it
    // meanwhile plays on.
    if (targetAudioSource && sound_ && targetAudioSource->clip == sound_) targetAudioSource->Stop();
}

void VideoPlayer::Stop() {
    Pause();
    clock_ = 0.0;
    if (video_) video_->Rewind();
}

int64_t VideoPlayer::Frame() const {
    return video_ ? video_->CurrentFrame() : -1;
}
int64_t VideoPlayer::FrameCount() const {
    return video_ ? video_->FrameCount() : 0;
}
double VideoPlayer::Length() const {
    return video_ ? video_->Length() : 0.0;
}
int VideoPlayer::Width() const {
    return video_ ? video_->Width() : 0;
}
int VideoPlayer::Height() const {
    return video_ ? video_->Height() : 0;
}

void VideoPlayer::Update() {
    if (!playing_ || !video_) return;
    clock_ += GetScene().GetTime().unscaledDeltaTime;
    if (targetAudioSource && sound_ && targetAudioSource->clip == sound_ &&
        targetAudioSource->IsPlaying() &&
        std::abs(targetAudioSource->Time() - clock_) > kMaxDrift) {
        clock_ = targetAudioSource->Time();
    }
    CatchUp();
}

void VideoPlayer::CatchUp() {
    const double length = video_->Length();
    if (clock_ >= length) {
        // Show the last frame before ending or starting over.
        while (video_->DecodeNext()) {
        }
        ++loops_;
        // Raised with the last frame decoded and before isLooping is read, so a listener can still
        // decide whether to loop. It is raised once, even if the clock has passed several lengths.
        loopPointReached.Raise();
        if (isLooping) {
            // Keeps the overshoot: at length 10 a clock of 10.3 continues at 0.3. The lower bound
            // keeps the divisor above zero.
            clock_ = std::fmod(clock_, std::max(length, 1e-6));
            video_->Rewind();
            video_->DecodeNext();
            if (targetAudioSource && sound_) {
                targetAudioSource->SetTime(clock_);
                targetAudioSource->Play();
            }
        } else {
            clock_ = length;
            playing_ = false;
            return;
        }
    }
    for (int i = 0; i < kMaxFramesPerUpdate; ++i) {
        // Decodes while the next frame is already due. At 25 frames per second, with frame 10
        // shown and the clock at 0.50, frames 11 (0.44) and 12 (0.48) are decoded and 13 (0.52)
        // waits. Lag beyond the cap is left to later updates.
        if (video_->TimeOf(video_->CurrentFrame() + 1) > clock_) break;
        if (!video_->DecodeNext()) break;
    }
}

void VideoPlayer::ReleaseTexture() {
    if (device_ && texture_) device_->Destroy(texture_);
    texture_ = {};
    device_ = nullptr;
    // Matches no frame index, not even the -1 that stands for no frame, so a new texture is always
    // filled.
    uploaded_ = -2;
}

void VideoPlayer::Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float) {
    if (!video_ || video_->CurrentFrame() < 0) return;
    const glm::vec4 c = DrawColor(alpha);
    if (c.a <= 0.0f) return;
    RenderDevice* device = painter.Device();
    // A texture belongs to the device that created it, so it is destroyed there before another
    // device is used.
    if (device != device_) ReleaseTexture();
    TextureHandle tex{};
    if (device) {
        if (!texture_) {
            TextureDesc desc{video_->Width(), video_->Height(), TextureFormat::RGBA8};
            texture_ = device->CreateTexture(desc, nullptr);
            device_ = device;
        }
        // Uploads once per decoded frame. The conversion to RGBA happens only here, so frames
        // CatchUp skips over are never converted.
        if (uploaded_ != video_->CurrentFrame()) {
            const std::vector<uint8_t>& rgba = video_->Rgba();
            if (!rgba.empty())
                device->UpdateTexture(texture_, 0, 0, video_->Width(), video_->Height(),
                                      rgba.data());
            uploaded_ = video_->CurrentFrame();
        }
        tex = texture_;
    }
    UiRect r = screenRect;
    if (preserveAspect && video_->Height() > 0) {
        // Divided as floats; whole numbers would turn 1280 / 720 into 1.
        r = AspectFit(r,
                      static_cast<float>(video_->Width()) / static_cast<float>(video_->Height()));
    }
    // The texture holds the bottom row first, so v runs from 1 at the top edge to 0 at the bottom.
    // Without a device the quad goes out with an empty handle.
    painter.Quad(tex, r.min, r.max, {0.0f, 1.0f}, {1.0f, 0.0f}, c);
}

}  // namespace engine
