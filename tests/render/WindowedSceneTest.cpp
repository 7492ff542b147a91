// The real window and GLES renderer under a virtual display with Mesa's software renderer: a lit
// scene with an instanced crowd (indirect draw), a baked-animation crowd, a skinned figure, fog
// and overlay text, checked on the screenshot for colours in the regions where things should be.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/SdlWindow.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/VertexAnimation.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// Background of the scene view. The sky checks compare the top left corner with it within 2 per
// channel, so its bytes must come out near 26, 31 and 38.
const Color kClear{0.1f, 0.12f, 0.15f, 1.0f};

// What the suite's tests share: window, device, meshes, materials, buffers and the sprite batch,
// built once because opening a window and compiling shaders is slow. Members are destroyed in
// reverse order of declaration, so the batch goes before the device it was made from, and the
// device before the window; keep that order when adding members.
struct Scene {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlesDevice> device;
    BuiltinPrograms programs;
    MeshHandle cube, ground, sphere;
    Material lit, litGround, litSphere, crowd, skinned;
    BufferHandle redInstances, redArgs, blueInstances, blueArgs;
    BakedClip baked;
    FontLibrary fonts;
    GlyphAtlas atlas{512};
    // pages[p] is the device's copy of atlas page p. The two indices must stay equal, because a
    // glyph quad names its texture only by page number.
    std::vector<TextureHandle> pages;
    std::unique_ptr<SpriteBatch> batch;
    RenderView view;
};

// Stays null until the suite's setup has reached its last line, and owns the Scene from then on.
// Null is how the tests learn that there is nothing to draw with.
Scene* scene = nullptr;

// Fixture for tests that share one device and window. Device state such as fog therefore outlives
// a test: DrawScene sets the fog and time it needs on every call, and tests that create their own
// textures or buffers destroy them at the end.
class WindowedSceneTest : public ::testing::Test {
protected:
    // Builds into a local owner and publishes it only at the end. A failed ASSERT or the skip
    // returns from here at once, which frees the half-built Scene and leaves the shared pointer
    // null.
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
        auto s = std::make_unique<Scene>();
        std::string error;
        WindowDesc desc;
        desc.vsync = false;
        s->window = SdlWindow::Create(desc, &error);
        ASSERT_TRUE(s->window) << error;
        s->device = GlesDevice::Create(&SdlWindow::GetProcAddress, &error);
        ASSERT_TRUE(s->device) << error;
        // Must come before the materials and the bake below, which take their programs from this
        // set.
        ASSERT_TRUE(ShaderLibrary::CreateBuiltins(*s->device, s->programs, &error)) << error;
        GlesDevice& d = *s->device;
        s->cube = d.CreateMesh(MakeCube(1.0f), &error);
        s->ground = d.CreateMesh(MakePlane(40.0f, 40.0f, {0.25f, 0.6f, 0.25f, 1.0f}), &error);
        s->sphere = d.CreateMesh(MakeSphere(1.5f, 32, 16), &error);
        ASSERT_TRUE(s->cube && s->ground && s->sphere) << error;

        s->lit = Material(s->programs.lit, "RedFigures");
        s->lit.SetColor("_Color", {0.9f, 0.1f, 0.1f, 1.0f});
        s->litGround = Material(s->programs.lit, "Ground");
        s->litSphere = Material(s->programs.lit, "Sphere");
        s->skinned = Material(s->programs.skinned, "Skinned");
        s->skinned.SetColor("_Color", {0.95f, 0.85f, 0.1f, 1.0f});

