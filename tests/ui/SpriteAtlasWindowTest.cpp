// Pictures drawn from shared atlas pages look as they did from textures of their own, on the real
// renderer: simple, magnified and shrunk, nine-sliced, filled radially and across, each picture
// placed on its page between neighbours of loud colours that would bleed into its edges if its
// border of edge texels were missing. The two frames are compared pixel for pixel, and the
// atlas's frame is one draw where the own textures' frame is one per change of picture.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// A picture with a frame of `edge` around a diagonal gradient and a dark cross, so sampling near
// its edges and across its slices shows.
std::shared_ptr<Sprite> Framed(const char* name, int w, int h, glm::u8vec4 edge, float border) {
    Bitmap b{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // All channels stay within a byte for the sizes used: at the last texel of the 64 x 48
            // panel red is 40 + 196 = 236, green 30 + 141 = 171 and blue 220 - 146 = 74. Green
            // would wrap in a picture of more than 76 rows.
            glm::u8vec4 c{static_cast<uint8_t>(40 + 200 * x / w), static_cast<uint8_t>(30 + y * 3),
                          static_cast<uint8_t>(220 - 150 * y / h), 255};
            // Later lines win: the frame is written over the ends of the cross, so the outermost
            // three texels on each side have the edge colour.
            if (x == w / 2 || y == h / 3) c = {20, 20, 20, 255};
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) c = edge;
            // Changes only alpha, and comes last so that it also reaches the frame on the far
            // sides; the first four columns and rows stay opaque.
            if ((x + y) % 11 == 0 && x > 3 && y > 3) c.a = 128;  // some see-through texels
            b.Set(x, y, c);
        }
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->SetImage(std::move(b));
    s->border = glm::vec4(border);
    return s;
}

// A single flat opaque colour, so that any of it sampled into a neighbouring picture stands out.
std::shared_ptr<Sprite> Loud(int w, int h, glm::u8vec4 c) {
    Bitmap b{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b.Set(x, y, c);
    }
    auto s = std::make_shared<Sprite>();
    s->SetImage(std::move(b));
    return s;
}

