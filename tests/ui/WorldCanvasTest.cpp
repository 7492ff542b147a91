// World-space canvases without a window: where a canvas hangs over its world point, when it is
// skipped (behind the camera, inside the near plane, off screen), how its size follows the
// parent's scale, the order canvases draw in, and that hundreds of bars with labels become a
// couple of draw calls with the farther bar drawn first.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr glm::vec2 kScreen{540.0f, 960.0f};  // canvas scale 0.5 of the 1080 x 1920 reference

class WorldCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Get().screenSize = kScreen;
        scene.AddSystem(&ui);
        ui.Painter().SetRecording(true);
        GameObject* eye = scene.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->GetTransform().SetPosition({0, 0, -10});
        eye->GetTransform().LookAt({0, 0, 0});
        camera = eye->AddComponent<Camera>();  // 60 degrees, near plane 0.3
    }
    void TearDown() override {
        scene.Clear();
        scene.RemoveSystem(&ui);
    }
    // A world canvas of 200 x 40 canvas units (100 x 20 pixels) at `at`, with one full-size image.
    Image* Bar(glm::vec3 at, GameObject* parent = nullptr, glm::vec4 color = glm::vec4(1.0f)) {
        GameObject* o = scene.CreateObject("Bar", parent);
        o->GetTransform().SetPosition(at);
        o->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        o->AddComponent<RectTransform>()->sizeDelta = {200.0f, 40.0f};
        GameObject* back = scene.CreateObject("Back", o);
        back->AddComponent<RectTransform>()->SetStretch();
        Image* image = back->AddComponent<Image>();
        image->color = color;
        return image;
    }
    void Frame() {
        Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
    }

    Scene scene;
    UiSystem ui{nullptr};
    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, ACanvasHangsOverItsPointOrIsSkipped) {
    // The camera sees 5.77 units up and 3.25 to each side at 10 units away. A bar is 100 pixels
    // wide: it stays while any of it is on screen.
    struct Case {
        const char* name;
        glm::vec3 at;
        bool shown;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, true},
        {"up and to the right", {2, 3, 5}, true},
        {"far away", {0, 0, 400}, true},
        {"behind the camera", {0, 0, -15}, false},
        {"inside the near plane", {0, 0, -9.9f}, false},
        {"far off to the side", {40, 0, 0}, false},
        {"above the top edge", {0, 6.2f, 0}, false},
        {"centre 30 pixels off the left edge, half the bar on", {-3.61f, 0, 0}, true},
        {"centre 70 pixels off the left edge, all of it off", {-4.09f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = Bar(c.at);
        Frame();
        const auto& entries = ui.Collect();
        const bool drawn = std::any_of(entries.begin(), entries.end(),
                                       [&](const auto& e) { return e.graphic == image; });
        EXPECT_EQ(drawn, c.shown);
        EXPECT_EQ(ui.LastWorldCanvasCount(), c.shown ? 1u : 0u);
        EXPECT_EQ(ui.LastWorldCanvasCulled(), c.shown ? 0u : 1u);
        UiRect r;
        EXPECT_EQ(UiSystem::ScreenRectOf(image->GetObject(), r), c.shown);
        if (c.shown) {
            const glm::vec3 p = camera->WorldToScreenPoint(c.at);  // from the bottom left
            EXPECT_NEAR(r.Center().x, p.x, 0.01f);
            EXPECT_NEAR(r.Center().y, kScreen.y - p.y, 0.01f);
            EXPECT_NEAR(r.Size().x, 100.0f, 0.01f);  // no shrinking with distance
            EXPECT_NEAR(r.Size().y, 20.0f, 0.01f);
        }
        scene.Destroy(&image->GetObject().Parent()->GetTransform().Owner());
        Frame();
    }
}

TEST_F(WorldCanvasTest, TheCanvasScalesWithItsParentAndItsOwnScale) {
    struct Case {
        float parentScale, ownScale, width;
    } cases[] = {{1.0f, 1.0f, 100.0f},
                 {0.8f, 1.0f, 80.0f},
                 {2.0f, 1.0f, 200.0f},
                 {1.0f, 1.5f, 150.0f},
                 {0.5f, 2.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentScale << " x " << c.ownScale);
        GameObject* holder = scene.CreateObject("Text holder");
        holder->GetTransform().SetLocalScale(glm::vec3(c.parentScale));
        Image* image = Bar({1, 1, 0}, holder);
        image->GetObject().Parent()->GetTransform().SetLocalScale(glm::vec3(c.ownScale));
        Frame();
        UiRect r;
        ASSERT_TRUE(UiSystem::ScreenRectOf(image->GetObject(), r));
        EXPECT_NEAR(r.Size().x, c.width, 0.01f);
        EXPECT_NEAR(r.Size().y, c.width / 5.0f, 0.01f);
        // The anchor stays on the world point whatever the scale (the pivot is the centre).
        const glm::vec3 p =
            camera->WorldToScreenPoint(image->GetObject().Parent()->GetTransform().Position());
        EXPECT_NEAR(r.Center().x, p.x, 0.01f);
        scene.Destroy(holder);
        Frame();
    }
}

TEST_F(WorldCanvasTest, WorldCanvasesDrawFarthestFirstAndUnderEveryOverlay) {
    struct Placed {
        float z;
        int sortingOrder;
    };
    struct Case {
        const char* name;
        std::vector<Placed> bars;  // in order of enabling
        std::vector<int> order;    // indices of the bars, first drawn first
    } cases[] = {
        {"by distance", {{0, 0}, {20, 0}, {10, 0}}, {1, 2, 0}},
        {"same distance keeps the order of enabling", {{5, 0}, {5, 0}, {30, 0}}, {2, 0, 1}},
        {"sorting order before distance", {{0, -1}, {20, 0}, {10, 0}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An overlay with a low sorting order, enabled first: still drawn over the world.
        GameObject* overlay = scene.CreateObject("Overlay");
        overlay->AddComponent<Canvas>()->sortingOrder = -5;
        Image* overlayImage = overlay->AddComponent<Image>();
        std::vector<Image*> images;
        for (const auto& b : c.bars) {
            images.push_back(Bar({0, 0, b.z}));
            images.back()->GetObject().Parent()->GetComponent<Canvas>()->sortingOrder =
                b.sortingOrder;
        }
        Frame();
        const auto& entries = ui.Collect();
        ASSERT_EQ(entries.size(), c.bars.size() + 1);
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(entries[i].graphic, images[static_cast<size_t>(c.order[i])]) << i;
            EXPECT_TRUE(entries[i].world);
        }
        EXPECT_EQ(entries.back().graphic, overlayImage);
        EXPECT_FALSE(entries.back().world);
        scene.Destroy(overlay);
        for (Image* image : images)
            scene.Destroy(image->GetObject().Parent());
        Frame();
    }
}

TEST(WorldCanvasBatchTest, HundredsOfBarsWithLabelsDrawInOneCall) {
    Input::Get().screenSize = kScreen;
    HeadlessDevice device;
    UiSystem ui(&device);
    Scene scene;
    scene.AddSystem(&ui);
    ui.Painter().SetRecording(true);
    GameObject* eye = scene.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->GetTransform().SetPosition({0, 8, -12});
    eye->GetTransform().LookAt({0, 0, 20});
    eye->AddComponent<Camera>();
    // 300 bars over a field, made in a shuffled order: a background, a fill and a name each.
    constexpr int kBars = 300;
    std::vector<int> rows(kBars);
    for (int i = 0; i < kBars; ++i)
        rows[static_cast<size_t>(i)] = i;
    std::shuffle(rows.begin(), rows.end(), std::mt19937(7u));
    for (int row : rows) {
        GameObject* bar = scene.CreateObject("Bar");
        bar->GetTransform().SetPosition(
            {static_cast<float>(row % 10) - 4.5f, 2.0f, static_cast<float>(row)});
        bar->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
        bar->AddComponent<RectTransform>()->sizeDelta = {200.0f, 60.0f};
        GameObject* back = scene.CreateObject("Back", bar);
        back->AddComponent<RectTransform>()->SetStretch();
        // The row in the red channel, so the order of the quads tells which bar they belong to.
        back->AddComponent<Image>()->color = {static_cast<float>(row) / kBars, 0, 0, 1};
        GameObject* fill = scene.CreateObject("Fill", back);
        fill->AddComponent<RectTransform>()->SetStretch({4, 4}, {4, 4});
        fill->AddComponent<Image>()->color = {static_cast<float>(row) / kBars, 1, 0, 1};
        GameObject* name = scene.CreateObject("Name", bar);
        name->AddComponent<RectTransform>()->SetStretch();
        Text* text = name->AddComponent<Text>();
        text->text = "Walker";
        text->fontName = "DejaVuSans";
        text->fontSize = 28;
    }
    for (int i = 0; i < 2; ++i) {
        Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
    }
    device.BeginFrame();
    ui.Draw();
    // Rows far beyond the fog of war are still in front of the camera; some to the sides are not
    // on screen and are skipped.
    const size_t shown = ui.LastWorldCanvasCount();
    EXPECT_GT(shown, 100u);
    EXPECT_EQ(shown + ui.LastWorldCanvasCulled(), static_cast<size_t>(kBars));
    EXPECT_EQ(device.PendingDraws(), 1u)
        << "plain pictures and glyphs of one atlas page: one call for them all";

    // Pictures first, each bar's background under its own fill, the farther bar first; then the
    // glyphs.
    const auto& quads = ui.Painter().RecordedQuads();
    size_t images = 0;
    float lastRow = 2.0f;
    bool glyphSeen = false;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (quads[i].glyph) {
            glyphSeen = true;
            continue;
        }
        EXPECT_FALSE(glyphSeen) << "a picture after the glyphs at quad " << i;
        const bool isFill = quads[i].color.g > 0.5f;
        EXPECT_EQ(isFill, images % 2 == 1) << i;
        if (!isFill) {
            EXPECT_LT(quads[i].color.r, lastRow) << "a nearer bar drawn before a farther one";
            lastRow = quads[i].color.r;
        } else {
            EXPECT_FLOAT_EQ(quads[i].color.r, lastRow) << "a fill away from its background";
        }
        ++images;
    }
    EXPECT_EQ(images, 2 * shown);
    EXPECT_EQ(quads.size() - images, 6 * shown);  // "Walker"
    scene.Clear();
    scene.RemoveSystem(&ui);
}

// Labels over figures that stand together: name tags first (order 0), then floating texts
// (order 1), nearest first within an order; each is lifted over the ones already placed (here
// by its own height, as they are all of one size), at most twice; one that still has no room stays
// and fades (or is hidden, where its canvas asks). Labels that do not keep apart overlap as they
// are. Where a label is found (the driver's touches, the layout check) is where it is shown,
// lifted.
TEST_F(WorldCanvasTest, LabelsThatKeepApartStackOverEachOtherOrFade) {
    struct Label {
        float z;  // all at the same screen point, nearest first
        bool keepApart;
        int order;
        float lifted;  // pixels above its own point
        float alpha;
        bool hiddenWithoutRoom = false;
    };
    const Label labels[] = {
        {0.0f, true, 1, 40.0f, 1.0f},  // the nearest, but a floating text: after the tags
        {0.5f, true, 0, 0.0f, 1.0f},
        {1.0f, true, 0, 20.0f, 1.0f},
        {1.5f, true, 1, 0.0f, Canvas::keepApartFade},
        {2.0f, false, 0, 0.0f, 1.0f},
        {2.5f, true, 1, 0.0f, 0.0f, true},
    };
    std::vector<Image*> images;
    for (const Label& l : labels) {
        // Farther points are scaled out from the eye, so they land on the same screen point.
        const float k = (10.0f + l.z) / 10.0f;
        images.push_back(Bar(glm::vec3(1.0f * k, 0.5f * k, -10.0f + 10.0f * k)));
        Canvas* canvas = images.back()->GetObject().Parent()->GetComponent<Canvas>();
        canvas->keepApart = l.keepApart;
        canvas->keepApartOrder = l.order;
        if (l.hiddenWithoutRoom) canvas->fadeWithoutRoom = 0.0f;
    }
    Frame();
    const auto& entries = ui.Collect();
    const glm::vec3 p = camera->WorldToScreenPoint({1.0f, 0.5f, 0.0f});
    for (size_t i = 0; i < std::size(labels); ++i) {
        SCOPED_TRACE(i);
        auto e = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& entry) { return entry.graphic == images[i]; });
        ASSERT_NE(e, entries.end());
        EXPECT_NEAR(e->rect.Center().x, p.x, 0.05f);
        EXPECT_NEAR(e->rect.Center().y, kScreen.y - p.y - labels[i].lifted, 0.05f);
        EXPECT_FLOAT_EQ(e->alpha, labels[i].alpha);
        UiRect r;
        ASSERT_TRUE(UiSystem::ScreenRectOf(images[i]->GetObject(), r));
        EXPECT_NEAR(r.Center().y, e->rect.Center().y, 0.05f) << "found where it is not shown";
    }
    // The nearer tag goes aside: the other tag takes its place and the texts come down a step.
    images[1]->GetObject().Parent()->GetTransform().SetPosition({-2.0f, -1.0f, 0.5f});
    Frame();
    const float nowLifted[] = {20.0f, 0.0f, 0.0f, 40.0f};
    for (size_t i : {0u, 2u, 3u}) {
        SCOPED_TRACE(i);
        for (const auto& e : ui.Collect()) {
            if (e.graphic != images[i]) continue;
            EXPECT_NEAR(e.rect.Center().y, kScreen.y - p.y - nowLifted[i], 0.05f);
            EXPECT_FLOAT_EQ(e.alpha, 1.0f);
        }
    }
}

}  // namespace
}  // namespace engine
