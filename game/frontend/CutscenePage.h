#pragma once
// One page of a dialogue or a picture story: a picture, a portrait of the speaker, a text, the
// least time it stays, an optional speech clip, a background sound and sound effects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"

namespace engine {
class Binder;
}

namespace game {

struct SoundFX {
    float delay = 0.0f;  // kept with the sound; playing ignores it
    std::shared_ptr<const engine::Asset> audioClip;
    float volume = 1.0f;
    void Bind(engine::Binder& b);
};

struct CutscenePage {
    std::shared_ptr<const engine::Asset> image;           // full picture (picture stories)
    std::shared_ptr<const engine::Asset> characterImage;  // portrait of the speaker, optional
    // Dialogues: the key of a language-table row; picture stories: the text itself.
    std::string text;
    float minDuration = 0.0f;
    std::shared_ptr<const engine::Asset> speech;  // optional
    SoundFX soundsFX_BG;                          // started with the page when it has a clip
    std::vector<SoundFX> soundsFXs;               // dialogues play the first one only
    void Bind(engine::Binder& b);
};

// Length of an audio asset in seconds (0 for none).
double ClipLength(const std::shared_ptr<const engine::Asset>& clip);

}  // namespace game
