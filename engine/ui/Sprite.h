#pragma once
// An interface picture: the decoded image and its nine-slice border (left, bottom, right, top,
// in image pixels). Loaded from PNG files as assets of kind "sprite".
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct Sprite {
    std::string name;
    Bitmap image;  // top row first
    glm::vec4 border{0.0f};
};

class SpriteLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".png"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

}  // namespace engine
