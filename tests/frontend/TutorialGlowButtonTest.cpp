// The tutorial glow: opacity ping-pong up to 0.8 and back with a period of 1.6, size (2 - alpha)
// times the start, hidden at once when switched off, restarted from transparency when on again.
#include "engine/ui/Image.h"
#include "game/frontend/TutorialGlowButton.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

TEST(TutorialGlowPulse, AlphaPingPongsBetweenZeroAndPointEight) {
    struct Case {
        float t;
        float alpha;
    };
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
    EXPECT_FLOAT_EQ(glow->originalColor.a, 1.0f);
    glow->ActivateDeActivate(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "starts transparent";
    EXPECT_FLOAT_EQ(Scale(), 2.0f * 1.5f) << "largest when invisible";
    float brightest = 0.0f, smallest = 10.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        brightest = std::max(brightest, image->color.a);
        smallest = std::min(smallest, Scale());
        EXPECT_NEAR(Scale(), (2.0f - image->color.a) * 1.5f, 1e-4f);
        EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    }
    EXPECT_NEAR(brightest, 0.8f, 0.02f);
    EXPECT_NEAR(smallest, 1.2f * 1.5f, 0.03f);
}

TEST_F(TutorialGlowButtonTest, OffWhileHalfBrightHidesAtOnceAndOnRestartsFromTransparent) {
    glow->ActivateDeActivate(true);
    Frames(24);  // 0.4 s: half way up
    ASSERT_NEAR(image->color.a, 0.4f, 0.03f);
    const float scale = Scale();
    glow->ActivateDeActivate(false);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), scale) << "the size stays where it was";
    Frames(10);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    glow->ActivateDeActivate(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Frames(1);
    EXPECT_NEAR(image->color.a, 1.0f / 60.0f, 1e-4f);
}

}  // namespace
}  // namespace game
