// Interface pictures on shared atlas pages, on the headless device keeping its texels: where each
// picture goes, the edge texels around it, the pictures too large for a page, a freed place
// taken by the next picture with its own pixels, and the pages given back when their pictures go.
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// A picture whose texel (x, y) is (x, y, tag, 255), bottom row first as a page holds it.
Bitmap Picture(int w, int h, uint8_t tag) {
    Bitmap b{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), tag, 255});
    }
    return b;
}

glm::u8vec4 TexelOf(const std::vector<uint8_t>& page, int pageSize, int x, int y) {
    const uint8_t* p = page.data() + (static_cast<size_t>(y) * pageSize + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The texel of the page under a picture's own texel (px, py), which may lie in its border.
glm::u8vec4 Under(const std::vector<uint8_t>& page, const SpriteAtlasConfig& c,
                  const SpriteRegion& r, int px, int py) {
    const int x0 = static_cast<int>(r.uvMin.x * static_cast<float>(c.pageSize) + 0.5f);
    const int y0 = static_cast<int>(r.uvMin.y * static_cast<float>(c.pageSize) + 0.5f);
    return TexelOf(page, c.pageSize, x0 + px, y0 + py);
}

TEST(SpriteAtlasTest, PicturesArePackedApartEachWithItsEdgeTexelsAround) {
    HeadlessDevice device;
    device.SetKeepTexels(true);
    const SpriteAtlasConfig config{.pageSize = 64, .maxSide = 24, .padding = 2};
    SpriteAtlas atlas(device, config);
    const struct {
        int w, h;
        bool packed;
    } cases[] = {
        {24, 24, true},                  // the largest packed
        {10, 6, true},                   // beside it on its shelf
        {24, 24, true},                  // on a shelf of its own below
        {5, 20, true},  {25, 4, false},  // wider than maxSide: a texture of its own
        {3, 30, false},                  // taller than maxSide
        {1, 1, true},
    };
    struct Placed {
        SpriteRegion region;
        int w, h;
        uint8_t tag;
    };
    std::vector<Placed> placed;
    uint8_t tag = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto p = atlas.Place(Picture(c.w, c.h, tag));
        EXPECT_EQ(p.has_value(), c.packed);
        if (p) placed.push_back({atlas.RegionOf(*p), c.w, c.h, tag});
        ++tag;
    }
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(atlas.PictureCount(), 5u);
    EXPECT_EQ(atlas.PageCount(), 1u) << "five small pictures share one page";
    const float size = static_cast<float>(config.pageSize);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        SCOPED_TRACE(testing::Message() << "picture " << static_cast<int>(a.tag));
        EXPECT_EQ(a.region.texture, placed[0].region.texture);
        EXPECT_FLOAT_EQ(a.region.uvSize.x * size, static_cast<float>(a.w));
        EXPECT_FLOAT_EQ(a.region.uvSize.y * size, static_cast<float>(a.h));
        const glm::vec2 lo = a.region.uvMin * size, hi = lo + a.region.uvSize * size;
        EXPECT_GE(lo.x, 2.0f);
        EXPECT_GE(lo.y, 2.0f);
        EXPECT_LE(hi.x, size - 2.0f);
        EXPECT_LE(hi.y, size - 2.0f);
        // No two pictures with their borders overlap.
        for (size_t j = 0; j < i; ++j) {
            const Placed& b = placed[j];
            const glm::vec2 blo = b.region.uvMin * size, bhi = blo + b.region.uvSize * size;
            const bool apart = hi.x + 2 <= blo.x - 2 || bhi.x + 2 <= lo.x - 2 ||
                               hi.y + 2 <= blo.y - 2 || bhi.y + 2 <= lo.y - 2;
            EXPECT_TRUE(apart) << "overlaps picture " << static_cast<int>(b.tag);
        }
        const std::vector<uint8_t>* page = device.TexelsOf(a.region.texture);
        ASSERT_TRUE(page);
        const int w = a.w, h = a.h;
        const struct {
            int px, py;  // a texel of the page, in the picture's texels (border outside)
            int ex, ey;  // the picture's texel it must hold
        } texels[] = {
            {0, 0, 0, 0},
            {w - 1, h - 1, w - 1, h - 1},
            {w / 2, h / 2, w / 2, h / 2},
            {-1, 0, 0, 0},
            {-2, -2, 0, 0},
            {w, h / 2, w - 1, h / 2},
            {w + 1, h + 1, w - 1, h - 1},
            {w / 2, -2, w / 2, 0},
            {-2, h + 1, 0, h - 1},
        };
        for (const auto& t : texels) {
            const glm::u8vec4 got = Under(*page, config, a.region, t.px, t.py);
            EXPECT_EQ(got, glm::u8vec4(t.ex, t.ey, a.tag, 255))
                << "at " << t.px << ", " << t.py << " of the picture";
        }
    }
}

