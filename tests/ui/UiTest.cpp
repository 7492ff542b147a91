// The interface toolkit without a window: canvas scaling, rect layout, hit testing front to back
// through covers and canvas groups, buttons, input fields with text and IME input, image fills
// and text drawing, all driven through engine::Input as the platform and the driver do.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Locale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Base fixture for the interface tests: one Scene, a UiSystem with no device and a single canvas
// to hang widgets on. Tests build widgets, push input events, run frames and read the results back
// from the components or from the painter's recorded quads.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Half of 1080 x 1920, the resolution at which the canvas scale is 1, so a reference unit
        // is half a pixel in these tests: a 300 x 120 button covers 150 x 60 pixels.
        Input::Get().screenSize = {540.0f, 960.0f};
        Input::Get().BeginFrame();
        Input::Get().BeginFrame();  // drop anything left by another test
        scene.AddSystem(&ui);
        // With no device there is no picture to inspect. The fill and text tests read
        // RecordedQuads() instead, which needs recording on before ui.Draw().
        ui.Painter().SetRecording(true);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        scene.Clear();
        // The scene was handed the address of `ui`, and `ui` is declared after `scene`, so it is
        // destroyed first. Removing it here keeps the scene from holding a pointer to a dead
        // system.
        scene.RemoveSystem(&ui);
    }

    // A child with a rect transform fixed at `anchor` of its parent.
    GameObject* Widget(const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
        // Size and position are in the canvas's reference units, not pixels, and anchors run from
        // the bottom left with y up: {1, 1} is the parent's top right corner. Events and screen
        // rects are in pixels with y down.
        GameObject* o = scene.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->SetFixed(anchor, size, position);
        return o;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 anchor,
                       glm::vec2 size, int* clicks) {
        GameObject* o = Widget(name, parent, anchor, size);
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        // The counter's address serves as the subscriber key as well as the thing counted, so it
        // must stay valid for as long as the button can be clicked. Two buttons may share one
        // counter.
        b->onClick.Subscribe(clicks, [clicks] { ++*clicks; });
        return b;
    }
    void Frame() {
        // Events pushed since the last frame become this frame's input here, before the scene
        // runs. A test therefore calls Push first and Frame second, and checks the outcome after
        // Frame returns.
        Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
    }
    // `text` carries typed text for Text, the unfinished composition for Editing and the key's
    // name for Key, such as "Backspace". Pointer events use `at`, in screen pixels, and `id`,
    // which tells touches apart.
    void Push(InputEvent::Kind kind, glm::vec2 at = {}, std::string text = {}, int id = 0) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        e.text = std::move(text);
        e.pointerId = id;
        Input::Get().Push(e);
    }
    // Press this frame, release the next, as the driver's tap does.
    void Tap(glm::vec2 at, glm::vec2 releaseAt) {
        // Press and release go into separate frames, so a tap takes two frames and the button is
        // seen held in between. Differing points make a press that is released somewhere else.
        Push(InputEvent::Kind::PointerDown, at);
        Frame();
        Push(InputEvent::Kind::PointerUp, releaseAt);
        Frame();
    }
    void Tap(glm::vec2 at) { Tap(at, at); }
    glm::vec2 CentreOf(Component* c) {
        // Component itself has no screen point, so the cast finds the DriverTarget side of a
        // button or field. A component without one, or one that isn't on screen, fails the
        // expectation but doesn't stop the test; the point starts at (-1, -1), outside the screen.
        auto* t = dynamic_cast<DriverTarget*>(c);
        glm::vec2 p{-1.0f};
        EXPECT_TRUE(t && t->DriverScreenPoint(p));
        return p;
    }

public:  // the case tables reach into the fixture
    Scene scene;
    UiSystem ui{nullptr};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// A match of 0 follows the width ratio, 1 the height ratio, and values between blend them as
