// The tutorial glow: opacity ping-pong up to 0.8 and back with a period of 1.6, size (2 - alpha)
// times the start, hidden at once when switched off, restarted from transparency when on again.
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/TutorialGlowButton.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

// Pins the pulse of the tutorial glow as a plain function of time, then on a live image, then
// fitted around a button. Opacity leads: the scale follows it as (2 - alpha) times the starting
// scale, and a fitted glow chooses its resting size so that the brightest moment covers the button
// and its margin. Frames last 1/60 s, so frame counts stand for times, such as 48 frames for the
// peak at 0.8 s. The last test checks the sliced copy of the picture and needs no scene.
TEST(TutorialGlowPulse, AlphaPingPongsBetweenZeroAndPointEight) {
    struct Case {
        float t;
        float alpha;
    };
    // Past the peak the value is 1.6 less the time: 1.2 gives 0.4. At 2.0 the second period is 0.4
    // old, which gives 0.4 again. A time below zero gives 0 and is not mirrored, which would make
    // -1.0 come out as 0.6.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.4f, 0.4f}, Case{0.8f, 0.8f}, Case{1.2f, 0.4f},
                   Case{1.6f, 0.0f}, Case{2.0f, 0.4f}, Case{3.2f, 0.0f}, Case{-1.0f, 0.0f}}) {
        EXPECT_NEAR(TutorialGlowButton::AlphaAt(c.t), c.alpha, 1e-4f) << c.t;
    }
}

class TutorialGlowButtonTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith();
        engine::GameObject* o = scene->CreateObject("Glow");
        // A starting scale other than 1, set before the glow is added, shows whether the pulse
        // multiplies it or overwrites it.
        o->GetTransform().SetLocalScale(glm::vec3(1.5f));
        image = o->AddComponent<engine::Image>();
        image->color = {1.0f, 0.8f, 0.3f, 1.0f};
        glow = o->AddComponent<TutorialGlowButton>();
    }
    float Scale() { return glow->GetTransform().LocalScale().x; }
    engine::Image* image = nullptr;
    TutorialGlowButton* glow = nullptr;
};

TEST_F(TutorialGlowButtonTest, HiddenWhenMadeAndPulsingInSizeAndOpacityWhenOn) {
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    // The image is already hidden, yet the glow has kept the colour it had before, with its full
    // opacity.
    EXPECT_FLOAT_EQ(glow->originalColor.a, 1.0f);
    glow->ActivateDeActivate(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "starts transparent";
    EXPECT_FLOAT_EQ(Scale(), 2.0f * 1.5f) << "largest when invisible";
    float brightest = 0.0f, smallest = 10.0f;
    // 120 frames are 2 s, longer than the period of 1.6 s, so the loop passes both the peak and
    // the return to transparent.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        brightest = std::max(brightest, image->color.a);
        smallest = std::min(smallest, Scale());
        // Checked in every frame, as size and opacity must come from the same moment. At the peak
        // the scale is (2 - 0.8) * 1.5 = 1.8.
        EXPECT_NEAR(Scale(), (2.0f - image->color.a) * 1.5f, 1e-4f);
        // The pulse may change the opacity only; the tint has to stay.
        EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    }
    EXPECT_NEAR(brightest, 0.8f, 0.02f);
    EXPECT_NEAR(smallest, 1.2f * 1.5f, 0.03f);
}

TEST_F(TutorialGlowButtonTest, OffWhileHalfBrightHidesAtOnceAndOnRestartsFromTransparent) {
    glow->ActivateDeActivate(true);
    Frames(24);  // 0.4 s: half way up
    ASSERT_NEAR(image->color.a, 0.4f, 0.03f);
    // About (2 - 0.4) * 1.5 = 2.4 at this point.
    const float scale = Scale();
    glow->ActivateDeActivate(false);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), scale) << "the size stays where it was";
    // Further frames show that the pulse has really stopped and does not bring the image back.
    Frames(10);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    glow->ActivateDeActivate(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Frames(1);
    // One frame after the restart the opacity is one frame's time, about 0.017. A pulse that went
    // on from where it was stopped would be near 0.42.
    EXPECT_NEAR(image->color.a, 1.0f / 60.0f, 1e-4f);
}

