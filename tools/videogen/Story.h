#pragma once
// The story told by the introduction film: five scenes over the game's own paintings, each with
// one narrated caption, crossfading into one another, from black to the title.
#include <string>
#include <vector>

#include "Captions.h"
#include "Frame.h"

namespace videogen {

enum class Language { English, Korean };

struct StoryLine {
    const char* english;
    const char* korean;
};

class Story {
public:
    static constexpr int kWidth = 540;  // portrait, half the interface's reference size
    static constexpr int kHeight = 960;
    static constexpr int kFps = 24;
    static constexpr double kSceneLength = 6.4;  // seconds
    static constexpr double kCrossfade = 0.8;
    static constexpr double kNarrationDelay = 0.6;  // into each scene

    static const std::vector<StoryLine>& Lines();
    static double Length() { return kSceneLength * static_cast<double>(Lines().size()); }
    static int FrameCount() { return static_cast<int>(Length() * kFps); }

    // `sprites` is the content's sprite folder (ui/ holds the paintings and portraits).
    Story(const std::string& sprites, Language language, const std::string& fontFile);

    void Render(int frameIndex, Frame& out) const;

private:
    void RenderScene(int scene, double t, Frame& out) const;
    Language language_;
    Picture title_, menu_, logo_;
    std::vector<Picture> portraits_;
    Captions captions_;
};

}  // namespace videogen
