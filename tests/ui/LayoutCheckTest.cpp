// The layout check: texts that run out of their box or break a word, buttons too small to
// touch, and texts that shrink to fit.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Builds widgets under one canvas, runs CheckLayout over the UI system and searches the joined
// report for the expected words. SetUp fixes the screen size, registers the UI system and then
// makes the canvas, in that order, and each test hangs its widgets on that canvas. The report
// covers the whole canvas, so a case destroys its widget and flushes before the next one starts.
// Box and button sizes are canvas units, which are half a pixel each at the 540 wide screen used
// here.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Get().screenSize = {540.0f, 960.0f};  // a 1080 x 1920 canvas at half scale
        scene.AddSystem(&ui);
        canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The objects go while the system is still registered, the reverse of the order in SetUp.
        scene.Clear();
        scene.RemoveSystem(&ui);
    }
    // The name matters: a reported problem is expected to carry it, so the cases use their own
    // descriptions as object names.
    GameObject* Widget(const std::string& name, glm::vec2 size) {
        GameObject* o = scene.CreateObject(name, canvasObject);
        o->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, size, {0.0f, 0.0f});
        return o;
    }
    // One "where: what" line for each problem, and an empty string when the layout has none, so a
    // test can ask for a clean result by comparing with "".
    std::string Problems() {
        std::string out;
        for (const LayoutProblem& p : CheckLayout(ui))
            out += p.where + ": " + p.what + "\n";
        return out;
    }

    // Members are destroyed in reverse order, ui before scene, so TearDown has to unregister ui
    // while both are alive.
    Scene scene;
    UiSystem ui{nullptr};
    GameObject* canvasObject = nullptr;
};

TEST_F(LayoutCheckTest, TextsThatRunOutOrBreakAWordAreNamedAndShrinkingToFitMendsThem) {
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;  // canvas units
        HorizontalWrapMode wrap;
        bool bestFit;
        const char* problem;  // part of the report, or "" for none
    };
    // At font size 60 a box of 300 units is five font heights wide, too narrow for the 16 letters
    // of the long word. The same word therefore runs out, breaks or shrinks depending only on wrap
    // and bestFit. The last box is 60 high, room for one line at most, while its text needs
    // several.
    const Case cases[] = {
        {"a label with room", "Front line", {600, 120}, HorizontalWrapMode::Overflow, false, ""},
        {"one long word past its box",
         "Скорострельность",
         {300, 120},
         HorizontalWrapMode::Overflow,
         false,
         "runs out of its box"},
        {"the same word wrapped: broken mid-word",
         "Скорострельность",
         {300, 400},
         HorizontalWrapMode::Wrap,
         false,
         "breaks a word"},
        {"shrunk to fit on one line",
         "Скорострельность",
         {300, 120},
         HorizontalWrapMode::Overflow,
         true,
         ""},
        {"shrunk until no word breaks",
         "Пистолеты-пулемёты",
         {300, 400},
         HorizontalWrapMode::Wrap,
         true,
         ""},
        {"wrapped at the spaces",
         "Give up this wave?",
         {300, 400},
         HorizontalWrapMode::Wrap,
         false,
         ""},
        {"Hangul may break between syllables",
         "공격속도증가공격속도증가",
         {300, 400},
         HorizontalWrapMode::Wrap,
         false,
         ""},
        {"wrapped lines taller than the box",
         "Give up this wave now or later",
         {300, 60},
         HorizontalWrapMode::Wrap,
         false,
         "runs out of its box"},
    };
    for (const Case& c : cases) {
        GameObject* o = Widget(c.name, c.box);
        Text* t = o->AddComponent<Text>();
        t->text = c.text;
        t->fontSize = 60;
        t->horizontalOverflow = c.wrap;
        // The same for all cases, so they differ only in text, box, wrapping and bestFit.
        t->verticalOverflow = VerticalWrapMode::Overflow;
        t->bestFit = c.bestFit;
        const std::string problems = Problems();
        // An empty expectation is the stricter one: the whole report must be empty, not merely
        // free of a certain phrase.
        if (*c.problem) {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << "\n" << problems;
            EXPECT_NE(problems.find(c.name), std::string::npos) << "names the widget";
        } else {
            EXPECT_EQ(problems, "") << c.name;
        }
        // The removal has to be finished before the next pass, or this widget's problems would
        // appear in the next case's report.
        scene.Destroy(o);
        scene.FlushDestroyed();
    }
}

TEST_F(LayoutCheckTest, ButtonsUnder48PixelsAt540WideAreTooSmallToTouch) {
    struct Case {
        const char* name;
        glm::vec2 size;  // canvas units: half as many pixels
        bool interactable;
        bool tooSmall;
    };
    // The limit is inclusive and holds for each side by itself: 96 units are 48 px and pass, while
    // "Narrow" is 200 high but fails on its width of 90 units, 45 px.
    const Case cases[] = {
        {"Hide", {110, 60}, true, true},  // 55 x 30 px
        {"Narrow", {90, 200}, true, true},
        {"Just enough", {96, 96}, true, false},
        {"Wide", {560, 150}, true, false},
        {"Locked", {110, 60}, false, false},  // cannot be touched at all
    };
    for (const Case& c : cases) {
        GameObject* o = Widget(c.name, c.size);
        o->AddComponent<Image>();
        o->AddComponent<Button>()->interactable = c.interactable;
        const std::string problems = Problems();
        // Checks both directions at once: the phrase must be there when tooSmall is set and absent
        // when it is not.
        EXPECT_EQ(problems.find("touch target") != std::string::npos, c.tooSmall) << c.name << "\n"
                                                                                  << problems;
        scene.Destroy(o);
        scene.FlushDestroyed();
    }
    // On a wider screen the limit grows with it: 96 units are 48 px at 540 and at 1080 alike.
    Input::Get().screenSize = {1080.0f, 1920.0f};
    GameObject* o = Widget("Just enough", {96, 96});
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    EXPECT_EQ(Problems(), "");
    // Input is shared beyond this fixture, so the size SetUp chose is put back.
    Input::Get().screenSize = {540.0f, 960.0f};
}

}  // namespace
}  // namespace engine