// powers. For 1920 x 1080 the ratios are 1920/1080 = 1.778 and 1080/1920 = 0.5625; at 0.5 the
// result is sqrt(1.778 * 0.5625) = 1, where a plain average would give 1.17.
TEST_F(UiTest, CanvasScalesFromTheReferenceResolution) {
    const struct {
        glm::vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{540, 960}, 0.0f, 0.5f},
        {{1080, 1920}, 0.0f, 1.0f},
        {{2160, 3840}, 1.0f, 2.0f},
        {{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
        {{1920, 1080}, 1.0f, 1080.0f / 1920.0f},
        {{1920, 1080}, 0.5f, 1.0f},  // geometric mean of the two
    };
    for (const auto& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiTest, RectTransformsPlaceWidgetsOnScreen) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;  // screen pixels (540 x 960, canvas scale 0.5), y down
    };
    // The third case, traced: the anchors span all 1080 units, and a size of -40 leaves 1040, or
    // 520 pixels centred at 10..530. The pivot sits 20 units, or 10 pixels, above the bottom edge
    // at 960, giving 950, and 300 units of height reach up 150 pixels to 800.
    const Case cases[] = {
        // centred 200 x 100 reference units -> 100 x 50 pixels around the centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
        // top left corner, pivot top left, 40 units in and down
        {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 100}, {{20, 20}, {120, 70}}},
        // stretched across the bottom with 20-unit margins, 300 units high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 300}, {{10, 800}, {530, 950}}},
        // full screen
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {540, 960}}},
    };
    for (const Case& c : cases) {
        GameObject* o = scene.CreateObject("W", canvasObject);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        UiRect r;
        // Asked right after the fields are set, with no frame in between, so the rect has to come
        // from the current values and not from an earlier layout pass.
        ASSERT_TRUE(UiSystem::ScreenRectOf(*o, r));
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01f);
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsRectAndScale) {
    GameObject* panel = Widget("Panel", canvasObject, {0.5f, 0.5f}, {400, 400});
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // about its centre
    GameObject* child = scene.CreateObject("Child", panel);
    child->AddComponent<RectTransform>()->SetFixed({1, 1}, {100, 100});  // top right corner
    UiRect r;
    ASSERT_TRUE(UiSystem::ScreenRectOf(*child, r));
    // Panel: 200 x 200 px at the centre, scaled to 100 x 100 px: 220..320 x 430..530.
    EXPECT_NEAR(r.max.x, 320.0f, 0.01f);
    // Screen y runs down, so the top edge is min.y. The child's top right corner meets the
    // panel's.
    EXPECT_NEAR(r.min.y, 430.0f, 0.01f);
    // Both scales apply: 100 units * 0.5 for the canvas * 0.5 for the panel = 25 pixels.
    EXPECT_NEAR(r.Size().x, 25.0f, 0.01f);
}