// A glow fitted to its button, on a canvas of 540 x 960 pixels (half the 1080 x 1920 layout).
class FittedGlowTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith();
        // The input object is shared by all tests in the program, so its screen size is remembered
        // here and put back in TearDown.
        screenBefore = engine::Input::Get().screenSize;
        engine::Input::Get().screenSize = {540.0f, 960.0f};
        canvas = scene->CreateObject("GlowCanvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->SetStretch();
    }
    void TearDown() override {
        engine::Input::Get().screenSize = screenBefore;
        FrontendFixture::TearDown();
    }
    // A button of `size` canvas units with a glow under it, made as a template makes it (the
    // glow's settings in place before it wakes).
    TutorialGlowButton* GlowOn(glm::vec2 size, glm::vec2 at, float margin) {
        engine::GameObject* button = scene->CreateObject("Button");
        button->SetParent(canvas, false);
        button->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, size, at);
        engine::GameObject* o = scene->CreateObject("Glow");
        o->SetActive(false);
        o->SetParent(button, false);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetFixed({0.5f, 0.5f}, {40.0f, 40.0f});  // the template's own size, replaced
        o->AddComponent<engine::Image>()->color = {1.0f, 0.85f, 0.3f, 0.8f};
        auto* glow = o->AddComponent<TutorialGlowButton>();
        glow->fitToButton = true;
        glow->margin = margin;
        o->SetActive(true);
        return glow;
    }
    // Gives the rectangle in screen pixels, with scaling and parents applied. It returns a value,
    // so a missing rectangle is recorded with EXPECT and an unfilled one is returned.
    static engine::UiRect RectOf(const engine::Component* c) {
        engine::UiRect r;
        EXPECT_TRUE(engine::UiSystem::ScreenRectOf(c->GetObject(), r));
        return r;
    }
    glm::vec2 screenBefore{0.0f};
    engine::GameObject* canvas = nullptr;
};

TEST_F(FittedGlowTest, TakesItsButtonsShapeWithTheMarginOnEverySideAndPulsesAboutItsCentre) {
    struct Case {
        const char* name;
        glm::vec2 size;  // the button, canvas units
        glm::vec2 at;
        float margin;
    };
    const Case cases[] = {
        {"square skill", {190.0f, 190.0f}, {-300.0f, -700.0f}, 28.0f},
        {"wide start wave", {560.0f, 150.0f}, {0.0f, 600.0f}, 28.0f},
        {"wide menu entry", {760.0f, 190.0f}, {0.0f, 0.0f}, 36.0f},
        {"small return", {130.0f, 110.0f}, {-420.0f, 800.0f}, 20.0f},
        {"tall", {120.0f, 300.0f}, {400.0f, -200.0f}, 28.0f},
    };
    const float pixels = 0.5f;  // screen pixels per canvas unit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialGlowButton* glow = GlowOn(c.size, c.at, c.margin);
        const engine::UiRect button =
            RectOf(glow->GetObject().Parent()->GetComponent<engine::RectTransform>());
        // For the wide start wave: 560 + 56 by 150 + 56 canvas units is 616 by 206, or 308 by 103
        // pixels.
        const glm::vec2 hug = (c.size + 2.0f * c.margin) * pixels;  // the button and margins
        const float aspect = hug.x / hug.y;
        // Resting (switched off, unscaled): that rectangle over the brightest scale, centred.
        engine::UiRect r = RectOf(glow);
        EXPECT_NEAR(r.Center().x, button.Center().x, 0.01f);
        EXPECT_NEAR(r.Center().y, button.Center().y, 0.01f);
        // The brightest scale is 2 - 0.8 = 1.2, so the resting size is divided by it: 308 becomes
        // about 256.7, which the pulse brings back to 308 at its peak.
        EXPECT_NEAR(r.Size().x, hug.x / 1.2f, 0.05f);
        EXPECT_NEAR(r.Size().y, hug.y / 1.2f, 0.05f);
        // Pulsing: (2 - alpha) times the resting rectangle about the button's centre, same shape.
        glow->ActivateDeActivate(true);
        // Four samples, after 13, 26, 39 and 52 frames. The last is at about 0.87 s, just past the
        // peak, so the way down is covered too.
        for (int frame = 0; frame < 40; frame += 13) {
            Frames(13);
            const float alpha = glow->GetComponent<engine::Image>()->color.a;
            EXPECT_FLOAT_EQ(glow->brightness, alpha);
            r = RectOf(glow);
            EXPECT_NEAR(r.Center().x, button.Center().x, 0.01f);
            EXPECT_NEAR(r.Center().y, button.Center().y, 0.01f);
            EXPECT_NEAR(r.Size().x, (2.0f - alpha) / 1.2f * hug.x, 0.05f);
            // One factor scales both sides, so a wide glow must stay as wide in proportion as its
            // button with margins.
            EXPECT_NEAR(r.Size().x / r.Size().y, aspect, 1e-3f);
        }
        // At the brightest (0.8 s in) it is the button with the margin on every side.
        glow->ActivateDeActivate(true);
        Frames(48);
        ASSERT_NEAR(glow->brightness, 0.8f, 1e-3f);
        r = RectOf(glow);
        // The margin is the same on all four sides whatever the button's shape: 28 units are 14
        // pixels on this screen.
        EXPECT_NEAR(r.min.x, button.min.x - c.margin * pixels, 0.05f);
        EXPECT_NEAR(r.max.x, button.max.x + c.margin * pixels, 0.05f);
        EXPECT_NEAR(r.min.y, button.min.y - c.margin * pixels, 0.05f);
        EXPECT_NEAR(r.max.y, button.max.y + c.margin * pixels, 0.05f);
        glow->ActivateDeActivate(false);
    }
}

