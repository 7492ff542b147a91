// The video widget: it opens its file when shown, keeps time with the film's sound track, shows
// the frame of its clock, ends (or starts over) once, letterboxes the picture, and a missing
// file is an error that plays nothing.
#include <gtest/gtest.h>

#include "engine/core/Audio.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/UiPainter.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

// Gives each test the shipped content and a current scene, and steps time by hand. Make builds a
// film object, Seconds runs the scene's frames, and the sound and ends fields let a test look at
// the latest film's audio source and count its end events.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_unique<ContentFS>(BULWARK_SHIPPED_CONTENT);
        Services::Get().content = content.get();
        scene = std::make_unique<Scene>();
        Scene::SetCurrent(scene.get());
    }
    void TearDown() override {
        // The scene is cleared while it is still current and the content service is still set, so
        // components go away with both in reach. The services are reset last, which drops their
        // raw pointer before the fixture frees the content.
        scene->Clear();
        Scene::SetCurrent(nullptr);
        scene.reset();
        Services::Get() = Services{};
    }
    VideoPlayer* Make(const std::string& url, bool looping = false) {
        GameObject* o = scene->CreateObject("Film");
        // The object stays inactive while it is put together, so the address, the looping flag and
        // the end subscription are all in place when SetActive(true) makes the player open its
        // file.
        o->SetActive(false);
        sound = o->AddComponent<AudioSource>();
        auto* player = o->AddComponent<VideoPlayer>();
        player->url = url;
        player->isLooping = looping;
        player->loopPointReached.Subscribe(this, [this] { ++ends; });
        o->SetActive(true);
        return player;
    }
    // Runs whole frames of 1/60 second, rounded to the nearest count: 0.5 becomes 30 frames. A
    // zero or slightly negative time runs none.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            scene->Frame(1.0f / 60.0f);
    }
    std::unique_ptr<ContentFS> content;
    std::unique_ptr<Scene> scene;
    AudioSource* sound = nullptr;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysTheFrameOfItsClockWithTheSoundTrack) {
    VideoPlayer* player = Make("video/Intro_English.ogv");
    ASSERT_TRUE(player->IsPrepared());
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 0);
    ASSERT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->clip->kind, "audio");
    for (double at : {1.0, 5.0, 12.5}) {
        // Only the time still missing is run, so rounding from one stop does not add up at the
        // next: about 1, 4 and 7.5 seconds.
        Seconds(at - player->Time());
        SCOPED_TRACE(at);
        EXPECT_NEAR(player->Time(), at, 0.05);
        // At 5 seconds the frame should be near 120 and at 12.5 seconds near 300, with a frame and
        // a half of tolerance for the clock's steps.
        EXPECT_NEAR(static_cast<double>(player->Frame()), at * 24.0, 1.5);
        EXPECT_NEAR(sound->Time(), player->Time(), 0.1);
    }
    // Paused games do not stop the film: its clock is unscaled.
    scene->GetTime().timeScale = 0.0f;
    const int64_t before = player->Frame();
    Seconds(1.0);
    // A second at 24 frames per second should add about 24 frames; asking for more than 20 leaves
    // room for rounding.
    EXPECT_GT(player->Frame(), before + 20);
}

TEST_F(VideoPlayerTest, EndsOnceOnItsLastFrameOrStartsOverWhenLooping) {
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        // Both passes share one fixture, so the count of the first must not carry over into the
        // second.
        ends = 0;
        VideoPlayer* player = Make("video/Intro_Korean.ogv", looping);
        ASSERT_TRUE(player->IsPrepared());
        const double length = player->Length();
        // Two seconds past the end, a looping film is in its second round at about frame 48, under
        // the limit of 72 below, while the other one has stopped on its last frame.
        Seconds(length + 2.0);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(player->LoopsCompleted(), 1);
        if (looping) {
            EXPECT_TRUE(player->IsPlaying());
            EXPECT_LT(player->Frame(), 24 * 3);
        } else {
            EXPECT_FALSE(player->IsPlaying());
            EXPECT_EQ(player->Frame(), player->FrameCount() - 1);
            // More time after the end must not raise the event again.
            Seconds(2.0);
            EXPECT_EQ(ends, 1);
        }
        scene->Destroy(&player->GetObject());
        scene->Frame(1.0f / 60.0f);
    }
}

TEST_F(VideoPlayerTest, APictureKeepsItsAspectInsideItsRectangle) {
    VideoPlayer* player = Make("video/Intro_English.ogv");
    UiPainter painter(nullptr);
    painter.SetRecording(true);
    struct Case {
        UiRect rect;
        glm::vec2 size;  // of the drawn picture
    };
    // The scale is the smaller of the two side ratios. For the 1080 x 960 rectangle these are 2
    // and 1, so the picture stays 540 wide with 270 free on each side; for 540 x 1920 there are
    // 480 free above and below.
    const Case cases[] = {
        {{{0, 0}, {540, 960}}, {540, 960}},   // its own shape: fills it
        {{{0, 0}, {1080, 960}}, {540, 960}},  // wide: bars left and right
        {{{0, 0}, {540, 1920}}, {540, 960}},  // tall: bars above and below
    };
    for (const Case& c : cases) {
        // Each case begins the painter anew, as the check for exactly one quad depends on the
        // previous picture being gone.
        painter.Begin();
        player->Draw(painter, c.rect, 1.0f, 1.0f);
        ASSERT_EQ(painter.RecordedQuads().size(), 1u);
        const auto& q = painter.RecordedQuads()[0];
        // Corners 0 and 2 are opposite each other, so their difference is the drawn size and their
        // mean is the centre.
        EXPECT_NEAR(q.pos[2].x - q.pos[0].x, c.size.x, 0.5f);
        EXPECT_NEAR(q.pos[2].y - q.pos[0].y, c.size.y, 0.5f);
        EXPECT_NEAR((q.pos[0].x + q.pos[2].x) * 0.5f, c.rect.Center().x, 0.5f);
    }
    player->preserveAspect = false;
    painter.Begin();
    player->Draw(painter, {{0, 0}, {1080, 960}}, 1.0f, 1.0f);
    // Without the aspect rule the right edge reaches 1080; with it, the edge would be at 810.
    EXPECT_NEAR(painter.RecordedQuads()[0].pos[2].x, 1080.0f, 0.5f);
}

TEST_F(VideoPlayerTest, AMissingFileIsAnErrorNamingItAndPlaysNothing) {
    // Taken before the player is made, so that only messages logged from here on can satisfy the
    // check.
    const uint64_t since = Log::NextIndex();
    VideoPlayer* player = Make("video/NoSuchFilm.ogv");
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Log::Contains("video/NoSuchFilm.ogv", LogLevel::Error, since));
    Seconds(0.5);
    EXPECT_EQ(player->Frame(), -1);
    std::string error;
    // Preparing again by hand must fail too, this time giving the reason through the out parameter
    // as well as the log.
    EXPECT_FALSE(player->Prepare(&error));
    EXPECT_NE(error.find("NoSuchFilm"), std::string::npos);
    UiPainter painter(nullptr);
    painter.Begin();
    player->Draw(painter, {{0, 0}, {540, 960}}, 1.0f, 1.0f);
    EXPECT_EQ(painter.QuadCount(), 0u);
}

}  // namespace
}  // namespace engine
