#pragma once
// Plays an Ogg Theora video (with its Vorbis sound track, if any) inside an interface rectangle.
// The file is a content path; it opens when the player first becomes active. The picture keeps
// its aspect inside the rectangle (letterboxed) unless told to stretch. The clock follows the
// sound track when one plays through the target audio source, else unscaled time, so the
// video runs on while the game is paused. Headless runs decode and advance the same way; the
// frame is converted to colour only when something draws it.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

class AudioSource;
class OggVideo;
class RenderDevice;
struct Asset;

class VideoPlayer : public Graphic {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;  // content path of the video file
    bool playOnAwake = true;
    bool isLooping = false;
    bool preserveAspect = true;
    float audioVolume = 1.0f;
    AudioSource* targetAudioSource = nullptr;  // none: the audio source on the same object
    // Raised once each time the end of the video is reached.
    Event<> loopPointReached;

    void Bind(Binder& b) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float scale) override;

    // Opens the file (once); false with `error` naming it when it is missing or unreadable.
    bool Prepare(std::string* error = nullptr);
    void Play();
    void Pause();
    // Stops and rewinds to the first frame.
    void Stop();

    bool IsPrepared() const { return video_ != nullptr; }
    bool IsPlaying() const { return playing_; }
    double Time() const { return clock_; }
    // The frame on screen (-1 before the first).
    int64_t Frame() const;
    int64_t FrameCount() const;
    double Length() const;
    int Width() const;
    int Height() const;
    const OggVideo* Video() const { return video_.get(); }
    // How many times the end was reached.
    int LoopsCompleted() const { return loops_; }

private:
    void CatchUp();
    void ReleaseTexture();

    std::unique_ptr<OggVideo> video_;
    std::shared_ptr<const Asset> sound_;
    bool prepared_ = false;  // tried to open
    bool playing_ = false;
    double clock_ = 0.0;
    int loops_ = 0;
    int64_t uploaded_ = -2;  // the frame in the texture
    RenderDevice* device_ = nullptr;
    TextureHandle texture_{};
};

}  // namespace engine
