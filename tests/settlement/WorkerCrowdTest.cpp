// The shipped miner and farmer figures: a hundred of either, each on its own clock, are one
// instanced draw on the headless renderer, as a window would get them.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/settlement/RegisterSettlementComponents.h"
#include "game/settlement/WorkerController.h"
#include "tests/presentation/PresentationFixture.h"

namespace game::testing {
namespace {

class WorkerCrowdTest : public PresentationFixture {};

TEST_F(WorkerCrowdTest, AHundredWorkersAreOneDraw) {
    // The component types and the template loader are registered before the first template is
    // loaded and instantiated, since instantiating looks up both.
    engine::RegisterRenderComponents();
    RegisterPresentationComponents();
    RegisterSettlementComponents();
    engine::ContentFS fs(BULWARK_SHIPPED_CONTENT);
    engine::AssetCatalogue catalogue(fs);
    engine::RegisterRenderLoaders(catalogue);
    catalogue.RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
    // The service points at a catalogue local to this test, so it is cleared again at the end,
    // before the catalogue goes out of scope.
    engine::Services::Get().assets = &catalogue;
    for (const char* path : {"Character/Worker/Prefab_Worker", "Character/Worker/Prefab_Farmer"}) {
        SCOPED_TRACE(path);
        auto asset = catalogue.LoadByPath(path, "template");
        ASSERT_TRUE(asset);
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* o = engine::InstantiateTemplate(scene, *asset, nullptr, catalogue);
            ASSERT_TRUE(o);
            // Lays the figures out in ten rows of ten, 1.3 apart, starting at depth 10. Figure 37
            // stands at x = 7 * 1.3 = 9.1 and z = 10 + 3 * 1.3 = 13.9.
            o->GetTransform().SetPosition({(i % 10) * 1.3f, 0.0f, 10.0f + (i / 10) * 1.3f});
            made.push_back(o);
        }
        Frame();
        // The statistics come from the second frame after the figures were made.
        const engine::FrameStats& stats = Frame();
        EXPECT_EQ(stats.drawCalls, 1u);
        EXPECT_EQ(stats.instances, 100u);
        // Every figure keeps its own place in the loop.
        auto* first = made[0]->GetComponent<WorkerController>();
        auto* second = made[1]->GetComponent<WorkerController>();
        ASSERT_TRUE(first && second);
        // Different offsets matter to the draw count too: the figures must share one draw although
        // their animation differs.
        EXPECT_NE(first->timeOffset, second->timeOffset);
        // Removes the miners before the farmers are made; left in place, they would add to the
        // next draw and instance counts.
        for (engine::GameObject* o : made)
            scene.Destroy(o);
        Frame();
    }
    engine::Services::Get().assets = nullptr;
}

}  // namespace
}  // namespace game::testing
