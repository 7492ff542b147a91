// The labels over the soldiers at the wall, with the interface system running as in the game: the
// rank label and the equip button hang on world-space canvases over their soldier, are skipped
// while the soldier is out of the camera's sight, and a touch on the equip button where it is
// drawn opens that soldier's equipment window. Floating texts ("Damage 8") keep apart from each
// other and from the name tags.
#include <algorithm>

#include "engine/core/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/PlayerUnitController.h"
#include "game/battle/UIDisplay.h"
#include "game/preparation/EquipmentUICanvas.h"
#include "game/preparation/UIEquipDisplay.h"
#include "game/preparation/UIRankDisplay.h"
#include "tests/preparation/FrontlineFixture.h"

namespace game {
namespace {

class SoldierLabelsTest : public testing::FrontlineFixture {
protected:
    void SetUp() override {
        engine::Input::Get().screenSize = {540.0f, 960.0f};
        FrontlineFixture::SetUp();
    }
    // The scene is made by the boot; the interface system joins it before the battle.
    void BeforeBattle() override { scene->AddSystem(&ui); }
    void TearDown() override {
        if (scene) {
            scene->Clear();
            scene->RemoveSystem(&ui);
        }
        FrontlineFixture::TearDown();
    }
    // A frame as the program runs it: the frame's touches, the scene, the interface's draw.
    void Frame(const engine::InputEvent* touch = nullptr) {
        engine::Input::Get().BeginFrame();
        if (touch) engine::Input::Get().Push(*touch);
        scene->Frame(1.0f / 60.0f);
        ui.Draw();
    }
    void Tap(glm::vec2 at) {
        engine::InputEvent e;
        e.position = at;
        e.kind = engine::InputEvent::Kind::PointerDown;
        Frame(&e);
        e.kind = engine::InputEvent::Kind::PointerUp;
        Frame(&e);
        Frame();
    }
    // Where the main camera sees a world point, in screen pixels from the top left.
    static glm::vec2 OnScreen(glm::vec3 world) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, engine::Camera::ScreenSize().y - p.y};
    }

    engine::UiSystem ui{nullptr};
};

TEST_F(SoldierLabelsTest, TheLabelsHangOverTheirSoldierAndTheEquipButtonOpensItsWindow) {
    SetSaved("Registered", "1");  // no sign-up popup over the wall
    ASSERT_TRUE(ToBattle());
    Frame();
    auto* rank = Find<UIRankDisplay>();
    auto* equip = Find<UIEquipDisplay>();
    ASSERT_TRUE(rank && equip);
    ASSERT_TRUE(engine::Camera::Main());
    auto* soldier = battle->playerUnits.front()->GetComponent<PlayerUnitController>();
    ASSERT_TRUE(soldier);
    const glm::vec2 feet = OnScreen(soldier->GetTransform().Position());

    struct Label {
        const char* what;
        engine::GameObject* object;  // the widget that is seen
    };
    const Label labels[] = {{"rank panel", rank->levelText->GetObject().Parent()},
                            {"equip button", &equip->equipButton->GetObject()}};
    for (const Label& label : labels) {
        SCOPED_TRACE(label.what);
        const engine::Canvas* canvas = label.object->Parent()->GetComponent<engine::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->IsWorldSpace());
        engine::UiRect rect;
        ASSERT_TRUE(engine::UiSystem::ScreenRectOf(*label.object, rect));
        EXPECT_LT(rect.min.x, feet.x);
        EXPECT_GT(rect.max.x, feet.x);
        EXPECT_LT(rect.max.y, feet.y) << "not over the soldier";
        EXPECT_GT(rect.min.y, 0.0f) << "off the top of the screen";
    }
    EXPECT_GE(ui.LastWorldCanvasCount(), 2u) << "the labels are not among the world canvases";

    glm::vec2 at;
    ASSERT_TRUE(equip->equipButton->DriverScreenPoint(at));
    EXPECT_FALSE(Find<EquipmentUICanvas>());
    Tap(at);
    auto* window = Find<EquipmentUICanvas>();
    ASSERT_TRUE(window) << "the tap at the equip button did not reach it";
    EXPECT_EQ(window->currentUnitType, soldier->unitType);
}

TEST_F(SoldierLabelsTest, LabelsOutOfTheCamerasSightAreNotLaidOut) {
    ASSERT_TRUE(ToBattle());
    Frame();
    const size_t shown = ui.LastWorldCanvasCount();
    const size_t culled = ui.LastWorldCanvasCulled();
    ASSERT_GE(shown, 2u);
    // The soldier taken far behind the camera, with his labels.
    engine::Transform& eye = engine::Camera::Main()->GetTransform();
    engine::GameObject* unit = battle->playerUnits.front();
    unit->GetTransform().SetPosition(eye.Position() - eye.Forward() * 50.0f);
    Frame();
    EXPECT_EQ(ui.LastWorldCanvasCount(), shown - 2);
    EXPECT_EQ(ui.LastWorldCanvasCulled(), culled + 2);
    auto* equip = Find<UIEquipDisplay>();
    glm::vec2 at;
    EXPECT_FALSE(equip->equipButton->DriverScreenPoint(at)) << "a button behind the camera";
}

// A soldier hit three times in a moment: the three texts over him stand one over the other
// instead of on each other, and none lies on a soldier's name tag (a text without room is drawn
// faded rather than over a tag).
TEST_F(SoldierLabelsTest, FloatingTextsKeepOffEachOtherAndOffTheNameTags) {
    SetSaved("Registered", "1");
    ASSERT_TRUE(ToBattle());
    Frame();
    auto* soldier = battle->playerUnits.front()->GetComponent<PlayerUnitController>();
    ASSERT_TRUE(soldier);
    for (int i = 0; i < 3; ++i)
        soldier->UIDisplay(UI_Display::Hit, 0, 8);
    Frame();
    std::vector<UIRankDisplay*> ranks;
    scene->FindObjectsOfType(ranks);
    std::vector<engine::UiRect> tags;
    for (UIRankDisplay* rank : ranks) {
        engine::UiRect r;
        if (engine::UiSystem::ScreenRectOf(*rank->levelText->GetObject().Parent(), r))
            tags.push_back(r);
    }
    ASSERT_FALSE(tags.empty());
    std::vector<UIDisplay*> texts;
    scene->FindObjectsOfType(texts);
    std::vector<engine::UiRect> shown;
    const auto& entries = ui.Collect();
    for (UIDisplay* text : texts) {
        if (!text->animating || !text->text) continue;
        const auto* widget = text->text->GetComponent<engine::Text>();
        auto e = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& entry) { return entry.graphic == widget; });
        ASSERT_NE(e, entries.end()) << "a floating text not drawn";
        if (e->alpha < 1.0f) continue;  // faded: no room
        engine::UiRect found;
        ASSERT_TRUE(engine::UiSystem::ScreenRectOf(*text->text, found));
        EXPECT_NEAR(found.Center().y, e->rect.Center().y, 0.5f) << "found where not shown";
        shown.push_back(e->rect);
    }
    EXPECT_GE(shown.size(), 2u) << "the texts of one soldier have room over his tag";
    auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        for (const engine::UiRect& tag : tags)
            EXPECT_FALSE(overlap(shown[i], tag)) << "a floating text on a name tag";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i], shown[j])) << "two floating texts on each other";
    }
}

}  // namespace
}  // namespace game