TEST(SpriteAtlasTest, AFullPageOpensAnotherAndAnEmptyPageIsGiven) {
    HeadlessDevice device;
    const SpriteAtlasConfig config{.pageSize = 32, .maxSide = 16, .padding = 2};
    SpriteAtlas atlas(device, config);
    // 20 x 20 with borders: one a page.
    auto a = atlas.Place(Picture(16, 16, 1));
    auto b = atlas.Place(Picture(16, 16, 2));
    ASSERT_TRUE(a && b);
    EXPECT_NE(atlas.RegionOf(*a).texture, atlas.RegionOf(*b).texture);
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_EQ(device.LiveTextureCount(), 2u);
    atlas.Free(*a);
    EXPECT_EQ(atlas.PageCount(), 1u);
    EXPECT_EQ(device.LiveTextureCount(), 1u) << "the empty page's texture was kept";
    auto c = atlas.Place(Picture(12, 12, 3));  // 16 x 16: neither beside nor below
    ASSERT_TRUE(c);
    EXPECT_EQ(atlas.PageCount(), 2u) << "the second page is full: a new first one";
    atlas.Free(*b);
    atlas.Free(*c);
    EXPECT_EQ(device.LiveTextureCount(), 0u);
}

// A page starts small and doubles as pictures come: the pictures on it keep their texels and
// their place in texels, their texture coordinates follow the new side, and the texture it grew
// from lives on until the next frame begins (quads of this frame read it).
TEST(SpriteAtlasTest, APageGrowsKeepingItsPicturesAndTheFramesTexture) {
    HeadlessDevice device;
    device.SetKeepTexels(true);
    const SpriteAtlasConfig config{
        .pageSize = 64, .maxSide = 24, .padding = 2, .firstPageSize = 16};
    UiPainter painter(&device, config);
    painter.Begin();
    const size_t before = device.LiveTextureCount();
    std::vector<std::unique_ptr<Sprite>> sprites;
    auto add = [&](int w, int h, uint8_t tag) {
        sprites.push_back(std::make_unique<Sprite>());
        sprites.back()->SetImage(Picture(w, h, tag));
        return painter.RegionFor(*sprites.back());
    };
    const SpriteRegion first = add(8, 8, 1);  // 12 x 12 with its border: a page of 16
    ASSERT_TRUE(first);
    EXPECT_EQ(device.GetTextureDesc(first.texture).width, 16);
    const struct {
        int w, h;
        int side;  // of the page after it
    } cases[] = {{8, 8, 32}, {4, 4, 32}, {20, 20, 64}, {6, 6, 64}};
    uint8_t tag = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const TextureHandle drawnThisFrame = painter.RegionFor(*sprites[0]).texture;
        const SpriteRegion r = add(c.w, c.h, tag++);
        ASSERT_TRUE(r);
        EXPECT_EQ(device.GetTextureDesc(r.texture).width, c.side);
        const SpriteRegion now = painter.RegionFor(*sprites[0]);
        EXPECT_EQ(now.texture, r.texture) << "one page";
        EXPECT_FLOAT_EQ(now.uvMin.x * static_cast<float>(c.side), 2.0f) << "moved on the page";
        EXPECT_FLOAT_EQ(now.uvSize.x * static_cast<float>(c.side), 8.0f);
        const std::vector<uint8_t>* page = device.TexelsOf(now.texture);
        ASSERT_TRUE(page);
        // The first picture, flipped as the painter uploads it: its texel (x, y) is (x, 7 - y).
        SpriteAtlasConfig grown = config;
        grown.pageSize = c.side;
        EXPECT_EQ(Under(*page, grown, now, 3, 1), glm::u8vec4(3, 6, 1, 255));
        EXPECT_EQ(Under(*page, grown, now, -2, 0), glm::u8vec4(0, 7, 1, 255));
        if (drawnThisFrame != now.texture) {
            EXPECT_NE(device.GetTextureDesc(drawnThisFrame).width, 0)
                << "the texture this frame's quads read is gone";
            painter.Begin();
            EXPECT_EQ(device.GetTextureDesc(drawnThisFrame).width, 0) << "left behind";
        }
        EXPECT_EQ(device.LiveTextureCount(), before + 1);
    }
    EXPECT_EQ(painter.Sprites()->PageCount(), 1u);
}

