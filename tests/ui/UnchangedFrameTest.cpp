// A still screen is not drawn again: a scene with a lit figure, a camera and an interface (a
// picture and a text) is drawn once, then its frames match and the device goes through no view;
// each kind of change draws the very next frame, and the frame after it is still again.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

class UnchangedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = RenderContext::Create(device, &error);
        ASSERT_TRUE(context) << error;
        RenderContext::SetCurrent(context.get());
        device.SetSkipUnchangedFrames(true);
        Input::Get().screenSize = {540, 960};
        scene.AddSystem(&ui);

        GameObject* eye = scene.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->GetTransform().SetPosition({0, 2, -10});
        camera = eye->AddComponent<Camera>();

        material = std::make_shared<Material>(context->Programs().lit, "Stone");
        GameObject* tower = scene.CreateObject("Tower");
        figure = tower->AddComponent<MeshRenderer>();
        figure->mesh = std::make_shared<Mesh>(MakeCube());
        figure->sharedMaterial = material;

        GameObject* screen = scene.CreateObject("Title");
        screen->AddComponent<Canvas>();
        GameObject* panel = scene.CreateObject("Panel", screen);
        panel->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {600, 200});
        picture = panel->AddComponent<Image>();
        GameObject* label = scene.CreateObject("Label", screen);
        label->AddComponent<RectTransform>()->SetFixed({0.5f, 0.7f}, {600, 120});
        text = label->AddComponent<Text>();
        text->text = "Tap to start";
        text->fontName = "DejaVuSans";
    }
    void TearDown() override {
        scene.Clear();
        // Out of the scene before the next case makes its own (the interface outlives it anyway).
        scene.RemoveSystem(&ui);
        RenderContext::SetCurrent(nullptr);
    }

    // One frame of the program's loop: input, the scene's frame, the frame drawn. True when the
    // device went through its views.
    bool Frame() {
        Input::Get().BeginFrame();
        scene.Frame(1.0f / 60.0f);
        const uint64_t before = device.ViewsExecuted();
        SceneRenderer::RenderFrame(*context, scene, screenSize, [this] { ui.Draw(); });
        const bool drawn = device.ViewsExecuted() > before;
        EXPECT_EQ(drawn, device.LastFrameDrawn()) << "the device says what it did";
        return drawn;
    }

public:
    // What the cases below change.
    HeadlessDevice device;
    std::unique_ptr<RenderContext> context;
    UiSystem ui{&device};  // outlives the scene, which tells its systems when it goes
    Scene scene;
    glm::ivec2 screenSize{540, 960};
    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
    MeshRenderer* figure = nullptr;
    Image* picture = nullptr;
    Text* text = nullptr;
};

TEST_F(UnchangedFrameTest, AStillScreenIsDrawnOnceThenNotAgain) {
    EXPECT_TRUE(Frame()) << "the first frame";
    EXPECT_TRUE(Frame()) << "the interface's fonts and pictures came in the first frame";
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(Frame()) << "still frame " << i;
    EXPECT_GT(device.Stats().drawCalls, 0u) << "the counters still count the undrawn frame";
}

