/*
 * SetUp lays silent clips and a placeholder sprite over the content and starts the game with a
 * fixed seed, while Boot loads the managers as a separate step, so that a test can change the save
 * in between.
 */
#include "tests/game/GameFixture.h"

#include <cstdint>
#include <string>

namespace game::testing {
namespace {

// One second of silence as 16-bit mono WAV (the decoder reads it whatever the file ending).
std::string SilentWav() {
    std::string pcm(8000 * 2, '\0');
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 16000 of samples give
    // 16036.
    std::string wav = "RIFF" + le32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + le32(16);
    wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
           std::string("\x02\x00\x10\x00", 4) + "data" + le32(static_cast<uint32_t>(pcm.size()));
    return wav + pcm;
}

}  // namespace

void GameFixture::SetUp() {
    MakeFolder("game");
    for (const char* clip : {"BG_Audio", "BG_InBattle_Audio", "BG_Audio_Mine_01", "Click_Audio"})
        Overlay("audio/" + std::string(clip) + ".ogg", SilentWav());
    Overlay("sprites/ui/TestSprite.png", "png");
    StartGame({.seed = 1});
}

void GameFixture::Boot() {
    LoadManagers();
}

}  // namespace game::testing