// What the painter does with a sprite it draws, by size: on a page, shared, or its own texture.
TEST(SpriteAtlasTest, ThePainterPutsSmallSpritesOnOnePageAndLargeOnesApart) {
    HeadlessDevice device;
    UiPainter painter(&device, {.pageSize = 256, .maxSide = 64, .padding = 2});
    painter.Begin();
    const size_t before = device.LiveTextureCount();
    const struct {
        const char* name;
        int w, h;
        bool onPage;
    } cases[] = {{"coin", 64, 64, true},   {"gem", 32, 32, true},  {"bar", 64, 16, true},
                 {"logo", 128, 64, false}, {"lock", 16, 16, true}, {"portrait", 65, 65, false}};
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<SpriteRegion> regions;
    for (const auto& c : cases) {
        sprites.push_back(std::make_unique<Sprite>());
        sprites.back()->name = c.name;
        sprites.back()->SetImage(Picture(c.w, c.h, 9));
        regions.push_back(painter.RegionFor(*sprites.back()));
        ASSERT_TRUE(regions.back()) << c.name;
        EXPECT_EQ(painter.RegionFor(*sprites.back()).texture, regions.back().texture)
            << c.name << " keeps its place";
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const TextureDesc desc = device.GetTextureDesc(regions[i].texture);
        if (cases[i].onPage) {
            EXPECT_EQ(regions[i].texture, regions[0].texture);
            EXPECT_EQ(desc.width, 256);
        } else {
            EXPECT_EQ(desc.width, cases[i].w) << "a texture of its own";
            EXPECT_EQ(regions[i].uvMin, glm::vec2(0.0f));
            EXPECT_EQ(regions[i].uvSize, glm::vec2(1.0f));
        }
    }
    EXPECT_EQ(device.LiveTextureCount(), before + 3);
    EXPECT_EQ(painter.Sprites()->PictureCount(), 4u);
    sprites.clear();
    painter.Begin();
    EXPECT_EQ(device.LiveTextureCount(), before) << "pages or textures left behind";
    EXPECT_EQ(painter.SpriteTextureCount(), 0u);
}

// A sprite made where a freed one lay, the same size (a restart's screens): it may get the freed
// one's place on the page, but drawn with its own pixels.
TEST(SpriteAtlasTest, ASpriteAtAFreedOnesAddressAndPlaceShowsItsOwnPixels) {
    HeadlessDevice device;
    device.SetKeepTexels(true);
    const SpriteAtlasConfig config{.pageSize = 64, .maxSide = 32, .padding = 2};
    UiPainter painter(&device, config);
    painter.Begin();
    auto keep = std::make_unique<Sprite>();  // keeps the page alive
    keep->SetImage(Picture(8, 8, 50));
    ASSERT_TRUE(painter.RegionFor(*keep));

    alignas(Sprite) unsigned char storage[sizeof(Sprite)];
    Sprite* first = new (storage) Sprite;
    first->SetImage(Picture(12, 10, 100));
    const SpriteRegion a = painter.RegionFor(*first);
    first->~Sprite();
    painter.Begin();
    Sprite* second = new (storage) Sprite;
    second->SetImage(Picture(12, 10, 200));
    const SpriteRegion b = painter.RegionFor(*second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b.uvMin, a.uvMin) << "the freed place is taken again";
    const std::vector<uint8_t>* page = device.TexelsOf(b.texture);
    ASSERT_TRUE(page);
    // The page holds the picture bottom row first: its texel (x, y) is the image's (x, 9 - y).
    EXPECT_EQ(Under(*page, config, b, 5, 5), glm::u8vec4(5, 4, 200, 255)) << "the old pixels";
    EXPECT_EQ(Under(*page, config, b, -1, -1), glm::u8vec4(0, 9, 200, 255));
    EXPECT_EQ(painter.Sprites()->PictureCount(), 2u);
    second->~Sprite();
}

}  // namespace
}  // namespace engine
