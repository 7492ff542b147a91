// The title screen's three buttons, the story introduction (music off, the video of the
// player's language) and the how-to-play page, each with its way back.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#ifdef BULWARK_HAS_VIDEO
#include "engine/video/VideoPlayer.h"
#endif
#include "game/core/GameSceneManager.h"
#include "game/frontend/IntroCanvas.h"
#include "game/frontend/LoginCanvas.h"
#include "game/frontend/MusicSwitch.h"
#include "game/frontend/TutorialCanvas.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using S = SceneState;
using LM = LanguageManager::LanguageMode;

// Goes from the title screen to the main menu, the introduction and the how-to-play page and back,
// checking the scene state, which canvas exists and whether the music is on. SetUp boots a
// registered player who is past the first tutorial step, so neither the registration popup nor the
// welcome gets in the way. The music player is found once while it is active and kept for the
// whole test, because the pages switch it off. Each trip starts from a title canvas looked up
// anew, since leaving the title removes the old one.
class TitleScreensTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        BootWith({{"Registered", "1"}, {"TutorialIndex", "10"}});
        Frames(2);
        gsm = GameSceneManager::Instance();
        ASSERT_TRUE(Find<LoginCanvas>());
        // The one music player, found while the title's music plays.
        std::vector<engine::GameObject*> found;
        scene->FindObjectsWithTag(kMusicPlayerTag, found);
        // Exactly one is required; with two, a test could watch one while the other went on
        // playing.
        ASSERT_EQ(found.size(), 1u);
        music.Reset(found[0]);
    }
    engine::GameObject* MusicPlayer() { return music.Get(); }
    GameSceneManager* gsm = nullptr;
    engine::Ref<engine::GameObject> music;
};

TEST_F(TitleScreensTest, TitleButtonsLeadToTheirStatesAndBack) {
    struct Case {
        // A pointer to member and not to a button, because each round finds a new canvas and picks
        // the button from that one.
        engine::Button* LoginCanvas::*button;
        S target;
        // Null where no log line is expected to be checked.
        const char* logged;
    };
    const Case cases[] = {
        {&LoginCanvas::startButton, S::MainMenu, nullptr},
        {&LoginCanvas::introButton, S::Intro, "Intro"},
        {&LoginCanvas::tutorialButton, S::Tutorial, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.target));
        LoginCanvas* login = Find<LoginCanvas>();
        ASSERT_TRUE(login);
        // Taken before the press, so a line logged in an earlier round cannot satisfy the check.
        const uint64_t since = engine::Log::NextIndex();
        Press(login->*c.button);
        Frames(3);
        EXPECT_EQ(gsm->currentSceneState, c.target);
        EXPECT_FALSE(Find<LoginCanvas>());
        if (c.logged) {
            EXPECT_TRUE(engine::Log::Contains(c.logged, engine::LogLevel::Debug, since));
        }
        Go(S::Login);
        EXPECT_EQ(gsm->currentSceneState, S::Login);
    }
}

TEST_F(TitleScreensTest, TheIntroductionPlaysTheVideoOfTheLanguageWithTheMusicOff) {
    struct Case {
        LM mode;
        bool korean;
    };
    // There are two films for three languages: Russian gets the English one.
    for (Case c : {Case{LM::English, false}, Case{LM::Korean, true}, Case{LM::Russian, false}}) {
        SCOPED_TRACE(NameOf(c.mode));
        SetLanguage(c.mode);
        ASSERT_TRUE(MusicPlayer());
        // Without music playing at the start, finding it off during the introduction would prove
        // nothing.
        ASSERT_TRUE(MusicPlayer()->ActiveSelf()) << "the title's music plays";
        Press(Find<LoginCanvas>()->introButton);
        Frames(3);
        IntroCanvas* intro = Find<IntroCanvas>();
        ASSERT_TRUE(intro);
        EXPECT_FALSE(MusicPlayer()->ActiveSelf());
        ASSERT_TRUE(intro->video_english && intro->video_korean);
        // Both objects are checked, so exactly one film is active in each language.
        EXPECT_EQ(intro->video_korean->ActiveSelf(), c.korean);
        EXPECT_EQ(intro->video_english->ActiveSelf(), !c.korean);
        Press(intro->backButton);
        Frames(3);
        EXPECT_EQ(gsm->currentSceneState, S::Login);
        EXPECT_TRUE(MusicPlayer()->ActiveSelf()) << "the title's music call brings it back";
    }
}

#ifdef BULWARK_HAS_VIDEO
TEST_F(TitleScreensTest, TheFilmReturnsToTheTitleAtItsEnd) {
    Press(Find<LoginCanvas>()->introButton);
    Frames(3);
    IntroCanvas* intro = Find<IntroCanvas>();
    ASSERT_TRUE(intro);
    auto* film = intro->video_english->GetComponent<engine::VideoPlayer>();
    // The film is prepared before its length is read, as the waits below are worked out from that
    // length.
    ASSERT_TRUE(film && film->Prepare());
    const double length = film->Length();
    // The first wait lasts the length less one second and so needs more than one. For a film of 30
    // s, nothing may change for 29 s, and the title must be back within the 3 s after that.
    ASSERT_GT(length, 1.0);
    // Not before its end...
    ASSERT_FALSE(FramesUntil([&] { return gsm->currentSceneState != S::Intro; },
                             static_cast<float>(length) - 1.0f));
    // ...and at it, back on the title with its music.
    ASSERT_TRUE(FramesUntil([&] { return gsm->currentSceneState == S::Login; }, 3.0f));
    Frames(3);
    EXPECT_TRUE(Find<LoginCanvas>());
    EXPECT_FALSE(Find<IntroCanvas>());
    EXPECT_TRUE(MusicPlayer()->ActiveSelf());
}
#endif

TEST_F(TitleScreensTest, TheHowToPlayPageIsQuietAndReturnsToTheTitle) {
    Press(Find<LoginCanvas>()->tutorialButton);
    Frames(3);
    TutorialCanvas* page = Find<TutorialCanvas>();
    ASSERT_TRUE(page);
    // The page turns the title's music off, as the introduction does.
    EXPECT_FALSE(MusicPlayer()->ActiveSelf());
    Press(page->backButton);
    Frames(3);
    EXPECT_EQ(gsm->currentSceneState, S::Login);
    EXPECT_TRUE(Find<LoginCanvas>());
}

}  // namespace
}  // namespace game