        // Red crowd: 10 x 10 cubes left of centre, one indirect draw.
        std::vector<glm::mat4> red;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // Centres run from x -6.0 to -0.6 and z -2.0 to 3.4. Cubes of side 0.45 at a
                // spacing of 0.6 leave gaps of 0.15, and their tops are at 0.5 + 0.225 = 0.725.
                red.push_back(
                    glm::translate(glm::mat4(1.0f), {-6.0f + i * 0.6f, 0.5f, -2.0f + j * 0.6f}) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(0.45f)));
            }
        }
        // 64 is the size of one glm::mat4, sixteen floats; this crowd has nothing but a matrix per
        // instance.
        s->redInstances = d.CreateBuffer(BufferKind::Vertex, red.size() * 64, red.data());
        IndirectArgs args;
        // An indirect draw takes its counts from the buffer, not from the DrawItem, so the cube's
        // real index count has to be written here. The same args serve the blue crowd later with
        // only instanceCount changed, as both draw the same cube.
        args.indexCount = d.MeshSubMesh(s->cube, 0).indexCount;
        args.instanceCount = static_cast<uint32_t>(red.size());
        s->redArgs = d.CreateBuffer(BufferKind::IndirectArgs, sizeof(args), &args);

        // Blue crowd from a baked clip: the bake stores the cube's own vertices, so the figures
        // look like cubes only if the texture path works (the mesh itself is flattened).
        RenderMesh cube = MakeCube(1.0f);
        const uint32_t frames = BakeFrameCount(0.4f);
        std::vector<VertInfo> records;
        // Records go frame by frame, with all vertices of one frame together, so vertex v of frame
        // f is at f * vertexCount + v. Every frame repeats the same cube, which keeps the expected
        // picture independent of the moment sampled.
        for (uint32_t f = 0; f < frames; ++f) {
            for (size_t v = 0; v < cube.positions.size(); ++v)
                records.push_back({cube.positions[v], cube.normals[v]});
        }
        s->baked =
            BakeVertexAnimation(d, s->programs.bake, records,
                                static_cast<uint32_t>(cube.positions.size()), frames, &error);
        ASSERT_TRUE(s->baked.position) << error;
        // The bake's output is written on the GPU; without a barrier the crowd's draws could
        // sample the textures before those writes are visible.
        d.MemoryBarrier(BarrierBits::All);
        s->crowd = Material(s->programs.crowd, "BlueCrowd");
        s->crowd.SetColor("_Color", {0.15f, 0.3f, 0.95f, 1.0f});
        s->crowd.SetTexture("_PoseTex", s->baked.pose);
        // The same 0.4 that gave the frame count above; change both together.
        s->crowd.SetFloat("_Length", 0.4f);
        // One instance of the blue crowd as the GPU reads it: the matrix, then a float, matching
        // the MatrixAndFloat layout chosen in DrawScene. The assert below guards against padding,
        // which would shift every instance after the first.
        struct Record {
            glm::mat4 mat;
            float offset;
        };
        static_assert(sizeof(Record) == 68);
        std::vector<Record> blue;
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                // Centres run from x 1.6 to 5.35 and z -1.0 to 2.75, clear of the red crowd. The
                // offsets go from 0 to 35/36, a different one for each figure.
                blue.push_back(
                    {glm::translate(glm::mat4(1.0f), {1.6f + i * 0.75f, 0.5f, -1.0f + j * 0.75f}) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(0.6f)),
                     static_cast<float>(i * 6 + j) / 36.0f});
            }
        }
        s->blueInstances =
            d.CreateBuffer(BufferKind::Vertex, blue.size() * sizeof(Record), blue.data());
        args.instanceCount = static_cast<uint32_t>(blue.size());
        s->blueArgs = d.CreateBuffer(BufferKind::IndirectArgs, sizeof(args), &args);

        s->batch = SpriteBatch::Create(d, &error);
        ASSERT_TRUE(s->batch) << error;
        // Size in drawable pixels, not window points. ScreenOf and the screenshot checks count in
        // the same pixels, so the view and the back buffer must agree on it.
        s->view.size = s->window->DrawableSize();
        d.SetBackBufferSize(s->view.size.x, s->view.size.y);
        s->view.clearColorValue = kClear;
        s->view.camera.fieldOfView = 50.0f;
        s->view.camera.LookAt({0, 9, 14}, {0, 0, 0});
        DirectionalLight light;
        light.direction = {-0.4f, -1.0f, -0.3f};
        d.SetLight(light);
        scene = s.release();
    }

    // Deleting null does nothing, so this also holds when the setup stopped early.
    static void TearDownTestSuite() {
        delete scene;
        scene = nullptr;
    }

    // Runs before each test and turns an incomplete setup into a skip; without it the test bodies
    // would dereference null.
    void SetUp() override {
        if (!scene) GTEST_SKIP() << "the window could not be made";
    }

    // Draws text into the overlay batch, uploading atlas pages that changed.
    static void AddText(const std::string& text, glm::vec2 at, glm::vec2 box, int size) {
        std::string error;
        std::shared_ptr<Font> font = scene->fonts.Get("NanumGothic", &error);
        ASSERT_TRUE(font) << error;
        TextSettings ts;
        ts.pixelSize = size;
        ts.box = box;
        ts.horizontal = HorizontalAlign::Center;
        // Layout comes before the upload loop because it works on the atlas itself: glyphs it
        // places there must be in the pixels sent below.
        TextLayoutResult r = LayoutText(*font, scene->atlas, text, ts);
        for (size_t p = 0; p < scene->atlas.PageCount(); ++p) {
            const AtlasPage& page = scene->atlas.Page(p);
            TextureDesc desc{page.size, page.size, TextureFormat::R8};
            // p rises by one from 0, so a page without a texture is always the next to append and
            // the indices stay equal. Pages that already have one are sent again whole.
            if (p >= scene->pages.size()) {
                scene->pages.push_back(scene->device->CreateTexture(desc, page.pixels.data()));
            } else {
                scene->device->UpdateTexture(scene->pages[p], 0, 0, page.size, page.size,
                                             page.pixels.data());
            }
        }
        // Layout positions are relative to the text box, so `at` moves them to the screen. The
        // batch must be between Begin and Submit when this runs.
        for (const GlyphQuad& q : r.quads) {
            scene->batch->AddQuad(scene->pages[static_cast<size_t>(q.page)], QuadKind::Glyph,
                                  at + q.p0, at + q.p1, q.uv0, q.uv1, {1, 1, 1, 1});
        }
    }

    // Draws one whole frame in two renders, the scene and then the text over it, and returns it as
    // an image. The device's statistics afterwards cover both renders, which the draw counts in
    // the lit scene test rely on.
    static Bitmap DrawScene(const Fog& fog) {
        Scene& s = *scene;
        GlesDevice& d = *s.device;
        d.SetFog(fog);
        // A fixed time instead of a clock, so that the animated crowd is sampled at the same point
        // on every run.
        d.SetTime(0.1f);
        d.BeginFrame();
        DrawItem ground;
        ground.mesh = s.ground;
        ground.material = &s.litGround;
        d.Submit(ground);
        DrawItem red;
        red.mesh = s.cube;
        red.material = &s.lit;
        red.instanceBuffer = s.redInstances;
        red.indirectArgs = s.redArgs;
        d.Submit(red);
        DrawItem blue;
        blue.mesh = s.cube;
        blue.material = &s.crowd;
        blue.instanceBuffer = s.blueInstances;
        // The records are 68 bytes, not 64: with the layout of bare matrices that the red crowd
        // uses, the second instance would already be read from the wrong place.
        blue.instanceLayout = InstanceLayout::MatrixAndFloat();
        blue.indirectArgs = s.blueArgs;
        d.Submit(blue);
        DrawItem sphere;
        sphere.mesh = s.sphere;
        sphere.material = &s.litSphere;
        sphere.model = glm::translate(glm::mat4(1.0f), {0.0f, 3.5f, -4.0f});
        d.Submit(sphere);
        // Skinned: joint 0 lifts the cube to (0, 1, 4); the mesh itself sits at the origin.
        DrawItem skinned;
        skinned.mesh = s.cube;
        skinned.material = &s.skinned;
        const glm::mat4 joints[2] = {glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 4.0f}),
                                     glm::mat4(1.0f)};
        d.Submit(skinned, joints);
        d.Render(s.view);

        // The batch submits only after the scene has been rendered, so its quads belong to the
        // second render. That one clears neither colour nor depth, or the scene would be wiped
        // from under the text.
        s.batch->Begin();
        AddText("BULWARK 방어선 Рубеж", {0, 850}, {static_cast<float>(s.view.size.x), 80}, 44);
        s.batch->Submit();
        RenderView overlay = s.view;
        overlay.clearColor = false;
        overlay.clearDepth = false;
        d.Render(overlay);
        d.EndFrame();
        Bitmap img;
        std::string error;
        // Read before the swap, since the back buffer's contents are undefined after it. EXPECT
        // does not stop the function, so callers check the returned image for emptiness.
        EXPECT_TRUE(d.ReadPixels({}, img, &error)) << error;
        s.window->SwapBuffers();
        return img;
    }

    // Pixel of a world point in the screenshot. The camera's y counts from the bottom and image
    // rows from the top: at a height of 960, y 0 becomes row 959. Nothing is clamped, so the point
    // has to be on screen.
    static glm::ivec2 ScreenOf(glm::vec3 world) {
        const glm::vec3 p = scene->view.camera.WorldToScreen(world, glm::vec2(scene->view.size));
        return {static_cast<int>(p.x),
                scene->view.size.y - 1 - static_cast<int>(p.y)};  // image rows top down
    }
};

