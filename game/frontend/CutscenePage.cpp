/*
 * Binds story pages and their sounds to named fields, marking clips and pictures with their asset
 * kind, and measures clips for the code that times the pages.
 */
#include "game/frontend/CutscenePage.h"

#include "engine/core/Audio.h"
#include "engine/core/Binder.h"

namespace game {

void SoundFX::Bind(engine::Binder& b) {
    b.Field("delay", delay);
    b.Field("audioClip", audioClip, "audio");
    b.Field("volume", volume);
}

void CutscenePage::Bind(engine::Binder& b) {
    b.Field("image", image, "sprite");
    b.Field("characterImage", characterImage, "sprite");
    b.Field("text", text);
    b.Field("minDuration", minDuration);
    b.Field("speech", speech, "audio");
    b.Field("soundsFX_BG", soundsFX_BG);
    b.Field("soundsFXs", soundsFXs);
}

// An empty pointer and an asset that yields no AudioClip both give 0, so neither lengthens a page.
double ClipLength(const std::shared_ptr<const engine::Asset>& clip) {
    const engine::AudioClip* c = clip ? clip->As<engine::AudioClip>() : nullptr;
    return c ? c->Length() : 0.0;
}

}  // namespace game
