// The communication screen from its shipped template: the chat button signs in and opens the chat
// window, the rank button signs in, uploads and then opens the ranking window on the population
// list, a refused sign-in opens nothing, and share hands the subject and the store link to the
// share sheet with a notice on screen for a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPooler.h"
#include "game/frontend/ChatCanvas.h"
#include "game/frontend/CommunicationCanvas.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/RankCanvas.h"
#include "game/frontend/ScoreElement.h"
#include "game/frontend/ShareSheetDesktop.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

using Screen = game::CommunicationCanvas;

// Sets up a service, a manager and the screen, with a name stored on the device but no account
// behind it. Tests that need the account register it themselves.
class Communication : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        // Sets the server address, so it has to come before the manager is made.
        UseTestService();
        manager = MakeManager([&](game::FirebaseManager& m) {
            // The row template and the store link are filled in before activation, as MakeManager
            // calls this while the object is still inactive.
            m.scoreElement_prefab = Template("templates/screens/ScoreElement.json");
            m.storeLink = "https://store.test/bulwark";
        });
        SetSaved("DisplayName", "Kim");
        SetSaved("UserName", "Kim");
        // This is the number the population ranking shows later, so its row must read 12.
        SetSaved("MaxPopulation", "12");
        std::string error;
        engine::GameObject* made = engine::InstantiateTemplate(
            *scene, *Template("templates/screens/Canvas_Communication.json"), nullptr, *catalogue,
            &error);
        ASSERT_TRUE(made) << error;
        screen = made->GetComponent<Screen>();
        ASSERT_TRUE(screen);
        // One frame lets the new screen start up before a test presses its buttons.
        Frames(1);
    }

    template <class T>
    T* Find() const {
        // Gives null when the scene has no such component, which the tests use to show that a
        // window is not open.
        return scene->FindObjectOfType<T>();
    }

    game::FirebaseManager* manager = nullptr;
    Screen* screen = nullptr;
};

TEST_F(Communication, TheChatButtonSignsInWithTheStoredNameAndOpensTheChat) {
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    // Registering leaves a session behind. Ending it means that a later signed-in state can only
    // come from the button.
    manager->SignOut();
    screen->chatWindowButton->Press();
    // The type is set during the press, before the service has answered. It records which window
    // the pending sign-in is for.
    EXPECT_EQ(screen->loginType, Screen::LoginType::Chat);
    EXPECT_TRUE(Logged("Kim", engine::LogLevel::Warning)) << "the stored name is logged";
    ASSERT_TRUE(RunUntil([&] { return Find<game::ChatCanvas>() != nullptr; }));
    EXPECT_TRUE(manager->auth->SignedIn());
    EXPECT_EQ(screen->windowsOpened, 1);
    EXPECT_FALSE(Find<game::RankCanvas>());
}

TEST_F(Communication, TheRankButtonUploadsFirstThenOpensThePopulationRanking) {
    ASSERT_TRUE(RegisterPlayer(*manager, "Kim"));
    screen->rankButton->Press();
    EXPECT_EQ(screen->loginType, Screen::LoginType::Rank);
    ASSERT_TRUE(RunUntil([&] { return Find<game::RankCanvas>() != nullptr; }));
    // Checked as soon as the window exists, before further frames could finish an upload that was
    // still running.
    EXPECT_TRUE(manager->AllDataUpdated()) << "the window opens after the uploads";
    game::RankCanvas* rank = Find<game::RankCanvas>();
    Frames(1);
    EXPECT_TRUE(rank->populationSelectionFrame->ActiveSelf());
    for (engine::GameObject* frame : {rank->goldCoinSelectionFrame, rank->foodSelectionFrame,
                                      rank->gemSelectionFrame, rank->waveLevelSelectionFrame})
        EXPECT_FALSE(frame->ActiveSelf());
    // The rows come from a service query, so the list can still be empty when the window opens.
    ASSERT_TRUE(RunUntil([&] { return !rank->elementRoot->Children().empty(); }));
    auto* row = rank->elementRoot->Children()[0]->GetComponent<game::ScoreElement>();
    EXPECT_EQ(row->displayNameText->text, "Kim");
    // The saved MaxPopulation of 12 has gone through the upload and come back in the ranking.
    EXPECT_EQ(row->valueText->text, "12");
    EXPECT_EQ(rank->myScoreElement->rankText->text, "1");

    // Another category: its frame alone is lit and its list is shown.
    rank->gemButton->Press();
    EXPECT_TRUE(rank->gemSelectionFrame->ActiveSelf());
    EXPECT_FALSE(rank->populationSelectionFrame->ActiveSelf());
    EXPECT_EQ(rank->currentCategory, "gem");

    rank->closeButton->Press();
    // The press marks the object as destroyed at once, so no frame is needed before the check.
    EXPECT_TRUE(rank->GetObject().IsDestroyed());
    EXPECT_FALSE(manager->auth->SignedIn()) << "the window signs out when it closes";
}

