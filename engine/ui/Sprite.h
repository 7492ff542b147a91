#pragma once
// An interface picture: the decoded image and its nine-slice border (left, bottom, right, top,
// in image pixels). Loaded from PNG files as assets of kind "sprite".
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Who a sprite is to the painters that keep GPU textures of it: a number no other sprite of the
// process is ever given, and a token that expires when the sprite is destroyed. Textures are kept
// by the number, so a new sprite made where a freed one lay (the same address, after a screen's
// assets are released or the game restarts) never draws with the old one's texture, and a
// texture whose token has expired is dropped. A copy, or a sprite assigned over, is a new sprite.
class SpriteIdentity {
public:
    SpriteIdentity();
    SpriteIdentity(const SpriteIdentity&) : SpriteIdentity() {}
    SpriteIdentity& operator=(const SpriteIdentity&);
    ~SpriteIdentity() = default;

    uint64_t Id() const { return id_; }
    // Expires when this identity goes or is renewed.
    std::weak_ptr<const void> Token() const { return alive_; }

private:
    uint64_t id_;
    std::shared_ptr<const void> alive_;
};

struct Sprite {
    std::string name;
    Bitmap image;  // top row first
    glm::vec4 border{0.0f};
    SpriteIdentity identity;
};

class SpriteLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".png"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

}  // namespace engine