// Compares red, green and blue one by one and ignores alpha. The colour is rounded to bytes first:
// 0.12 gives 30.6 + 0.5, cut to 31, so a tolerance of 2 accepts 29 to 33.
bool Near(glm::u8vec4 a, Color b, int tolerance) {
    return std::abs(a.r - static_cast<int>(b.r * 255.0f + 0.5f)) <= tolerance &&
           std::abs(a.g - static_cast<int>(b.g * 255.0f + 0.5f)) <= tolerance &&
           std::abs(a.b - static_cast<int>(b.b * 255.0f + 0.5f)) <= tolerance;
}

// Sum of the three channels, 0 to 765; the bytes are widened to int before adding, so it cannot
// wrap.
int Brightness(glm::u8vec4 c) {
    return c.r + c.g + c.b;
}

TEST_F(WindowedSceneTest, LitSceneWithCrowdsAndTextLandsWhereExpected) {
    Bitmap img = DrawScene(Fog{});
    ASSERT_FALSE(img.Empty());
    std::string error;
    ASSERT_TRUE(img.SavePng("windowed_scene.png", &error)) << error;

    std::set<uint32_t> colours;
    // Looks at every seventh pixel, four bytes each, and packs its colour without alpha into one
    // number. Lighting alone gives many shades, so a low count means that the scene did not draw.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4 * 7) {
        colours.insert(img.pixels[i] | img.pixels[i + 1] << 8 | img.pixels[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 100u) << "the frame is blank or flat";

    EXPECT_TRUE(Near(img.At(3, 3), kClear, 2)) << "sky corner should be the clear colour";

    // The middle of the red grid, a little above the tops at 0.725. The line of sight runs on
    // downwards and meets the top of a cube just behind the point.
    const glm::u8vec4 red =
        img.At(ScreenOf({-3.3f, 1.0f, 0.7f}).x, ScreenOf({-3.3f, 1.0f, 0.7f}).y);
    EXPECT_GT(red.r, red.g + 60) << "red crowd";
    EXPECT_GT(red.r, red.b + 60) << "red crowd";

    const glm::ivec2 bp = ScreenOf({3.5f, 1.0f, 1.0f});
    const glm::u8vec4 blue = img.At(bp.x, bp.y);
    EXPECT_GT(blue.b, blue.r + 60) << "baked crowd at " << bp.x << "," << bp.y;

    // The joint puts the unit cube's centre at (0, 1, 4), so y 1.5 is the middle of its top face.
    // Yellow shows as red and green both well above blue.
    const glm::ivec2 yp = ScreenOf({0.0f, 1.5f, 4.0f});
    const glm::u8vec4 yellow = img.At(yp.x, yp.y);
    EXPECT_GT(yellow.r, yellow.b + 80) << "skinned figure moved by its joint";
    EXPECT_GT(yellow.g, yellow.b + 80) << "skinned figure moved by its joint";
    // Where the cube would stand if the joint were ignored. Its yellow has a red of 0.95, while
    // the ground there has only 0.25.
    const glm::ivec2 origin = ScreenOf({0.0f, 0.5f, 0.0f});
    EXPECT_LT(img.At(origin.x, origin.y).r, 200) << "nothing yellow left at the mesh's own origin";

    const glm::u8vec4 ground = img.At(scene->view.size.x / 2, scene->view.size.y - 5);
    EXPECT_GT(ground.g, ground.r + 30) << "ground";

    // The light comes from above: the sphere's top is brighter than its underside.
    const glm::ivec2 top = ScreenOf({0.0f, 4.7f, -4.0f + 0.6f});
    const glm::ivec2 bottom = ScreenOf({0.0f, 2.3f, -4.0f + 0.6f});
    EXPECT_GT(Brightness(img.At(top.x, top.y)), Brightness(img.At(bottom.x, bottom.y)) + 60);

    // Text in the band at the bottom: bright glyph pixels inside, none just above it.
    int bright = 0, outside = 0;
    // The rows of the text box, which starts at 850 and is 80 high. The second loop stops ten rows
    // short of it, so white there means that the text landed too high.
    for (int y = 850; y < 930; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const glm::u8vec4 c = img.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
        }
    }
    for (int y = 790; y < 840; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (Near(img.At(x, y), {1, 1, 1, 1}, 40)) ++outside;
        }
    }
    EXPECT_GT(bright, 300) << "overlay text";
    EXPECT_EQ(outside, 0) << "nothing white above the text band";

    const FrameStats& st = scene->device->Stats();
    EXPECT_EQ(st.indirectDraws, 2u);
    const uint32_t runs = static_cast<uint32_t>(scene->batch->RunCount());
    EXPECT_EQ(runs, 1u) << "all glyphs share one atlas page";
    EXPECT_EQ(st.drawCalls, 5u + runs) << "five scene draws and one per glyph run";
    // Ground, red crowd, blue crowd, sphere and skinned cube in that order, then one instance for
    // each glyph run: 140 with a single run.
    EXPECT_EQ(st.instances, 1u + 100u + 36u + 1u + 1u + runs);
}