TEST_F(Communication, ARefusedSignInOpensNoWindow) {
    // Nobody registered on this installation.
    screen->chatWindowButton->Press();
    // With no account registered there is no credential file, so the attempt ends in a warning.
    ASSERT_TRUE(RunUntil([&] { return Logged("Failed to register task with"); }));
    // Ten more frames would show a window that opened in spite of the refusal.
    Frames(10);
    EXPECT_FALSE(Find<game::ChatCanvas>());
    EXPECT_EQ(screen->windowsOpened, 0);
}

// A name kept on the device that names no account of this installation (a registration that
// stored one text and registered another) is said on screen, not left to a silent refusal.
TEST_F(Communication, ASignInRefusedForTheStoredNameIsToldOnScreenUntilTheNextTry) {
    ASSERT_TRUE(RegisterPlayer(*manager, "Kira"));
    manager->SignOut();
    ASSERT_TRUE(screen->signInNotice && screen->signInNoticeText);
    EXPECT_FALSE(screen->signInNotice->ActiveSelf());
    // The order matters: the refused name comes first, so the second try starts with the notice on
    // screen and has something to clear.
    struct Case {
        const char* stored;
        const char* failure;  // empty: the sign-in succeeds
    };
    for (Case c : {Case{"Kir", "invalid_credentials"}, Case{"Kira", ""}}) {
        SCOPED_TRACE(c.stored);
        SetSaved("UserName", c.stored);
        screen->chatWindowButton->Press();
        // Read straight after the press, before any frame, so the notice must be hidden by the
        // press itself and not by the later answer.
        EXPECT_FALSE(screen->signInNotice->ActiveSelf()) << "a new try clears the old notice";
        if (*c.failure) {
            ASSERT_TRUE(RunUntil([&] { return screen->signInNotice->ActiveSelf(); }));
            // The screen's message is chosen from this code. A successful sign-in leaves it empty,
            // as the second case checks.
            EXPECT_EQ(manager->loginFailure, c.failure);
            EXPECT_EQ(screen->signInNoticeText->text,
                      "This device's name does not match its online account. Chat and rankings "
                      "cannot sign in.");
            EXPECT_TRUE(Logged("the stored name \"Kir\" names no account"));
            EXPECT_FALSE(Find<game::ChatCanvas>());
        } else {
            ASSERT_TRUE(RunUntil([&] { return Find<game::ChatCanvas>() != nullptr; }));
            EXPECT_FALSE(screen->signInNotice->ActiveSelf());
            EXPECT_TRUE(manager->loginFailure.empty());
        }
    }
    // Maps a failure code to the key of a text. The two codes here get keys of their own, apart
    // from the mismatch message shown above.
    EXPECT_EQ(Screen::SignInFailureKey("no_credential"), "SignInNoAccount");
    EXPECT_EQ(Screen::SignInFailureKey("network"), "SignInFailed");
}

TEST_F(Communication, ShareHandsTheSubjectAndStoreLinkToTheShareSheet) {
    game::DesktopShareSheet sheet;
    // The screen looks up the share sheet through Services when the button is pressed, so it can
    // be swapped after the screen exists.
    engine::Services::Get().share = &sheet;
    screen->shareButton->Press();
    EXPECT_EQ(sheet.ShareCount(), 1);
    // Subject and link are joined by a single line feed.
    EXPECT_EQ(sheet.LastShared(), std::string(Screen::subject) + "\nhttps://store.test/bulwark");
    EXPECT_FALSE(sheet.LastReachedClipboard()) << "headless: no clipboard";
    EXPECT_TRUE(screen->shareNotice->ActiveSelf());
    EXPECT_EQ(screen->shareNoticeText->text, "https://store.test/bulwark");
    // The notice goes after its seconds (real time: it shows whatever the game speed).
    ASSERT_TRUE(RunUntil([&] { return !screen->shareNotice->ActiveSelf(); },
                         screen->shareNoticeSeconds + 5));
}

TEST_F(Communication, WithoutAWiredShareSheetTheDesktopOneKeepsTheText) {
    // The fallback sheet is shared by the whole process, so its count may already be above zero
    // and only the difference is compared.
    int before = game::DesktopShareSheet::Fallback().ShareCount();
    screen->Share();
    EXPECT_EQ(game::DesktopShareSheet::Fallback().ShareCount(), before + 1);
    EXPECT_NE(game::DesktopShareSheet::Fallback().LastShared().find("https://store.test/bulwark"),
              std::string::npos);
}

// Needs no scene. The clipboard is a function passed in, and its return value alone decides what
// LastReachedClipboard reports.
TEST(DesktopShareSheet, ReportsWhetherTheClipboardTookTheText) {
    std::string clipboard;
    game::DesktopShareSheet working([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    working.Share("subject", "link");
    EXPECT_TRUE(working.LastReachedClipboard());
    EXPECT_EQ(clipboard, "subject\nlink");
    game::DesktopShareSheet failing([](const std::string&) { return false; });
    failing.Share("subject", "link");
    EXPECT_FALSE(failing.LastReachedClipboard());
    // The text is kept even though the clipboard refused it, so it can still be read back.
    EXPECT_EQ(failing.LastShared(), "subject\nlink");
}

}  // namespace
}  // namespace online_test
