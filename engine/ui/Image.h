#pragma once
// An interface picture: a sprite (or plain colour without one) drawn simple, nine-sliced or
// filled. Filled images show `fillAmount` (0..1) of the picture, cut horizontally, vertically or
// by a sweep around a corner, an edge's middle or the centre.
#include <memory>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 3> names = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 5> names = {"Horizontal", "Vertical", "Radial90",
                                                              "Radial180", "Radial360"};
};

class Image : public Graphic {
public:
    std::shared_ptr<const Asset> sprite;  // kind "sprite"; none draws the plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 bottom left,
    // 1 top left, 2 top right, 3 bottom right. Radial180: edge 0 bottom, 1 left, 2 top, 3 right.
    // Radial360: start 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool preserveAspect = false;

    void Bind(Binder& b) override;
    void Draw(UiPainter& painter, const UiRect& screenRect, float alpha, float scale) override;

    const void* BatchTexture() const override { return GetSprite(); }
    const Sprite* GetSprite() const;
    // A sprite given from code (replaces the asset).
    void SetSprite(std::shared_ptr<const Sprite> s) { spriteOverride_ = std::move(s); }

private:
    std::shared_ptr<const Sprite> spriteOverride_;
};

}  // namespace engine