TEST(SpriteAtlasWindowTest, PicturesOnAPageLookAsFromTexturesOfTheirOwn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
    std::string error;
    WindowDesc desc;
    desc.vsync = false;
    desc.title = "Bulwark sprite atlas test";
    auto window = SdlWindow::Create(desc, &error);
    ASSERT_TRUE(window) << error;
    auto device = GlesDevice::Create(&SdlWindow::GetProcAddress, &error);
    ASSERT_TRUE(device) << error;
    RenderView view;
    view.size = window->DrawableSize();
    // The drawable size in pixels can differ from the window's logical size on dense screens, so
    // the device is given the drawable one.
    device->SetBackBufferSize(view.size.x, view.size.y);
    view.clearColorValue = {0, 0, 0, 1};
    view.clearDepth = false;

    const std::vector<std::shared_ptr<Sprite>> neighbours = {Loud(30, 70, {255, 0, 255, 255}),
                                                             Loud(70, 30, {0, 255, 0, 255}),
                                                             Loud(12, 12, {255, 255, 0, 255})};
    const auto panel = Framed("panel", 64, 48, {250, 240, 40, 255}, 14.0f);
    const auto icon = Framed("icon", 40, 40, {20, 250, 250, 255}, 0.0f);
    Scene scene;
    struct Drawn {
        const char* what;
        std::shared_ptr<Sprite> sprite;
        ImageType type;
        FillMethod fill;
        float amount;
        UiRect rect;
    };
    // Icon and panel alternate through the list, which is what makes eight draws when each has its
    // own texture; reordering entries changes that count. The rectangles keep clear of each other,
    // so each can be compared alone, and they must lie inside the window because their pixels are
    // read back by position.
    const Drawn drawn[] = {
        {"magnified", icon, ImageType::Simple, FillMethod::Radial360, 1.0f, {{10, 10}, {190, 190}}},
        {"nine-sliced",
         panel,
         ImageType::Sliced,
         FillMethod::Radial360,
         1.0f,
         {{200, 10}, {530, 150}}},
        {"shrunk", icon, ImageType::Simple, FillMethod::Radial360, 1.0f, {{10, 200}, {33, 223}}},
        {"sliced small",
         panel,
         ImageType::Sliced,
         FillMethod::Radial360,
         1.0f,
         {{50, 200}, {95, 235}}},
        {"radial fill",
         icon,
         ImageType::Filled,
         FillMethod::Radial360,
         0.63f,
         {{110, 200}, {330, 420}}},
        {"horizontal fill",
         panel,
         ImageType::Filled,
         FillMethod::Horizontal,
         0.4f,
         {{340, 200}, {530, 330}}},
        {"off the pixel grid",
         icon,
         ImageType::Simple,
         FillMethod::Radial360,
         1.0f,
         {{10.3f, 440.6f}, {101.7f, 520.2f}}},
        {"stretched panel",
         panel,
         ImageType::Simple,
         FillMethod::Radial360,
         1.0f,
         {{120, 440}, {530, 700}}},
    };
    // The scene owns these images; the pointers hold because nothing is destroyed before both
    // frames are drawn.
    std::vector<Image*> images;
    for (const Drawn& d : drawn) {
        Image* image = scene.CreateObject(d.what)->AddComponent<Image>();
        image->SetSprite(d.sprite);
        image->type = d.type;
        image->fillMethod = d.fill;
        image->fillAmount = d.amount;
        images.push_back(image);
    }

    // Draws the same images with the given painter and returns the pixels with the number of draw
    // calls, so the two runs differ only in the painter's atlas settings.
    auto frame = [&](UiPainter& painter, const char* file) {
        // The loud neighbours go on the page first, so the pictures lie among them.
        for (const auto& n : neighbours)
            EXPECT_TRUE(painter.RegionFor(*n));
        device->BeginFrame();
        painter.Begin();
        for (size_t i = 0; i < std::size(drawn); ++i)
            images[i]->Draw(painter, drawn[i].rect, 1.0f, 1.5f);
        painter.Submit();
        device->Render(view);
        device->EndFrame();
        Bitmap img;
        // Read before SwapBuffers, since the contents of the back buffer are undefined after a
        // swap.
        EXPECT_TRUE(device->ReadPixels({}, img, &error)) << error;
        window->SwapBuffers();
        EXPECT_TRUE(img.SavePng(file, &error)) << error;
        return std::make_pair(img, device->Stats().drawCalls);
    };
    Bitmap own, packed;
    uint32_t ownDraws = 0, packedDraws = 0;
    {
        // No picture fits a maxSide of 0, so each gets a texture of its own. The block ends this
        // painter's life before the next one is made, while the device is still there.
        UiPainter painter(device.get(), {.pageSize = 2048, .maxSide = 0, .padding = 2});
        std::tie(own, ownDraws) = frame(painter, "sprites_own_textures.png");
    }
    {
        // With borders of 2 the five pictures are 34, 74, 16, 68 and 44 texels wide, 236 in all,
        // so they fit a page of 256 even side by side.
        UiPainter painter(device.get(), {.pageSize = 256, .maxSide = 256, .padding = 2});
        std::tie(packed, packedDraws) = frame(painter, "sprites_atlas.png");
        ASSERT_TRUE(painter.Sprites());
        EXPECT_EQ(painter.Sprites()->PageCount(), 1u);
        // The panel and the icon count once each, although each is drawn four times.
        EXPECT_EQ(painter.Sprites()->PictureCount(), neighbours.size() + 2);
    }
    EXPECT_EQ(packedDraws, 1u);
    EXPECT_EQ(ownDraws, 8u) << "one draw per change of picture";
    ASSERT_EQ(own.width, packed.width);
    ASSERT_EQ(own.height, packed.height);
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.what);
        int worst = 0, differing = 0, lit = 0;
        // The area reaches a pixel past the rectangle on each side, so colour spilling outside it
        // is compared too. For the fractional rectangle the columns run from 9 to 102.
        for (int y = static_cast<int>(d.rect.min.y) - 1; y <= static_cast<int>(d.rect.max.y) + 1;
             ++y) {
            for (int x = static_cast<int>(d.rect.min.x) - 1;
                 x <= static_cast<int>(d.rect.max.x) + 1; ++x) {
                const glm::u8vec4 a = own.At(x, y), b = packed.At(x, y);
                int diff = 0;
                // Only red, green and blue are compared; the alpha left in the back buffer is not.
                for (int c = 0; c < 3; ++c)
                    diff = std::max(diff, std::abs(static_cast<int>(a[c]) - b[c]));
                worst = std::max(worst, diff);
                differing += diff > 0 ? 1 : 0;
                // The clear colour is black, so any other pixel was drawn. Without this count two
                // empty frames would match and pass.
                lit += a.r + a.g + a.b > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 50) << "nothing was drawn there";
        // Two steps of 255 leave room for rounding, since the same texel is reached through
        // different texture coordinates on a page.
        EXPECT_LE(worst, 2) << differing << " pixels differ";
    }
}

}  // namespace
}  // namespace engine
