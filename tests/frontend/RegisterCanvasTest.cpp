// The registration popup: the entry's invisible end character, the four messages in the three
// languages, what a refusal and a success store, retrying, and the tutorial's welcome when the
// popup goes.
#include <cerrno>
#include <optional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Services.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DataManager.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/NameRules.h"
#include "game/frontend/RegisterCanvas.h"
#include "game/frontend/TutorialManager.h"
#include "tests/frontend/FrontendFixture.h"

namespace game {
namespace {

using S = SceneState;
using LM = LanguageManager::LanguageMode;
using TS = TutorialState;

// Drives the registration popup from typing a name to what ends up in the save data. The tests
// open the popup through the main menu, type into its input field, and then press the register
// button or call RegisterSuccess and RegisterFailed directly to stand in for the answer of the
// account service. The two tests that go through the in-process service point the data folder at
// the test's own folder first. The popup and its field belong to the scene, so after the popup is
// gone Open has to run again before either pointer is used.
const std::string kEnd(NameRules::kEndCharacterUtf8);

class RegisterCanvasTest : public testing::FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // No saved values are passed, so the player starts unregistered, which is the condition
        // for the popup to appear over the menu.
        BootWith();
        OfferAllDialogues();
    }
    // Returns null after a recorded failure instead of using ASSERT, because a fatal gtest
    // assertion needs a function that returns void. Callers therefore wrap it in ASSERT_TRUE,
    // which ends the test before a null popup is used.
    RegisterCanvas* Open() {
        Go(S::MainMenu);
        popup = Find<RegisterCanvas>();
        EXPECT_TRUE(popup) << "an unregistered player sees the popup over the menu";
        if (!popup) return nullptr;
        // The input field sits on the same object as the shown text, so idInput leads to both: its
        // text is what the player sees, while the field holds what was typed.
        field = popup->idInput ? popup->idInput->GetComponent<engine::InputField>() : nullptr;
        EXPECT_TRUE(field);
        return popup;
    }
    // Types the name as the keyboard would and leaves the field.
    void Type(const std::string& name) {
        field->ActivateInputField();
        // Selecting all and deleting first makes each call replace the former name: "Fresh" after
        // "Taken" gives "Fresh", not "TakenFresh". An empty name leaves the field empty.
        field->OnKey("SelectAll");
        field->OnKey("Backspace");
        field->OnTextInput(name);
        field->DeactivateInputField();
        Frames(1);
    }
    // Both pointers are plain views of objects the scene owns; Open sets them afresh.
    RegisterCanvas* popup = nullptr;
    engine::InputField* field = nullptr;
};

TEST_F(RegisterCanvasTest, TheEntryShowsTheNameFollowedByOneInvisibleEndCharacter) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(popup->idInput->text, kEnd) << "nothing typed yet";
    // The empty name comes last, after a longer one, so the entry has to fall back to the end
    // character alone and drop the old letters.
    for (const std::string name : {"Kane", "지휘관", "Kane7", ""}) {
        Type(name);
        // Several frames pass so that an end character added again on each update would show up:
        // the text must stay the name plus one, not grow.
        Frames(3);
        EXPECT_EQ(popup->idInput->text, name + kEnd);
        // The end character belongs to the display alone; the field's own text must not contain
        // it, or it would count as part of the name.
        EXPECT_EQ(field->GetText(), name);
    }
    // The shown text's font draws the end character (as nothing) and Hangul.
    std::shared_ptr<engine::Font> font = popup->idInput->GetFont();
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->FaceFor(NameRules::kEndCharacter));
    // U+AC00 is the first of the precomposed Hangul syllables and stands here for the whole block.
    EXPECT_TRUE(font->FaceFor(U'\uAC00'));
}

TEST_F(RegisterCanvasTest, RefusedNamesShowTheirMessageInEachLanguage) {
    struct Case {
        const char* typed;
        const char* key;
    };
    // The last name holds U+200B, a zero-width space. It looks like "ab" on the screen, yet it
    // must get the same message as the name with a visible space.
    const Case cases[] = {
        {"", "EmptyError"},
        {"Kommand", "TooLong"},
        {"ab cd", "CantContainEmpty"},
        {"a\u200Bb", "CantContainEmpty"},
    };
    for (LM mode : {LM::English, LM::Korean, LM::Russian}) {
        SCOPED_TRACE(NameOf(mode));
        // The language is set before Open, so the popup of this round is made with it already in
        // force.
        SetLanguage(mode);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(popup->errorText->text.empty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // All four names go through one popup, so each message also has to replace the one
            // before it.
            Type(c.typed);
            Press(popup->registerButton);
            EXPECT_EQ(popup->errorText->text, LanguageManager::Instance()->GetName(c.key));
            // Comparing with the table alone would pass if both sides were empty, so the message
            // is also required to have text.
            EXPECT_FALSE(popup->errorText->text.empty());
            EXPECT_TRUE(popup->registerButton->IsInteractable()) << "the player may try again";
        }
        // This message depends on the answer of the service and not on the name typed, so the
        // refusal is reported by hand.
        popup->RegisterFailed();
        EXPECT_EQ(popup->errorText->text, LanguageManager::Instance()->GetName("TryDifferentName"));
        Go(S::Login);
        // The popup is destroyed by hand and a frame is run, so the next language gets a new popup
        // whose error text starts empty.
        scene->Destroy(&popup->GetObject());
        Frames(1);
    }
    // Checked once after all rounds: twelve refused names and three refusals by the service must
    // leave the save data as it was.
    EXPECT_EQ(Saved("Registered"), "0");
    EXPECT_EQ(Saved("UserName"), "");
}