TEST_F(FittedGlowTest, AGlowNotToldToFitKeepsItsOwnRectangle) {
    engine::GameObject* button = scene->CreateObject("Button");
    button->SetParent(canvas, false);
    button->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {560.0f, 150.0f});
    engine::GameObject* o = scene->CreateObject("Glow");
    o->SetParent(button, false);
    // Differs from the button in size and shape, so a glow that was fitted after all could not
    // pass. On the half-size screen 40 by 60 units are 20 by 30 pixels.
    o->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {40.0f, 60.0f});
    o->AddComponent<engine::Image>();
    TutorialGlowButton* glow = o->AddComponent<TutorialGlowButton>();
    EXPECT_FALSE(glow->fitToButton);
    engine::UiRect r = RectOf(glow);
    EXPECT_NEAR(r.Size().x, 20.0f, 0.01f);
    EXPECT_NEAR(r.Size().y, 30.0f, 0.01f);
}

TEST(GlowPicture, IsSlicedAsACopyWithItsBorderKeptInsideHalfThePicture) {
    engine::Sprite picture;
    picture.name = "GlowFrame";
    // Four bytes for each pixel, 128 by 96. The shorter side sets the limit for the border: 96 / 2
    // = 48.
    picture.SetImage(engine::Bitmap{128, 96, std::vector<uint8_t>(128 * 96 * 4, 255)});
    struct Case {
        float border;
        float kept;
    };
    // 60 is cut to 48, a negative border becomes 0, and values between, fractions included, are
    // kept.
    for (Case c : {Case{48.0f, 48.0f}, Case{10.5f, 10.5f}, Case{60.0f, 48.0f}, Case{-4.0f, 0.0f}}) {
        SCOPED_TRACE(c.border);
        auto sliced = TutorialGlowButton::Sliced(&picture, c.border);
        ASSERT_TRUE(sliced);
        EXPECT_EQ(sliced->border, glm::vec4(c.kept));
        EXPECT_EQ(sliced->Width(), 128);
        // Comparing addresses proves that the pixels are shared and not copied, although the
        // sprite itself is a new object.
        EXPECT_EQ(&sliced->Image(), &picture.Image()) << "the copy shares the picture's pixels";
        EXPECT_NE(sliced.get(), &picture);
    }
    // The border is set on the copy alone, so other users of the same picture are not affected.
    EXPECT_EQ(picture.border, glm::vec4(0.0f)) << "the shared picture is left as it is";
    EXPECT_FALSE(TutorialGlowButton::Sliced(nullptr, 48.0f));
    // A sprite that was given no image yields no copy, just as a null one does.
    const engine::Sprite undecoded;
    EXPECT_FALSE(TutorialGlowButton::Sliced(&undecoded, 48.0f));
}

}  // namespace
}  // namespace game