TEST_F(UiTest, TapClicksTheButtonUnderIt) {
    int clicks = 0;
    Button* b = MakeButton("Start", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    Frame();
    Tap(CentreOf(b));
    EXPECT_EQ(clicks, 1);
    // The button covers 195..345 x 450..510 pixels, so this point misses it and the count has to
    // stay at 1.
    Tap({5, 5});  // empty screen
    EXPECT_EQ(clicks, 1);
}

// One way of getting between a touch and a button. `setup` runs once the button and its cover
// exist and before the first frame. Clicks and interactability are expected separately because a
// covered button still reports itself interactable although no touch reaches it.
struct BlockCase {
    const char* name;
    std::function<void(UiTest&, Button*, GameObject* cover)> setup;
    int expectedClicks;
    bool expectedInteractable;
};

class UiBlockTest : public UiTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UiBlockTest, TouchReachesTheButtonOnlyWhenItShould) {
    const BlockCase& c = GetParam();
    int clicks = 0;
    Button* b = MakeButton("Target", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    // A cover drawn after (in front of) the button, initially not catching touches.
    GameObject* cover = Widget("Cover", canvasObject, {0.5f, 0.5f}, {600, 600});
    cover->AddComponent<Image>()->raycastTarget = false;
    c.setup(*this, b, cover);
    Frame();
    const glm::vec2 at = CentreOf(b);
    Tap(at);
    EXPECT_EQ(clicks, c.expectedClicks) << c.name;
    EXPECT_EQ(b->DriverInteractable(), c.expectedInteractable) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiBlockTest,
    ::testing::Values(BlockCase{"open", [](UiTest&, Button*, GameObject*) {}, 1, true},
                      BlockCase{"covered by an image",
                                [](UiTest&, Button*, GameObject* cover) {
                                    cover->GetComponent<Image>()->raycastTarget = true;
                                },
                                0, true},
                      BlockCase{"cover lets touches through its group",
                                [](UiTest&, Button*, GameObject* cover) {
                                    cover->GetComponent<Image>()->raycastTarget = true;
                                    // The image would catch the touch by itself; the group on the
                                    // same object takes that away, and the touch goes on to the
                                    // button behind.
                                    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                },
                                1, true},
                      BlockCase{"not interactable",
                                [](UiTest&, Button* b, GameObject*) { b->interactable = false; }, 0,
                                false},
                      BlockCase{"group above not interactable",
                                [](UiTest&, Button* b, GameObject*) {
                                    // This group sits on the button's own object, so a group
                                    // counts for the object carrying it as well as for children;
                                    // the next case puts one on the canvas, the button's parent.
                                    b->GetObject().AddComponent<CanvasGroup>()->interactable =
                                        false;
                                },
                                0, false},
                      BlockCase{"canvas-wide group not interactable",
                                [](UiTest& t, Button*, GameObject*) {
                                    t.canvasObject->AddComponent<CanvasGroup>()->interactable =
                                        false;
                                },
                                0, false},
                      BlockCase{"cover on a canvas sorted behind",
                                [](UiTest& t, Button*, GameObject* cover) {
                                    GameObject* back = t.scene.CreateObject("BackCanvas");
                                    // This canvas is created after the main one, so creation order
                                    // alone would not put it behind. The sorting order, -1 against
                                    // 0, decides.
                                    back->AddComponent<Canvas>()->sortingOrder = -1;
                                    t.canvas->sortingOrder = 0;
                                    cover->SetParent(back, false);
                                    cover->GetComponent<Image>()->raycastTarget = true;
                                },
                                1, true},
                      BlockCase{"cover on a canvas sorted in front",
                                [](UiTest& t, Button*, GameObject* cover) {
                                    GameObject* front = t.scene.CreateObject("FrontCanvas");
                                    front->AddComponent<Canvas>()->sortingOrder = 5;
                                    cover->SetParent(front, false);
                                    cover->GetComponent<Image>()->raycastTarget = true;
                                },
                                0, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, ReleaseAwayFromTheButtonDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("Start", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    Frame();
    const glm::vec2 at = CentreOf(b);
    // The press lands on the button and only the release misses it, so a click needs both ends of
    // the touch on the button.
    Tap(at, {5, 5});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, HiddenWidgetsAreNotOnScreen) {
    int clicks = 0;
    Button* b = MakeButton("Start", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    Frame();
    // Taken while the button is still visible, since a hidden one gives no screen point. The tap
    // below then goes to the place where the button was.
    const glm::vec2 at = CentreOf(b);
    b->GetObject().SetActive(false);
    glm::vec2 p;
    EXPECT_FALSE(b->DriverScreenPoint(p));
    Tap(at);
    EXPECT_EQ(clicks, 0);
    Button* off = MakeButton("OffScreen", canvasObject, {0.5f, 0.5f}, {100, 100}, &clicks);
    // 5000 units are 2500 pixels, far beyond the 540-pixel screen. Unlike the first button this
    // one is still active, so the missing screen point comes from its position alone.
    off->GetObject().GetComponent<RectTransform>()->anchoredPosition = {5000, 0};
    EXPECT_FALSE(off->DriverScreenPoint(p));
}

TEST_F(UiTest, ClickSoundHookRunsBeforeOnClick) {
    std::vector<std::string> order;
    // The hook is static, shared by all buttons, and captures the local `order` by reference. It
    // has to be cleared before this test returns, or a click in a later test would write to a dead
    // vector.
    Button::SetClickSoundHook([&](Button& b) { order.push_back("sound:" + b.GetObject().name); });
    int clicks = 0;
    Button* b = MakeButton("Hire", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    // A second subscriber beside the counter from MakeButton; its own key, &order, keeps the two
    // apart.
    b->onClick.Subscribe(&order, [&] { order.push_back("click"); });
    Frame();
    Tap(CentreOf(b));
    Button::SetClickSoundHook(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"sound:Hire", "click"}));
}

TEST_F(UiTest, PressedButtonTintsItsGraphic) {
    int clicks = 0;
    Button* b = MakeButton("Start", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    Frame();
    Image* img = b->GetObject().GetComponent<Image>();
    Push(InputEvent::Kind::PointerDown, CentreOf(b));
    Frame();
    // Compared exactly after a single frame, so the tint has to switch at once and not fade in.
    EXPECT_EQ(img->tint, b->colors.pressedColor);
    Push(InputEvent::Kind::PointerUp, CentreOf(b));
    Frame();
    EXPECT_EQ(img->tint, b->colors.normalColor);
    b->interactable = false;
    // Setting `interactable` doesn't recolour anything by itself; the tint follows when the next
    // frame runs.
    Frame();
    EXPECT_EQ(img->tint, b->colors.disabledColor);
}

// Adds a focusable input field, 300 x 50 pixels at the screen's centre, with separate child texts
// for the content and the placeholder. Tests tap it for focus, push text and key events, and
// compare GetText(), the value, with textComponent, what is shown.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* o = Widget("Name", canvasObject, {0.5f, 0.5f}, {600, 100});
        o->AddComponent<Image>();
        field = o->AddComponent<InputField>();
        GameObject* t = scene.CreateObject("Text", o);
        t->AddComponent<RectTransform>()->SetStretch();
        field->textComponent = t->AddComponent<Text>();
        GameObject* p = scene.CreateObject("Placeholder", o);
        p->AddComponent<RectTransform>()->SetStretch();
        field->placeholder = p->AddComponent<Text>();
        field->placeholder->text = "Enter a name";
        field->onEndEdit.Subscribe(&ended, [this](const std::string& s) { ended.push_back(s); });
        Frame();
    }
    // Goes through a real tap and not a direct call, so focus depends on hit testing and on the
    // field being interactable. It runs two frames.
    void Focus() { Tap(CentreOf(field)); }
    InputField* field = nullptr;
    // The text passed by each onEndEdit, in order, so a test can tell both that an edit ended and
    // that it ended just once. TearDown clears the scene before this vector is destroyed.
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingAsTheDriverDoes) {
    Focus();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_FALSE(field->placeholder->GetObject().ActiveSelf());
    Push(InputEvent::Kind::Text, {}, "Kim");
    Frame();
    EXPECT_EQ(field->GetText(), "Kim");
    // The driver's `type`: select all, backspace, new text.
    Push(InputEvent::Kind::Key, {}, "SelectAll");
    Push(InputEvent::Kind::Key, {}, "Backspace");
    Push(InputEvent::Kind::Text, {}, "방어자");
    Frame();
    EXPECT_EQ(field->GetText(), "방어자");
    EXPECT_EQ(field->DriverGetText(), "방어자");
    // Removes a whole character, not a byte: each of these Korean letters takes three bytes in
    // UTF-8, so the text goes from nine bytes to six.
    Push(InputEvent::Kind::Key, {}, "Backspace");
    Frame();
    EXPECT_EQ(field->GetText(), "방어");
    Push(InputEvent::Kind::Key, {}, "Return");
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"방어"}));
}

