#include "game/settlement/UIDisplay_Resource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace game {
namespace {

// A floating "+ 1" rises for 1 / duration seconds, then hides (and goes, when asked to). A
// duration of 0 or less used to leave it rising for ever; it finishes at once.
TEST(FloatingDisplay, FinishesAfterItsDurationOrAtOnceWithoutOne) {
    struct Case {
        float duration;
        int framesToFinish;  // at 1/60 s a frame; 0: done when started
    };
    const Case cases[] = {{1.0f, 61}, {2.0f, 31}, {0.0f, 0}, {-1.0f, 0}};
    for (const Case& c : cases) {
        for (bool destroyAfter : {false, true}) {
            engine::Scene scene;
            engine::GameObject* o = scene.CreateObject("Display");
            auto* group = o->AddComponent<engine::CanvasGroup>();
            auto* display = o->AddComponent<UIDisplay_Resource>();
            display->canvasGrp = group;
            display->duration = c.duration;
            display->destroyAfter = destroyAfter;
            display->verticalMotionCurve.keys = {{0, 0}, {1, 1}};
            scene.Frame(1.0f / 60.0f);
            display->Initialize(nullptr, "+ 1");
            if (c.duration > 0.0f) {
                EXPECT_EQ(group->alpha, 1.0f) << c.duration << ": shown";
            }
            int frames = 0;
            auto running = [&] {
                auto* live = scene.FindObjectOfType<UIDisplay_Resource>(true);
                return live && live->animating;
            };
            while (running() && frames < 1000) {
                scene.Frame(1.0f / 60.0f);
                ++frames;
            }
            EXPECT_LE(frames, c.framesToFinish) << c.duration;
            EXPECT_GE(frames, std::max(c.framesToFinish - 1, 0)) << c.duration;
            if (destroyAfter) {
                EXPECT_EQ(scene.FindObjectOfType<UIDisplay_Resource>(true), nullptr)
                    << c.duration << ": gone when done";
            } else {
                EXPECT_EQ(group->alpha, 0.0f) << c.duration << ": hidden when done";
            }
        }
    }
}

}  // namespace
}  // namespace game