TEST_F(UnchangedFrameTest, EachChangeDrawsTheNextFrameAndOnlyThat) {
    struct Case {
        const char* what;
        std::function<void(UnchangedFrameTest&)> change;
    };
    const Case cases[] = {
        {"object moved",
         [](UnchangedFrameTest& t) {
             t.figure->GetTransform().SetPosition({0.5f, 0, 0});
         }},
        {"object turned",
         [](UnchangedFrameTest& t) {
             t.figure->GetTransform().SetRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0)));
         }},
        {"camera moved",
         [](UnchangedFrameTest& t) {
             t.camera->GetTransform().SetPosition({0, 3, -10});
         }},
        {"material value",
         [](UnchangedFrameTest& t) {
             t.material->SetColor("_Color", {1, 0, 0, 1});
         }},
        {"property block",
         [](UnchangedFrameTest& t) { t.figure->GetPropertyBlock().SetFloat("_HueShift", 30.0f); }},
        {"text changed", [](UnchangedFrameTest& t) { t.text->text = "Tap to begin"; }},
        {"text colour",
         [](UnchangedFrameTest& t) {
             t.text->color = {1, 1, 0, 1};
         }},
        {"picture colour",
         [](UnchangedFrameTest& t) {
             t.picture->color = {0.5f, 0, 0, 1};
         }},
        {"picture faded", [](UnchangedFrameTest& t) { t.picture->color.a = 0.5f; }},
        {"input",
         [](UnchangedFrameTest&) {
             InputEvent e;
             e.kind = InputEvent::Kind::PointerDown;
             e.position = {5, 5};
             Input::Get().Push(e);
         }},
        {"key",
         [](UnchangedFrameTest&) {
             InputEvent e;
             e.kind = InputEvent::Kind::Key;
             e.text = "Escape";
             Input::Get().Push(e);
         }},
        {"window resized",
         [](UnchangedFrameTest& t) {
             t.screenSize = {600, 960};
         }},
        {"window uncovered", [](UnchangedFrameTest& t) { t.device.RedrawNextFrame(); }},
        // Last: the cases above change the figure.
        {"object hidden", [](UnchangedFrameTest& t) { t.figure->GetObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame();
        Frame();
        ASSERT_FALSE(Frame()) << "still before the change";
        c.change(*this);
        EXPECT_TRUE(Frame()) << "the frame after the change is drawn";
        EXPECT_FALSE(Frame()) << "and the one after that is still again";
    }
}

TEST_F(UnchangedFrameTest, AScreenshotDrawsTheShownFrameAgain) {
    Frame();
    Frame();
    ASSERT_FALSE(Frame());
    const uint64_t before = device.ViewsExecuted();
    SceneRenderer::RedrawFrame(*context, scene, screenSize, [this] { ui.Draw(); });
    EXPECT_GT(device.ViewsExecuted(), before);
    EXPECT_TRUE(device.LastFrameDrawn());
}

TEST_F(UnchangedFrameTest, AViewHeldBackIsDrawnBeforeAResourceChanges) {
    // The 3D view matches the last frame's and is held back; the interface then changes the
    // glyph atlas (a new letter) before its own view: the held view must be drawn first, so both
    // views are drawn, in order.
    Frame();
    Frame();
    ASSERT_FALSE(Frame());
    text->text = "Tap to start \xc3\xa9";
    const uint64_t before = device.ViewsExecuted();
    EXPECT_TRUE(Frame());
    EXPECT_EQ(device.ViewsExecuted() - before, 2u) << "the world's view and the interface's";
}

TEST_F(UnchangedFrameTest, AProgramThatReadsTheClockMovesWithIt) {
    // The same figure, unmoved, with a program whose own stage reads _Time: it flickers, so each
    // frame is new as the clock runs.
    ShaderSource flicker{"Flicker",
                         "void main() { gl_Position = u_viewProj * u_model * vec4(a_position, "
                         "1.0); }",
                         "out vec4 o; void main() { o = vec4(sin(_Time)); }", true};
    std::string error;
    ProgramHandle program = device.CreateProgram(flicker, &error);
    ASSERT_TRUE(program) << error;
    material->program = program;
    Frame();
    Frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Frame()) << "frame " << i;
}

TEST(ShaderSourceReads, AWholeNameOnly) {
    struct Case {
        const char* source;
        bool reads;
    };
    const Case cases[] = {
        {"o = vec4(sin(_Time));", true},
        {"float t = _Time;", true},
        {"_Time", true},
        {"float t = _TimeOffset;", false},
        {"float t = u_Time;", false},
        {"float t = my_Time2;", false},
        {"float p = BakedPhase(_StartTime, _TimeOffset); float q = _Time * 2.0;", true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourceReads(c.source, "_Time"), c.reads) << c.source;
    }
}

}  // namespace
}  // namespace engine