TEST_F(RegisterCanvasTest, ARefusalByTheServiceStoresNothingAndLetsThePlayerRetry) {
    ASSERT_TRUE(Open());
    // A valid name is typed first, so there is something that a faulty refusal could store.
    Type("Kane");
    popup->registerButton->interactable = false;  // as while the request is under way
    popup->RegisterFailed();
    EXPECT_TRUE(popup->registerButton->IsInteractable());
    // The sentence is written out to pin the English wording; the language test compares only with
    // the table.
    EXPECT_EQ(popup->errorText->text, "That name is taken. Try another one.");
    EXPECT_EQ(Saved("Registered"), "0");
    EXPECT_EQ(Saved("UserName"), "");
    EXPECT_EQ(Saved("DisplayName"), "");
    EXPECT_TRUE(Find<RegisterCanvas>());
}

TEST_F(RegisterCanvasTest, SuccessStoresTheNameClosesThePopupAndStartsTheWelcome) {
    ASSERT_TRUE(Open());
    Type("Vega");
    // Called directly, without a request, so this test covers just what the popup does with a
    // success.
    popup->RegisterSuccess();
    EXPECT_EQ(Saved("Registered"), "1");
    EXPECT_EQ(Saved("UserName"), "Vega");
    EXPECT_EQ(Saved("DisplayName"), "Vega");
    Frames(2);
    EXPECT_FALSE(Find<RegisterCanvas>());
    auto names = DialogueNames();
    // Exactly one dialogue: the popup going away must start the welcome once.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Tutorial_Welcome");
    MainMenu* menu = Find<MainMenu>();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->frontlineButton->IsInteractable()) << "the welcome locks the menu";
    Frames(3);
    EXPECT_EQ(menu->userName->text, "Vega");
    // The popup does not come back on the next visit.
    Go(S::Login);
    Go(S::MainMenu);
    EXPECT_FALSE(Find<RegisterCanvas>());
}

TEST_F(RegisterCanvasTest, ASuccessTheDiskRefusesIsKeptAndSavedWholeByTheRetry) {
    ASSERT_TRUE(Open());
    Type("Vega");
    const char* keys[] = {"Registered", "UserName", "DisplayName"};
    // Optional values keep a key that is absent on disk apart from one stored as an empty string.
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = store->ReadCommitted("UserData", keys[i]);
    // The hook answers each step of a save with an error number, or 0 to let it pass. Only writing
    // the temporary file fails here, with the error for a full disk.
    store->SetFaultHook([](engine::SaveStore::Step step) {
        return step == engine::SaveStore::Step::WriteTemp ? ENOSPC : 0;
    });
    popup->RegisterSuccess();
    // Half a second more than the retry time makes sure a retry falls inside the wait while the
    // hook still refuses.
    Seconds(DataManager::saveRetrySeconds + 0.5f);  // the retries are refused too
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->ReadCommitted("UserData", keys[i]), before[i]) << keys[i] << " on disk";
    // The account exists on the service: the game goes on as registered ...
    EXPECT_EQ(Saved("Registered"), "1");
    EXPECT_EQ(Saved("UserName"), "Vega");
    // ... and the first retry the disk takes writes all three keys together.
    store->SetFaultHook({});
    Seconds(DataManager::saveRetrySeconds + 0.5f);
    const char* after[] = {"1", "Vega", "Vega"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->ReadCommitted("UserData", keys[i]), after[i]) << keys[i] << " on disk";
}

TEST_F(RegisterCanvasTest, ClosingWithoutRegisteringStartsTheWelcomeOnlyAtTheFirstStep) {
    struct Case {
        const char* stored;
        bool welcome;
    };
    for (Case c : {Case{"0", true}, Case{"10", false}}) {
        SCOPED_TRACE(c.stored);
        // The state is parsed from its stored form and set before the popup opens, so closing it
        // meets the tutorial step of the case.
        Tutorial().currentState = TutorialManager::ParseStoredState(c.stored);
        ASSERT_TRUE(Open());
        Press(popup->closeButton);
        Frames(2);
        EXPECT_FALSE(Find<RegisterCanvas>());
        EXPECT_EQ(DialogueNames().size(), c.welcome ? 1u : 0u);
        EXPECT_EQ(Saved("Registered"), "0");
        // Without this the welcome of the first round would still be counted in the second, where
        // no dialogue is expected.
        ClearDialogues();
        Go(S::Login);
    }
}

