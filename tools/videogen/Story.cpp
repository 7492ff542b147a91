/*
 * Draws any frame of the film from its index alone. Render converts the index to a scene and a
 * time within it, and RenderScene paints that scene with its caption. Near a scene's end, Render
 * paints the following one into a second frame and mixes the two, then applies the fades of the
 * whole film. RenderScene begins by filling the frame, so a caller can reuse one Frame throughout.
 */
#include "Story.h"

#include <algorithm>
#include <cmath>

namespace videogen {
namespace {

// Clamping lets callers pass times before or after a move and get exactly 0 or 1. In between, the
// speed is zero at both ends: 0.25 gives about 0.16.
double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Does not clamp, so a t outside 0..1 extrapolates.
float Lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}

const Rgb kCaption{0.97f, 0.93f, 0.84f};

}  // namespace

// The position in this list is the scene number, and the list's size sets the film's length. An
// added entry also needs its own case in RenderScene, or it shows the title picture.
const std::vector<StoryLine>& Story::Lines() {
    static const std::vector<StoryLine> lines = {
        {"The dead rose in the winter of the outbreak.",
         "감염이 번진 그해 겨울, 죽은 자들이 일어났다."},
        {"City after city fell silent.", "도시들은 하나둘 침묵에 잠겼다."},
        {"The last survivors gathered behind one wall.",
         "마지막 생존자들이 하나의 방벽 뒤에 모였다."},
        {"Miners, farmers and soldiers: every hand holds the line.",
         "광부도, 농부도, 병사도, 모두가 전선을 지킨다."},
        {"Commander, the camp is yours. Hold the wall.",
         "지휘관님, 이제 캠프를 맡아 주십시오. 방벽을 지켜야 합니다."},
    };
    return lines;
}

Story::Story(const std::string& sprites, Language language, const std::string& fontFile)
    : language_(language),
      title_(Picture::Load(sprites + "/ui/Background_Title.png")),
      menu_(Picture::Load(sprites + "/ui/Background_Menu.png")),
      logo_(Picture::Load(sprites + "/ui/Logo.png")),
      captions_(fontFile, 30) {
    for (const char* who : {"Portrait_Engineer", "Portrait_Refugee", "Portrait_Commander"})
        portraits_.push_back(Picture::Load(sprites + "/ui/" + who + ".png"));
}

void Story::RenderScene(int scene, double t, Frame& out) const {
    // Goes down to -0.125 while the scene is being crossfaded in, so the unsmoothed zooms are
    // already moving when it takes over.
    const double u = t / kSceneLength;  // 0..1 through the scene
    out.Fill({0.02f, 0.02f, 0.03f});
    // Pictures are 1080 x 1920: at scale 0.5 one fills the frame.
    switch (scene) {
        case 0:  // the sky over the burning city
            out.Place(title_, 540, Lerp(700, 820, Smooth(u)), Lerp(0.78f, 0.66f, u), 1.0f);
            break;
        case 1:  // down to the horde at the wall
            out.Place(title_, 540, Lerp(1180, 1380, Smooth(u)), Lerp(0.72f, 0.62f, u), 1.0f);
            break;
        case 2:  // the camp at night, widening
            out.Place(menu_, 540, Lerp(1200, 980, Smooth(u)), Lerp(0.70f, 0.52f, Smooth(u)), 1.0f);
            break;
        case 3: {  // the people of the camp, one after the other
            out.Place(menu_, 540, 1500, 0.55f, 0.35f);
            for (size_t i = 0; i < portraits_.size(); ++i) {
                // Starts are 0.4, 1.3 and 2.2 s; each slide lasts 0.9 s, so one portrait arrives
                // as the next sets off.
                const double start = 0.4 + 0.9 * static_cast<double>(i);
                const double k = Smooth((t - start) / 0.9);
                // From just beyond the right edge to x = 90 for even portraits and 210 for odd
                // ones.
                const float x =
                    Lerp(kWidth + 20.0f, 150.0f - 60.0f * static_cast<float>(i % 2 ? -1 : 1), k);
                out.PlaceAt(portraits_[i], x, 90.0f + 190.0f * static_cast<float>(i), 240.0f,
                            static_cast<float>(k));
            }
            break;
        }
        default: {  // the title over the wall
            out.Place(title_, 540, 1250, 0.6f, 1.0f);
            out.Fade(0.45f);
            // The logo is placed after the fade above, so only the painting behind it is dimmed.
            const double k = Smooth((t - 0.3) / 1.6);
            const float w = Lerp(430.0f, 500.0f, Smooth(u));
            out.PlaceAt(logo_, (kWidth - w) * 0.5f, 260.0f - w * 0.25f, w, static_cast<float>(k));
            break;
        }
    }
    // Both darkening passes come before the caption, which keeps its full brightness.
    out.Vignette(0.45f);
    out.ShadeBottom(600, 0.75f);
    const StoryLine& line = Lines()[static_cast<size_t>(scene)];
    // Fades in from 0.4 to 1.0 s and out from 5.5 to 6.1 s. At the negative times of a crossfade
    // it is 0, so the incoming caption stays hidden.
    const double shown = Smooth((t - kNarrationDelay + 0.2) / 0.6) *
                         (1.0 - Smooth((t - (kSceneLength - 0.9)) / 0.6));
    captions_.Draw(out, language_ == Language::Korean ? line.korean : line.english, 800, 470,
                   kCaption, static_cast<float>(shown));
}

void Story::Render(int frameIndex, Frame& out) const {
    const double time = static_cast<double>(frameIndex) / kFps;
    const int scenes = static_cast<int>(Lines().size());
    // The limit keeps times at or past the film's end in the last scene.
    const int scene = std::min(scenes - 1, static_cast<int>(time / kSceneLength));
    const double t = time - scene * kSceneLength;
    RenderScene(scene, t, out);
    // Crossfade into the next scene during the last moments of this one.
    if (scene + 1 < scenes && t > kSceneLength - kCrossfade) {
        Frame next(out.Width(), out.Height());
        // The time is negative here: 5.8 s in this scene is -0.6 s in the next. The mix reaches 1
        // just as that scene's own time reaches 0, so the handover does not jump.
        RenderScene(scene + 1, t - kSceneLength, next);
        out.Mix(next, static_cast<float>(Smooth((t - (kSceneLength - kCrossfade)) / kCrossfade)));
    }
    // From black at the start, to black at the very end.
    out.Fade(
        static_cast<float>(Smooth(time / 0.8) * (1.0 - Smooth((time - (Length() - 1.0)) / 1.0))));
}

}  // namespace videogen
