// videogen: the introduction films, one per language, as Ogg files with a Theora picture track
// and a Vorbis sound track.
//
//   videogen lines English|Korean                  the narration, one caption per line
//   videogen film English|Korean SPRITES VOICES OUT
//       SPRITES: the content's sprite folder; VOICES: a folder with line_1.wav ... (the spoken
//       captions); OUT: the .ogv file to write
#include <cstdio>
#include <exception>
#include <string>

#include "OggWriter.h"
#include "Soundtrack.h"
#include "Story.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: videogen lines English|Korean\n"
                 "       videogen film English|Korean SPRITES VOICES OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace videogen;
    if (argc < 3) return Usage();
    const std::string mode = argv[1], which = argv[2];
    if (which != "English" && which != "Korean") return Usage();
    const Language language = which == "Korean" ? Language::Korean : Language::English;
    try {
        if (mode == "lines") {
            for (const StoryLine& line : Story::Lines())
                std::printf("%s\n", language == Language::Korean ? line.korean : line.english);
            return 0;
        }
        if (mode != "film" || argc != 6) return Usage();
        const std::string sprites = argv[3], voices = argv[4], out = argv[5];
        const std::string font = language == Language::Korean
                                     ? "/usr/share/fonts/truetype/nanum/NanumSquareB.ttf"
                                     : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        Story story(sprites, language, font);

        std::vector<std::vector<float>> lines;
        std::vector<double> starts;
        for (size_t i = 0; i < Story::Lines().size(); ++i) {
            lines.push_back(ReadWav(voices + "/line_" + std::to_string(i + 1) + ".wav"));
            starts.push_back(Story::kSceneLength * static_cast<double>(i) + Story::kNarrationDelay);
        }
        const std::vector<float> sound =
            MakeSoundtrack(Story::Length(), lines, starts, Story::kSceneLength);

        // A fixed serial per language keeps the file the same from run to run.
        OggWriter writer(Story::kWidth, Story::kHeight, Story::kFps, 34,
                         language == Language::Korean ? 0x4B4F0001u : 0x454E0001u);
        Frame frame(Story::kWidth, Story::kHeight);
        const int frames = Story::FrameCount();
        for (int i = 0; i < frames; ++i) {
            story.Render(i, frame);
            writer.AddFrame(frame, i + 1 == frames);
        }
        writer.SetSound(sound, kSoundRate, 0.2f);
        std::string error;
        if (!writer.Write(out, error)) {
            std::fprintf(stderr, "videogen: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d frames at %d fps, %.1f s\n", out.c_str(), frames, Story::kFps,
                    Story::Length());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "videogen: %s\n", e.what());
        return 1;
    }
}