TEST_F(RegisterCanvasTest, ANameTakenOnTheServiceIsRefusedWithNothingStored) {
    // The in-process account service keeps its accounts in the data folder.
    engine::Services::Get().dataFolder = (root / "save").string();
    ASSERT_TRUE(Open());
    Type("Taken");
    Press(popup->registerButton);
    EXPECT_FALSE(popup->registerButton->IsInteractable()) << "while the request is under way";
    // The answer arrives some frames later. The limit is in seconds and generous; the wait ends as
    // soon as the value is stored.
    ASSERT_TRUE(FramesUntil([&] { return Saved("Registered") == "1"; }, 900.0f));
    EXPECT_EQ(Saved("UserName"), "Taken");

    // Another installation on the same service: the same name is refused.
    SetSaved("Registered", "0");
    SetSaved("UserName", "");
    SetSaved("DisplayName", "");
    // remove returns false when there is no such file, so this also proves that the first
    // registration wrote its credential.
    ASSERT_TRUE(std::filesystem::remove(root / "save" / "online-credential"));
    Go(S::Login);
    ClearDialogues();
    ASSERT_TRUE(Open());
    Type("Taken");
    Press(popup->registerButton);
    // A refusal changes no saved value, so the button becoming usable again is the sign that the
    // answer has come.
    ASSERT_TRUE(FramesUntil([&] { return popup->registerButton->IsInteractable(); }, 900.0f));
    EXPECT_EQ(popup->errorText->text, "That name is taken. Try another one.");
    EXPECT_EQ(Saved("Registered"), "0");
    EXPECT_EQ(Saved("UserName"), "");
    // Typed into the same popup, to show that a refusal by the service leaves it fit for another
    // request.
    Type("Fresh");
    Press(popup->registerButton);
    ASSERT_TRUE(FramesUntil([&] { return Saved("Registered") == "1"; }, 900.0f));
    EXPECT_EQ(Saved("UserName"), "Fresh");
}

// A quick mouse click gives the press and the release in one frame: the press ends the edit
// (the entry refreshes its shown text) and the release clicks, before anything else of the
// frame runs. The name checked, registered and stored is still the whole typed name.
TEST_F(RegisterCanvasTest, AQuickClickRegistersTheWholeNameAndStillRefusesALongOne) {
    engine::Services::Get().dataFolder = (root / "save").string();
    // Pointer events need a UI system to reach their targets; the other tests call the field and
    // the button directly. The scene is given the address of this local object, so it must be
    // taken out again before the test ends.
    engine::UiSystem ui;
    scene->AddSystem(&ui);
    ASSERT_TRUE(Open());
    engine::Input& input = engine::Input::Get();
    // Everything pushed is this frame's input; the frame after sees none.
    auto frameWith = [&](std::vector<engine::InputEvent> events) {
        for (auto& e : events)
            input.Push(std::move(e));
        input.BeginFrame();
        Frames(1);
        input.BeginFrame();
        Frames(1);
    };
    auto click = [&](engine::Selectable* target) {
        glm::vec2 at;
        ASSERT_TRUE(target->DriverScreenPoint(at));
        // Press and release are pushed together so that both belong to one frame, which is the
        // case under test.
        frameWith({{engine::InputEvent::Kind::PointerDown, 0, at, {}},
                   {engine::InputEvent::Kind::PointerUp, 0, at, {}}});
    };
    auto typeName = [&](const std::string& name) {
        click(field);
        ASSERT_TRUE(field->IsFocused());
        // The edit is left open on purpose, unlike in Type: the press on the register button has
        // to be what ends it.
        frameWith({{engine::InputEvent::Kind::Key, 0, {}, "SelectAll"},
                   {engine::InputEvent::Kind::Key, 0, {}, "Backspace"},
                   {engine::InputEvent::Kind::Text, 0, {}, name}});
    };

    typeName("Kommand");
    click(popup->registerButton);
    EXPECT_EQ(popup->errorText->text, LanguageManager::Instance()->GetName("TooLong"))
        << "seven letters are refused however fast the click";
    EXPECT_TRUE(popup->registerButton->IsInteractable());

    typeName("Kira");
    click(popup->registerButton);
    EXPECT_FALSE(popup->registerButton->IsInteractable()) << "the registration is under way";
    ASSERT_TRUE(FramesUntil([&] { return Saved("Registered") == "1"; }, 900.0f));
    EXPECT_EQ(Saved("UserName"), "Kira");
    EXPECT_EQ(Saved("DisplayName"), "Kira");
    FirebaseManager* accounts = FirebaseManager::Instance();
    ASSERT_TRUE(accounts && accounts->User);
    // The account must carry the whole name as well as the save data, both as display name and in
    // front of the address suffix.
    EXPECT_EQ(accounts->User->displayName, "Kira");
    EXPECT_EQ(accounts->User->email, "Kira" + accounts->accountAddressSuffix);
    MainMenu* menu = Find<MainMenu>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(FramesUntil([&] { return menu->userName->text == "Kira"; }, 5.0f));
    // Must come before ui goes out of scope, or the scene would keep a pointer to a destroyed
    // system.
    scene->RemoveSystem(&ui);
}

}  // namespace
}  // namespace game
