// The sprite batch on the headless device, frame after frame: quads go into one run while their
// run can hold their texture (one picture and one glyph page at a time; a plain colour needs
// neither), each run is one overlay draw of just its quads, in the order added, and the frames
// share one mesh that is updated in place however the runs change from frame to frame.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/HeadlessDevice.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {

struct Quads {
    int texture;  // 0: none (a plain colour), else one of the test's textures
    QuadKind kind;
    int count;
};

struct Frame {
    std::vector<Quads> quads;
    std::vector<uint64_t> trianglesPerDraw;  // in drawing order
};

TEST(SpriteBatchTest, RunsDrawTheirOwnQuadsFrameAfterFrameFromOneMesh) {
    HeadlessDevice device;
    std::string error;
    const std::unique_ptr<SpriteBatch> made = SpriteBatch::Create(device, &error);
    ASSERT_TRUE(made) << error;
    SpriteBatch& batch = *made;
    const TextureHandle textures[4] = {{},
                                       device.CreateTexture({2, 2}, nullptr),
                                       device.CreateTexture({4, 4}, nullptr),
                                       device.CreateTexture({8, 8}, nullptr)};

    const Frame frames[] = {
        // A picture, glyphs of a page, the same picture: one run holding both.
        {{{1, QuadKind::Image, 3}, {2, QuadKind::Glyph, 2}, {1, QuadKind::Image, 1}}, {12}},
        {{{0, QuadKind::Image, 1}}, {2}},  // fewer runs and quads than the frame before
        // A plain colour joins any run; glyphs of another page start a new one.
        {{{2, QuadKind::Image, 5},
          {2, QuadKind::Glyph, 1},
          {0, QuadKind::Image, 2},
          {1, QuadKind::Glyph, 40}},
         {16, 80}},
        {{}, {}},                                                   // nothing to draw
        {{{1, QuadKind::Image, 2}, {1, QuadKind::Image, 2}}, {8}},  // one texture, one run
        // Another picture breaks the run, even with glyphs between that the new run takes.
        {{{1, QuadKind::Image, 1},
          {3, QuadKind::Glyph, 2},
          {2, QuadKind::Image, 1},
          {3, QuadKind::Glyph, 1},
          {1, QuadKind::Image, 1}},
         {6, 4, 2}},
        // Plain panels first, then a picture and glyphs: the run takes them as they come.
        {{{0, QuadKind::Image, 3}, {3, QuadKind::Glyph, 1}, {2, QuadKind::Image, 1}}, {10}},
    };
    MeshHandle mesh;
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        device.BeginFrame();
        batch.Begin();
        size_t quads = 0;
        for (const Quads& q : frames[f].quads) {
            for (int i = 0; i < q.count; ++i, ++quads) {
                const glm::vec2 at(static_cast<float>(quads) * 10.0f, 0.0f);
                batch.AddQuad(textures[q.texture], q.kind, at, at + glm::vec2(8.0f), {0, 0}, {1, 1},
                              Color(1.0f));
            }
        }
        EXPECT_EQ(batch.QuadCount(), quads);
        EXPECT_EQ(batch.RunCount(), frames[f].trianglesPerDraw.size());
        batch.Submit();
        RenderView view;
        view.size = {540, 960};
        device.Render(view);
        device.EndFrame();

        const std::vector<DrawRecord>& draws = device.LastDrawList();
        ASSERT_EQ(draws.size(), frames[f].trianglesPerDraw.size());
        for (size_t d = 0; d < draws.size(); ++d) {
            EXPECT_EQ(draws[d].triangles, frames[f].trianglesPerDraw[d]) << "draw " << d;
            EXPECT_EQ(draws[d].pass, RenderPass::Overlay);
            EXPECT_EQ(draws[d].subMesh, d);
            if (!mesh) mesh = draws[d].mesh;
            EXPECT_EQ(draws[d].mesh, mesh) << "a new mesh instead of the batch's own";
        }
        if (!draws.empty()) {
            EXPECT_EQ(device.MeshVertexCount(mesh), quads * 4);
        }
        for (size_t d = 0; d + 1 < draws.size(); ++d) {
            EXPECT_LT(device.MeshSubMesh(mesh, static_cast<uint32_t>(d)).indexStart,
                      device.MeshSubMesh(mesh, static_cast<uint32_t>(d + 1)).indexStart)
                << "runs out of order";
        }
    }
    EXPECT_TRUE(mesh);
}

}  // namespace
}  // namespace engine