// Pictures, glyphs and plain panels in one draw: each kind gives the colour its own program gave
// (texture times colour; the page's channel as the colour's coverage; the colour itself), and a
// later quad covers an earlier one, as the painter drew them.
TEST_F(WindowedSceneTest, InterfaceKindsShareOneDrawInPaintersOrder) {
    GlesDevice& d = *scene->device;
    const uint8_t picturePixels[4] = {200, 100, 50, 255};
    const TextureHandle picture = d.CreateTexture({1, 1}, picturePixels);
    const uint8_t coverage[2] = {255, 128};  // a full and a half-covered texel
    const TextureHandle page = d.CreateTexture({2, 1, TextureFormat::R8}, coverage);
    ASSERT_TRUE(picture && page);
    const Color plain{0.2f, 0.4f, 0.6f, 1.0f};
    const Color ink{0.9f, 0.1f, 0.1f, 1.0f};
    // Both corners of a quad get the same coordinate, so it shows one texel in a flat colour. The
    // values are texel centres, 0.5 for the one-texel picture and 0.25 and 0.75 for the two-texel
    // page, which keeps filtering from mixing neighbours.
    const glm::vec2 uv(0.5f);
    SpriteBatch& b = *scene->batch;
    d.BeginFrame();
    b.Begin();
    b.AddQuad(picture, QuadKind::Image, {0, 0}, {100, 100}, uv, uv, Color(1.0f));
    b.AddQuad({}, QuadKind::Image, {50, 0}, {150, 100}, uv, uv, plain);  // over the picture
    b.AddQuad(page, QuadKind::Glyph, {200, 0}, {300, 100}, {0.25f, 0.5f}, {0.25f, 0.5f}, ink);
    b.AddQuad(page, QuadKind::Glyph, {300, 0}, {400, 100}, {0.75f, 0.5f}, {0.75f, 0.5f}, ink);
    // Covers x 380 to 420 and so overlaps the half-covered glyph, which ends at 400. The tint
    // halves only red: 200 becomes 100.
    b.AddQuad(picture, QuadKind::Image, {380, 0}, {420, 100}, uv, uv, {0.5f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(b.RunCount(), 1u);
    b.Submit();
    RenderView overlay = scene->view;
    // Over black, the half-covered glyph is simply the ink scaled by 128/255: red 0.9 gives about
    // 115.
    overlay.clearColorValue = {0, 0, 0, 1};
    d.Render(overlay);
    d.EndFrame();
    Bitmap img;
    std::string error;
    ASSERT_TRUE(d.ReadPixels({}, img, &error)) << error;
    scene->window->SwapBuffers();
    EXPECT_EQ(d.Stats().drawCalls, 1u);
    struct Case {
        const char* what;
        glm::ivec2 at;
        Color expected;
    };
    const Case cases[] = {
        {"the picture's texel", {25, 50}, {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1}},
        {"the plain panel over the picture", {75, 50}, plain},
        {"the plain panel alone", {125, 50}, plain},
        {"a fully covered glyph", {250, 50}, ink},
        {"a half covered glyph over black",
         {320, 50},
         {0.9f * 128 / 255, 0.1f * 128 / 255, 0.1f * 128 / 255, 1}},
        {"the tinted picture over the glyph",
         {390, 50},
         {100 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1}},
        {"nothing drawn", {500, 50}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const glm::u8vec4 p = img.At(c.at.x, c.at.y);
        EXPECT_TRUE(Near(p, c.expected, 1))
            << c.what << ": " << static_cast<int>(p.r) << "," << static_cast<int>(p.g) << ","
            << static_cast<int>(p.b);
    }
    // Destroyed only after the frame is rendered and read back, as the submitted quads refer to
    // both textures by handle.
    d.Destroy(picture);
    d.Destroy(page);
}

TEST_F(WindowedSceneTest, ExponentialFogTintsTheDistance) {
    Fog fog;
    fog.mode = FogMode::Exponential;
    // Strong in red and blue and weak in green, the reverse of the ground, so red and blue far
    // above green can only come from the fog.
    fog.color = {0.9f, 0.1f, 0.9f};
    fog.density = 0.04f;
    Bitmap img = DrawScene(fog);
    ASSERT_FALSE(img.Empty());
    std::string error;
    ASSERT_TRUE(img.SavePng("windowed_fog.png", &error)) << error;
    // The far edge of the ground takes the fog colour; the near ground keeps more of its green.
    const glm::ivec2 far = ScreenOf({-6.0f, 0.0f, -19.0f});  // beside the sphere
    const glm::u8vec4 f = img.At(far.x, far.y);
    EXPECT_GT(f.r, f.g + 80) << "far ground is fogged";
    EXPECT_GT(f.b, f.g + 80) << "far ground is fogged";
    const glm::u8vec4 n = img.At(scene->view.size.x / 2, scene->view.size.y - 5);
    EXPECT_GT(n.g, f.g + 40) << "near ground keeps more of its colour";
    // The sky is not geometry and is not fogged.
    EXPECT_TRUE(Near(img.At(3, 3), kClear, 2));
}

// Runs the bake program on hand-made records, four vertices by two frames, and reads the position
// output back. Normals and poses get textures to write to but are not checked.
TEST_F(WindowedSceneTest, ComputeBakeWritesHalfFloatTexels) {
    GlesDevice& d = *scene->device;
    // One column per vertex and one row per frame. This output is a render target rather than a
    // plain texture so that ReadPixels can fetch it.
    RenderTargetHandle target = d.CreateRenderTarget(4, 2, TextureFormat::RGBA16F, false);
    ASSERT_TRUE(target);
    std::vector<VertInfo> records;
    for (int f = 0; f < 2; ++f) {
        for (int v = 0; v < 4; ++v) {
            // Positions stay within 0 to 1 because the readback has only eight bits per channel; x
            // tells the vertex and y the frame, so swapped axes would show.
            records.push_back({{0.25f * v, 0.5f * f, 0.75f}, {0, 1, 0}});
        }
    }
    ShaderValues values;
    BufferHandle buffer =
        d.CreateBuffer(BufferKind::Storage, records.size() * sizeof(VertInfo), records.data());
    values.SetInt("VertCount", 4);
    values.SetBuffer("meshInfo", buffer);
    values.SetTexture("OutPosition", d.RenderTargetColor(target));
    TextureDesc normDesc{4,   2, TextureFormat::RGBA16F, TextureFilter::Nearest, TextureWrap::Clamp,
                         true};
    TextureHandle norm = d.CreateTexture(normDesc, nullptr);
    values.SetTexture("OutNormal", norm);
    normDesc.format = TextureFormat::RGBA16UI;
    TextureHandle pose = d.CreateTexture(normDesc, nullptr);
    values.SetTexture("OutPose", pose);
    ComputeDispatch dispatch;
    dispatch.program = scene->programs.bake;
    dispatch.values = &values;
    dispatch.groups = {1, 1, 1};
    d.Dispatch(dispatch);
    // Makes the compute shader's image writes visible to the readback that follows.
    d.MemoryBarrier(BarrierBits::All);
    Bitmap img;
    std::string error;
    ASSERT_TRUE(d.ReadPixels(target, img, &error)) << error;
    // Rows come back top first: row 0 is sample 1.
    for (int f = 0; f < 2; ++f) {
        for (int v = 0; v < 4; ++v) {
            // Frame 0 is therefore in image row 1. For vertex 3 the expected red is 0.75 * 255 =
            // 191.25, and the tolerance of 2 takes up the rounding.
            const glm::u8vec4 c = img.At(v, 1 - f);
            EXPECT_NEAR(c.r, 0.25f * v * 255.0f, 2.0f) << v << "," << f;
            EXPECT_NEAR(c.g, 0.5f * f * 255.0f, 2.0f) << v << "," << f;
            EXPECT_NEAR(c.b, 191.0f, 2.0f);
        }
    }
    d.Destroy(buffer);
    d.Destroy(norm);
    d.Destroy(pose);
    d.Destroy(target);
}

TEST_F(WindowedSceneTest, ShaderErrorsNameTheShaderAndCarryTheDriverMessage) {
    std::string error;
    // Only the vertex stage is broken, so the message has to blame that stage; the fragment source
    // is valid.
    ShaderSource bad{"CrowdTypo", "void main() { gl_Position = vec4(undefinedThing); }",
                     "out vec4 o; void main() { o = vec4(1); }", true};
    EXPECT_FALSE(scene->device->CreateProgram(bad, &error));
    EXPECT_NE(error.find("CrowdTypo"), std::string::npos) << error;
    EXPECT_NE(error.find("vertex"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << "driver message: " << error;

    // Emptied so that the checks below cannot pass on text left by the first failure.
    error.clear();
    EXPECT_FALSE(scene->device->CreateComputeProgram(
        "BakeTypo", "layout(local_size_x = 1) in; void main() { x = 1; }", &error));
    EXPECT_NE(error.find("BakeTypo"), std::string::npos) << error;
    EXPECT_NE(error.find("compute"), std::string::npos) << error;
}

TEST_F(WindowedSceneTest, CorruptTextureFileIsNamed) {
    const std::string path = "corrupt_texture_for_test.png";
    {
        // The inner scope closes the stream, so the bytes are on disk before the loader opens the
        // file.
        std::ofstream f(path, std::ios::binary);
        // A correct PNG signature followed by junk: a check of the signature alone would accept
        // the file, so the failure has to come from decoding it.
        f << "\x89PNG\r\n\x1a\nnot really";
    }
    std::string error;
    EXPECT_FALSE(scene->device->LoadTexture(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The checks above are EXPECT, not ASSERT, so the file is removed even when one of them fails.
    std::filesystem::remove(path);
}

TEST_F(WindowedSceneTest, InstanceBufferReadsBackFromTheGpu) {
    // Four records of 17 floats, the matrix and float of a crowd instance. Each value is its own
    // index, so a shifted or cut-off readback cannot compare equal.
    std::vector<float> data(17 * 4);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(i);
    BufferHandle b = scene->device->CreateBuffer(BufferKind::Vertex, data.size() * 4, data.data());
    std::vector<float> back(data.size());
    ASSERT_TRUE(scene->device->ReadBuffer(b, 0, back.size() * 4, back.data()));
    EXPECT_EQ(back, data);
    scene->device->Destroy(b);
}

}  // namespace
}  // namespace engine
