// The painter's sprite textures on the headless device: a sprite made where a freed one lay draws
// with a texture of its own pixels, not the freed one's, and a freed sprite's texture is released.
// These are the textures of pictures too large for the sprite atlas (here every picture is);
// places on atlas pages are held to the same in SpriteAtlasTest.cpp.
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// No picture goes on an atlas page: each gets a texture of its own.
const SpriteAtlasConfig kOwnTextures{.pageSize = 2048, .maxSide = 0, .padding = 2};

// A sprite of one colour, `w` x `h` pixels.
void Paint(Sprite& s, const char* name, int w, int h) {
    s.name = name;
    s.SetImage(Bitmap{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)});
}

// How the second sprite comes to lie where the first one did.
enum class Reuse {
    FreedAndMadeInOneFrame,    // a restart frees the screen's sprites and loads the next ones
    FreedThenMadeAFrameLater,  // a screen's group released, another loaded later
    AssignedOverInPlace,       // the same object given another picture
};

class SpriteAddressReuseTest : public ::testing::TestWithParam<Reuse> {};

TEST_P(SpriteAddressReuseTest, TheSpriteAtAReusedAddressDrawsWithItsOwnTexture) {
    HeadlessDevice device;
    UiPainter painter(&device, kOwnTextures);
    painter.Begin();
    const size_t before = device.LiveTextureCount();

    alignas(Sprite) unsigned char storage[sizeof(Sprite)];
    Sprite* first = new (storage) Sprite;
    Paint(*first, "residents", 4, 2);
    const TextureHandle firstTexture = painter.TextureFor(*first);
    ASSERT_TRUE(firstTexture);
    EXPECT_EQ(painter.TextureFor(*first), firstTexture) << "a drawn sprite keeps its texture";
    EXPECT_EQ(device.LiveTextureCount(), before + 1);

    Sprite* second = nullptr;
    if (GetParam() == Reuse::AssignedOverInPlace) {
        Sprite other;
        Paint(other, "mine", 8, 6);
        *first = other;
        second = first;
    } else {
        first->~Sprite();
        if (GetParam() == Reuse::FreedThenMadeAFrameLater) {
            painter.Begin();
            EXPECT_EQ(device.LiveTextureCount(), before) << "the freed sprite's texture stays";
            EXPECT_EQ(painter.SpriteTextureCount(), 0u);
        }
        second = new (storage) Sprite;
        Paint(*second, "mine", 8, 6);
    }
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));

    const TextureHandle secondTexture = painter.TextureFor(*second);
    ASSERT_TRUE(secondTexture);
    EXPECT_NE(secondTexture, firstTexture);
    const TextureDesc desc = device.GetTextureDesc(secondTexture);
    EXPECT_EQ(desc.width, 8) << "drawn with the old sprite's texture";
    EXPECT_EQ(desc.height, 6);

    // By the next frame only the living sprite's texture is left.
    painter.Begin();
    EXPECT_EQ(device.LiveTextureCount(), before + 1);
    EXPECT_EQ(painter.SpriteTextureCount(), 1u);
    EXPECT_EQ(device.GetTextureDesc(firstTexture).width, 0) << "the old texture was kept";
    EXPECT_EQ(painter.TextureFor(*second), secondTexture);

    second->~Sprite();
    painter.Begin();
    EXPECT_EQ(device.LiveTextureCount(), before);
    EXPECT_EQ(painter.SpriteTextureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Reuses, SpriteAddressReuseTest,
                         ::testing::Values(Reuse::FreedAndMadeInOneFrame,
                                           Reuse::FreedThenMadeAFrameLater,
                                           Reuse::AssignedOverInPlace));

TEST(SpriteTextureTest, ManySpritesFreedInTurnLeaveNoTexturesBehind) {
    // Sprites made and freed one after another usually land on the same few addresses.
    HeadlessDevice device;
    UiPainter painter(&device, kOwnTextures);
    painter.Begin();
    const size_t before = device.LiveTextureCount();
    for (int i = 1; i <= 20; ++i) {
        auto sprite = std::make_unique<Sprite>();
        Paint(*sprite, "icon", i, 1);
        const TextureHandle t = painter.TextureFor(*sprite);
        EXPECT_EQ(device.GetTextureDesc(t).width, i) << "sprite " << i;
        sprite.reset();
        painter.Begin();
        EXPECT_EQ(device.LiveTextureCount(), before) << "after sprite " << i;
    }
}

TEST(SpriteTextureTest, ACopyIsASpriteOfItsOwn) {
    HeadlessDevice device;
    UiPainter painter(&device, kOwnTextures);
    painter.Begin();
    auto original = std::make_unique<Sprite>();
    Paint(*original, "coin", 2, 2);
    Sprite copy = *original;
    EXPECT_NE(copy.identity.Id(), original->identity.Id());
    const TextureHandle copyTexture = painter.TextureFor(copy);
    const TextureHandle originalTexture = painter.TextureFor(*original);
    EXPECT_NE(copyTexture, originalTexture);
    original.reset();
    painter.Begin();
    EXPECT_EQ(painter.TextureFor(copy), copyTexture) << "freeing the original dropped the copy's";
    EXPECT_EQ(device.GetTextureDesc(originalTexture).width, 0);
}

}  // namespace
}  // namespace engine