TEST_F(InputFieldTest, ImeCompositionShowsUntilCommitted) {
    Focus();
    Push(InputEvent::Kind::Text, {}, "성");
    // Text commits characters to the value, while Editing only replaces the composition. GetText()
    // therefore stays at the first letter, and the text component shows both together.
    Push(InputEvent::Kind::Editing, {}, "벼");
    Frame();
    EXPECT_EQ(field->GetText(), "성");
    EXPECT_EQ(field->Composition(), "벼");
    // A search and not an equality, so the shown text may hold more than the value and the
    // composition.
    EXPECT_NE(field->textComponent->text.find("성벼"), std::string::npos)
        << field->textComponent->text;
    // If the field acted on this key it would delete the committed first letter, and the result
    // below would be the second letter alone.
    Push(InputEvent::Kind::Key, {}, "Backspace");  // belongs to the IME while composing
    Push(InputEvent::Kind::Editing, {}, "");
    Push(InputEvent::Kind::Text, {}, "벽");
    Frame();
    EXPECT_EQ(field->GetText(), "성벽");
    EXPECT_EQ(field->Composition(), "");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEdit) {
    Focus();
    Push(InputEvent::Kind::Text, {}, "abc");
    Frame();
    // Outside the field's 300 x 50 pixels, so the tap takes the focus away and hands the text to
    // onEndEdit, just as Return does.
    Tap({5, 5});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    Push(InputEvent::Kind::Text, {}, "zzz");  // not focused: ignored
    Frame();
    EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(InputFieldTest, ContentTypesAndLimitFilterInput) {
    const struct {
        InputContentType type;
        // Counted in characters, not bytes: four Korean letters fit a limit of 4 although they
        // take twelve bytes. 0 means no limit.
        int limit;
        std::string typed;
        // Rejected characters are dropped one by one and the rest kept. An integer takes a minus
        // only at the front, so "-12a3-4" becomes "-1234"; a decimal takes one point, so "3.14.15"
        // becomes "3.1415".
        std::string expected;
    } cases[] = {
        {InputContentType::Standard, 0, "Hold, the wall!", "Hold, the wall!"},
        {InputContentType::Standard, 4, "방어선을", "방어선을"},
        {InputContentType::Standard, 3, "방어선을", "방어선"},
        {InputContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputContentType::DecimalNumber, 0, "3.14.15", "3.1415"},
        {InputContentType::Alphanumeric, 0, "ab_c-9 방", "abc9"},
        {InputContentType::Standard, 0, "line\nbreak", "line"},  // a newline ends a single line
    };
    for (const auto& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        Focus();
        Push(InputEvent::Kind::Text, {}, c.typed);
        Frame();
        EXPECT_EQ(field->GetText(), c.expected) << c.typed;
        // Ends the edit so that the next case's tap starts a new one with its own type and limit.
        // After the newline case the edit has already ended.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, PasswordShowsStars) {
    field->contentType = InputContentType::Password;
    field->SetText("secret");
    Frame();
    // One star per character, and only in the shown text; the value itself stays readable through
    // GetText().
    EXPECT_EQ(field->textComponent->text, "******");
    EXPECT_EQ(field->GetText(), "secret");
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    Focus();
    EXPECT_FALSE(field->IsFocused());
}

// Area of a quad given as four corners (shoelace).
float Area(const UiPainter::Recorded& q) {
    float a = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = q.pos[i], n = q.pos[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    // The sum is twice the signed area, its sign depending on which way the corners run, hence the
    // absolute value. A repeated corner adds nothing, so triangles given as quads work too.
    return std::abs(a) * 0.5f;
}

// Centroid of the polygon of the four corners (a repeated corner makes it a triangle).
glm::vec2 Centroid(const UiPainter::Recorded& q) {
    float a = 0.0f;
    glm::vec2 c{0.0f};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = q.pos[i], n = q.pos[(i + 1) % 4];
        const float cross = p.x * n.y - n.x * p.y;
        a += cross;
        c += (p + n) * cross;
    }
    // `a` is twice the signed area, so 3 * a is the 6A of the centroid formula; the signs of `c`
    // and `a` cancel whichever way the corners run. For a unit square a = 2 and c = (3, 3), giving
    // (0.5, 0.5). A quad without area would divide by zero and gets its first corner.
    return std::abs(a) > 1e-9f ? c / (3.0f * a) : q.pos[0];
}

struct FillCase {
    const char* name;
    FillMethod method;
    // What the number means depends on the method. In the cases below 0 is left for Horizontal,
    // bottom for Vertical and Radial360, and bottom left for Radial90; 1 is the right for
    // Horizontal and 2 the top for Radial360.
    int origin;
    float amount;
    bool clockwise;
    float expectedShare;         // of the rectangle's area
    glm::vec2 expectedCentroid;  // as a share of the rectangle, y down
};

class ImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, FillCoversTheExpectedPart) {
    const FillCase& c = GetParam();
    GameObject* o = Widget("Bar", canvasObject, {0.5f, 0.5f}, {400, 400});  // 200 x 200 px
    auto* img = o->AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->fillClockwise = c.clockwise;
    ui.Draw();
    UiRect r;
    ASSERT_TRUE(UiSystem::ScreenRectOf(*o, r));
    float area = 0.0f;
    glm::vec2 centroid{0.0f};
    // The image is the only thing on the canvas that draws, so all recorded quads belong to it. A
    // fill may be split into several quads; weighting each centroid by its area gives the centroid
    // of the whole shape.
    for (const auto& q : ui.Painter().RecordedQuads()) {
        area += Area(q);
        centroid += Centroid(q) * Area(q);
    }
    const float full = r.Size().x * r.Size().y;
    EXPECT_NEAR(area / full, c.expectedShare, 0.01f) << c.name;
    // An empty fill has no centroid and would divide by zero; its share has already been checked
    // above.
    if (area > 0.0f) {
        const glm::vec2 rel = (centroid / area - r.min) / r.Size();
        EXPECT_NEAR(rel.x, c.expectedCentroid.x, 0.08f) << c.name;
        EXPECT_NEAR(rel.y, c.expectedCentroid.y, 0.08f) << c.name;
    }
}

// The share alone can't tell one side from the other, so the centroid does. A quarter from the
// right covers x from 0.75 to 1, with its middle at 0.875. Radial90 at half, clockwise from the
// bottom left, sweeps from the left edge to the diagonal: the triangle of the bottom left, top
// left and top right corners, whose centroid is (1/3, 1/3).
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(
        FillCase{"full", FillMethod::Horizontal, 0, 1.0f, true, 1.0f, {0.5f, 0.5f}},
        FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, true, 0.0f, {0, 0}},
        FillCase{"half from the left", FillMethod::Horizontal, 0, 0.5f, true, 0.5f, {0.25f, 0.5f}},
        FillCase{"quarter from the right",
                 FillMethod::Horizontal,
                 1,
                 0.25f,
                 true,
                 0.25f,
                 {0.875f, 0.5f}},
        FillCase{"half from the bottom", FillMethod::Vertical, 0, 0.5f, true, 0.5f, {0.5f, 0.75f}},
        FillCase{"radial quarter from the bottom, clockwise",
                 FillMethod::Radial360,
                 0,
                 0.25f,
                 true,
                 0.25f,
                 {0.25f, 0.75f}},
        FillCase{"radial quarter from the bottom, counter-clockwise",
                 FillMethod::Radial360,
                 0,
                 0.25f,
                 false,
                 0.25f,
                 {0.75f, 0.75f}},
        FillCase{
            "radial half from the top", FillMethod::Radial360, 2, 0.5f, true, 0.5f, {0.75f, 0.5f}},
        FillCase{"radial 180 full", FillMethod::Radial180, 0, 1.0f, true, 1.0f, {0.5f, 0.5f}},
        FillCase{"radial 90 half from the bottom left",
                 FillMethod::Radial90,
                 0,
                 0.5f,
                 true,
                 0.5f,
                 {0.33f, 0.33f}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, TextDrawsGlyphsWithGroupAlphaAndReportsMissingFonts) {
    GameObject* o = Widget("Gold", canvasObject, {0.5f, 0.5f}, {800, 200});
    Text* t = o->AddComponent<Text>();
    t->text = "골드 1200";
    t->alignment = TextAnchor::MiddleCenter;
    o->AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_EQ(t->DriverGetText(), "골드 1200");
    ui.Draw();
    size_t glyphs = 0;
    for (const auto& q : ui.Painter().RecordedQuads()) {
        if (!q.glyph) continue;
        ++glyphs;
        // The text's own colour is opaque, so the whole 0.5 comes from the group on the same
        // object.
        EXPECT_NEAR(q.color.a, 0.5f, 1e-5f);
    }
    EXPECT_EQ(glyphs, 6u);  // the space draws nothing

    // Marks the end of the log so far, so that only lines written by the two draws below are
    // counted.
    const uint64_t since = Log::NextIndex();
    t->fontName = "NoSuchFontAnywhere";
    ui.Draw();
    ui.Draw();
    glyphs = 0;
    for (const auto& q : ui.Painter().RecordedQuads())
        glyphs += q.glyph;
    // The six glyphs recorded earlier are gone too: the recording holds the latest draw, not a
    // running total.
    EXPECT_EQ(glyphs, 0u);
    int reports = 0;
    for (const LogLine& l : Log::LinesSince(since))
        reports += l.text.find("NoSuchFontAnywhere") != std::string::npos;
    // Two draws with the missing font, one line: a report on every draw would flood the log from a
    // running screen.
    EXPECT_EQ(reports, 1);
}

// A text keeps its layout between draws while nothing it depends on changes, and sets it again
// when anything does: after each change it draws exactly what a new text made with the changed
// settings draws.
TEST_F(UiTest, TextLayoutIsRedoneWhenAnythingItDependsOnChanges) {
    struct Change {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture anything. The same change
        // can then be applied to the kept text and to the fresh one with equal effect.
        void (*apply)(Text&, RectTransform&);
    };
    const Change changes[] = {
        {"nothing", [](Text&, RectTransform&) {}},
        {"the text", [](Text& t, RectTransform&) { t.text = "Бронебойные патроны"; }},
        {"the size", [](Text& t, RectTransform&) { t.fontSize = 44; }},
        {"the smallest size", [](Text& t, RectTransform&) { t.minFontSize = 20; }},
        {"shrinking to fit", [](Text& t, RectTransform&) { t.bestFit = false; }},
        {"the alignment", [](Text& t, RectTransform&) { t.alignment = TextAnchor::LowerRight; }},
        {"the wrapping",
         [](Text& t, RectTransform&) { t.horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"the line spacing", [](Text& t, RectTransform&) { t.lineSpacing = 1.5f; }},
        {"the box",
         [](Text&, RectTransform& r) {
             r.SetFixed({0.5f, 0.5f}, {500, 300}, {0.0f, 0.0f});
         }},
    };
    // Both texts start from these same settings, so a difference between them can only come from
    // what the kept one remembers of its earlier draw.
    auto make = [&](const char* name) {
        GameObject* o = Widget(name, canvasObject, {0.5f, 0.5f}, {360, 200});
        Text* t = o->AddComponent<Text>();
        t->text = "Скорострельность пулемётов";
        t->fontSize = 60;
        t->minFontSize = 50;  // too big to fit: the smallest size is what it is set at
        t->bestFit = true;
        return t;
    };
    // Returns copies of the corner positions, because the next draw may set LastLayout() again and
    // the text itself is destroyed later in the round.
    auto glyphs = [&](const Text& t) {
        std::vector<glm::vec4> out;
        for (const GlyphQuad& q : t.LastLayout().quads)
            out.emplace_back(q.p0, q.p1);
        return out;
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Text* kept = make("Kept");
        // Gives the text a layout to hold on to; without this draw there would be nothing stale to
        // catch after the change.
        ui.Draw();
        const std::vector<glm::vec4> before = glyphs(*kept);
        ASSERT_FALSE(before.empty());
        c.apply(*kept, *kept->GetObject().GetComponent<RectTransform>());
        ui.Draw();
        const std::vector<glm::vec4> after = glyphs(*kept);
        // Removed before the fresh text is made, so each is drawn alone on the canvas and no
        // widgets pile up from case to case.
        scene.Destroy(&kept->GetObject());
        scene.FlushDestroyed();

        Text* fresh = make("Fresh");
        c.apply(*fresh, *fresh->GetObject().GetComponent<RectTransform>());
        ui.Draw();
        EXPECT_EQ(after, glyphs(*fresh));
        // Guards the test itself: if a change made no visible difference, a stale layout would
        // pass the comparison above unnoticed.
        if (std::string(c.name) != "nothing") {
            EXPECT_NE(glyphs(*fresh), before) << "the change shows";
        }
        scene.Destroy(&fresh->GetObject());
        scene.FlushDestroyed();
    }
}

TEST_F(UiTest, PointerOverUiIsKnownPerTouch) {
    int clicks = 0;
    Button* b = MakeButton("Start", canvasObject, {0.5f, 0.5f}, {300, 120}, &clicks);
    Frame();
    // Both touches go down in one frame under different ids, so the answer has to be kept per
    // pointer and not as one flag for the screen.
    Push(InputEvent::Kind::PointerDown, CentreOf(b), {}, 0);
    Push(InputEvent::Kind::PointerDown, {5, 5}, {}, 1);
    Frame();
    EXPECT_TRUE(ui.IsPointerOverUi(0));
    EXPECT_FALSE(ui.IsPointerOverUi(1));
}

TEST(LocaleTest, LanguageCodesFromLocales) {
    // The code is the part before the first '_' or '-', in lower case, and may have three letters,
    // as in "fil". Names that give no language, such as "C", "POSIX", an empty string or digits,
    // fall back to "en".
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {{"ko_KR.UTF-8", "ko"}, {"ko-KR", "ko"},  {"RU", "ru"},    {"en", "en"},
                 {"de_DE@euro", "de"},  {"C", "en"},      {"POSIX", "en"}, {"", "en"},
                 {"12", "en"},          {"fil_PH", "fil"}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.locale), c.code) << c.locale;
}

TEST(AspectFitTest, KeepsTheProportionsCentredInTheRectangle) {
    struct Case {
        const char* what;
        UiRect rect;
        // Width divided by height. The case off the origin, traced: the box is 200 x 100 and the
        // aspect 0.5, so the full height of 100 allows a width of 50, centred on x = 200 as
        // 175..225. An aspect of 0 describes no shape and returns the box unchanged.
        float aspect;
        UiRect expected;
    };
    const Case cases[] = {
        {"square in a wide box: bars left and right",
         {{0, 0}, {200, 100}},
         1.0f,
         {{50, 0}, {150, 100}}},
        {"wide in a tall box: bars above and below",
         {{0, 0}, {100, 200}},
         2.0f,
         {{0, 75}, {100, 125}}},
        {"same shape: the whole box", {{10, 20}, {50, 40}}, 2.0f, {{10, 20}, {50, 40}}},
        {"off the origin", {{100, 100}, {300, 200}}, 0.5f, {{175, 100}, {225, 200}}},
        {"no shape: the box as it is", {{0, 0}, {80, 60}}, 0.0f, {{0, 0}, {80, 60}}},
    };
    for (const Case& c : cases) {
        const UiRect got = AspectFit(c.rect, c.aspect);
        EXPECT_NEAR(got.min.x, c.expected.min.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.min.y, c.expected.min.y, 1e-4f) << c.what;
        EXPECT_NEAR(got.max.x, c.expected.max.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.max.y, c.expected.max.y, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace engine
