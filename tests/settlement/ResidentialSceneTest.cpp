// The residential area in a headless game with the shipped templates, drawn on the headless
// renderer: the gathering square's crowd (its size bounded whatever the save says, its figures
// where they belong, one draw, buffers rebuilt after a disable), the houses and their refugees,
// and the hiring panel accepting residents with its sounds, refusal and the house it raises.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/HireRewardCanvas.h"
#include "game/settlement/ResidentialBuilding.h"
#include "game/settlement/ResidentialCommMeeting.h"
#include "game/settlement/ResidentialEnvironment.h"
#include "game/settlement/ResidentialManager.h"
#include "game/settlement/ResidentialMenuCanvas.h"
#include "game/settlement/WorkerController.h"
#include "tests/support/HeadlessGame.h"

namespace game::testing {
namespace {

constexpr const char* kGathering = "templates/settlement/Environment_ResidentialGather.json";
constexpr const char* kHouses = "templates/settlement/Environment_Residential.json";

class ResidentialSceneTest : public HeadlessGameTest {
protected:
    // The render context is created and made current before the game starts and its managers load.
    // A failed creation ends the set-up there with the error text.
    void SetUp() override {
        MakeFolder("residential");
        std::string error;
        context = engine::RenderContext::Create(device, &error);
        ASSERT_TRUE(context) << error;
        engine::RenderContext::SetCurrent(context.get());
        StartGame({.seed = 7, .seedGlobal = true});
        LoadManagers();
    }
    // Goes down in the reverse order of SetUp: the game first, then the presentation caches, and
    // the context last. The current pointer is cleared before the reset, so it never refers to a
    // destroyed context.
    void TearDown() override {
        HeadlessGameTest::TearDown();
        ClearPresentationCaches();
        engine::RenderContext::SetCurrent(nullptr);
        context.reset();
    }
    void AddLoaders(engine::AssetCatalogue& c) override { engine::RegisterRenderLoaders(c); }

    // Frames of the game, each rendered as the program renders it.
    const engine::FrameStats& Rendered(int n = 1) {
        // Each pass advances the game by one frame and then draws it, so after n passes the
        // device's draw list and statistics describe the last frame.
        for (int i = 0; i < n; ++i) {
            Frames(1);
            engine::SceneRenderer::RenderFrame(*context, *scene, {540, 960});
        }
        return device.Stats();
    }
    // Loads a template and instantiates it into the scene without a parent. A failure is recorded
    // here and gives null, so callers assert on the result before using it; they also destroy the
    // view when a later case needs a clean scene.
    engine::GameObject* Make(const char* path) {
        auto asset = catalogue->LoadFile(path, "template");
        EXPECT_TRUE(asset) << path;
        if (!asset) return nullptr;
        std::string error;
        engine::GameObject* o =
            engine::InstantiateTemplate(*scene, *asset, nullptr, *catalogue, &error);
        EXPECT_TRUE(o) << error;
        return o;
    }
    // MaxPopulation holds all the residents and Population only the employed ones, so the free
    // residents are the first less the second. Both are passed as text, which lets a test store a
    // value such as "12a" that is no number.
    void Residents(const std::string& residents, const std::string& employed) {
        SetSaved("MaxPopulation", residents);
        SetSaved("Population", employed);
    }
    // The houses view as the residential menu opens it: the scene made by the transition, then
    // its manager asked for the view.
    ResidentialManager* OpenHouses() {
        GameSceneManager* scenes = GameSceneManager::Instance();
        scenes->SceneTransition(SceneState::MainMenu);
        Frames(3);
        scenes->SceneTransition(SceneState::Residential);
        Frames(3);
        auto* menu = scene->FindObjectOfType<ResidentialMenuCanvas>();
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        menu->EnterButton_Clicked();
        Frames(2);
        return ResidentialManager::Find(*scene);
    }

    // The instance counts of the last frame's indirect draws: the crowd's (the scenery around it
    // is drawn plainly).
    std::vector<uint32_t> CrowdDraws() const {
        // One entry is kept for each indirect draw, so comparing with {100} checks two things at
        // once: that there was a single crowd draw and that it had 100 instances.
        std::vector<uint32_t> out;
        for (const engine::DrawRecord& d : device.LastDrawList())
            if (d.indirect) out.push_back(d.instances);
        return out;
    }
    // The dialogues of that name on screen.
    int Dialogues(const std::string& name) {
        // Counts by the name of the object that carries the manager, so other dialogues in the
        // scene do not disturb the result.
        std::vector<DialogueManager*> dialogues;
        scene->FindObjectsOfType(dialogues);
        int n = 0;
        for (DialogueManager* d : dialogues)
            n += d->GetObject().name == name ? 1 : 0;
        return n;
    }

    engine::HeadlessDevice device;
    std::unique_ptr<engine::RenderContext> context;
};

// The cases cover a plain difference (120 - 20 = 100), nobody free, more employed than residents
// (5 - 9 gives 0, not -4), the cap at 1000 and an unreadable count, which yields an empty square.
TEST_F(ResidentialSceneTest, TheSquareShowsTheFreeResidentsAndNeverMoreThanAThousand) {
    const struct {
        const char* residents;
        const char* employed;
        int32_t figures;
    } cases[] = {
        {"120", "20", 100},        {"8", "8", 0},   {"5", "9", 0}, {"1000", "0", 1000},
        {"2147483647", "0", 1000}, {"12a", "0", 0}, {"1", "0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.residents) + " residents, " + c.employed + " at work");
        Residents(c.residents, c.employed);
        // Taken before the view exists, so that an empty square can be shown to leave no buffer
        // behind.
        const size_t buffersBefore = device.LiveBufferCount();
        engine::GameObject* view = Make(kGathering);
        ASSERT_TRUE(view);
        auto* square = view->GetComponent<ResidentialCommMeeting>();
        ASSERT_TRUE(square);
        Rendered(2);
        EXPECT_EQ(square->population, c.figures);
        EXPECT_EQ(square->Records().size(), static_cast<size_t>(c.figures));
        EXPECT_LE(square->Records().capacity(), 1000u);  // never allocated by the stored count
        EXPECT_EQ(CrowdDraws(), c.figures > 0
                                    ? std::vector<uint32_t>{static_cast<uint32_t>(c.figures)}
                                    : std::vector<uint32_t>{});
        if (c.figures == 0) {
            EXPECT_EQ(device.LiveBufferCount(), buffersBefore);
            EXPECT_FALSE(square->ArgsBuffer());
        } else {
            // A record is 68 bytes: 64 for the 4x4 float matrix and 4 for the offset. A crowd of
            // 100 therefore needs exactly 6800 bytes, with no padding between records.
            EXPECT_EQ(device.BufferSize(square->PropertiesBuffer()),
                      static_cast<size_t>(c.figures) * 68);
            engine::IndirectArgs args;
            // The arguments are read back from the device, since an indirect draw takes its
            // instance count from this buffer and not from the component.
            ASSERT_TRUE(device.ReadBuffer(square->ArgsBuffer(), 0, sizeof(args), &args));
            EXPECT_EQ(args.instanceCount, static_cast<uint32_t>(c.figures));
            EXPECT_GT(args.indexCount, 0u);
        }
        // Everyone stands on the ground within sqrt(n) / 2 of the middle, upright, turned at most
        // 30 degrees, scaled 0.85 to 1.05, each with an offset into the idle loop.
        const float h = std::sqrt(static_cast<float>(c.figures)) / 2.0f;
        for (const ResidentialCommMeeting::MeshProperties& p : square->Records()) {
            EXPECT_LE(std::abs(p.mat[3].x), h + 1e-4f);
            EXPECT_LE(std::abs(p.mat[3].z), h + 1e-4f);
            EXPECT_FLOAT_EQ(p.mat[3].y, 0.0f);
            // Rotation keeps lengths, so the length of the first column is the uniform scale by
            // itself.
            const float s = glm::length(glm::vec3(p.mat[0]));
            EXPECT_GE(s, 0.85f - 1e-4f);
            EXPECT_LE(s, 1.05f + 1e-4f);
            // A tilt would shrink the vertical part of the up axis by the cosine of its angle, so
            // it equals the scale only for an upright figure.
            EXPECT_NEAR(p.mat[1].y, s, 1e-4f);  // upright
            // The third column is the figure's turned z axis. Its x and z parts carry the same
            // scale, which cancels in atan2 and leaves the yaw.
            const float yaw = std::abs(std::atan2(p.mat[2].x, p.mat[2].z));
            EXPECT_LE(yaw, glm::radians(30.0f) + 1e-4f);
            EXPECT_GE(p.offset, 0.0f);
            EXPECT_LE(p.offset, 1.0f);
        }
        // The view is destroyed and a frame is run before the next case takes its buffer count and
        // reads its draws.
        scene->Destroy(view);
        Rendered(1);
    }
}

TEST_F(ResidentialSceneTest, ASquareDisabledAndEnabledAgainDrawsFromNewBuffers) {
    Residents("120", "20");
    engine::GameObject* view = Make(kGathering);
    ASSERT_TRUE(view);
    auto* square = view->GetComponent<ResidentialCommMeeting>();
    Rendered(2);
    ASSERT_EQ(CrowdDraws(), std::vector<uint32_t>{100});
    // A copy, not a reference, so the comparison at the end is against the crowd as it was first
    // placed.
    const auto records = square->Records();
    // Each pass ends with the square enabled and drawn again, so the second one starts from the
    // same state as the first.
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object hidden" : "component disabled");
        // The handles are saved first because the component's own handle is empty once it is
        // disabled, and the device has to be asked about the old ones.
        const engine::BufferHandle oldProperties = square->PropertiesBuffer();
        const engine::BufferHandle oldArgs = square->ArgsBuffer();
        if (wholeObject)
            view->SetActive(false);
        else
            square->SetEnabled(false);
        // Checked before any further frame: the release happens during the disabling call itself,
        // and a released handle reports size 0.
        EXPECT_EQ(device.BufferSize(oldProperties), 0u);  // released
        EXPECT_EQ(device.BufferSize(oldArgs), 0u);
        EXPECT_FALSE(square->PropertiesBuffer());
        Rendered(1);
        EXPECT_TRUE(CrowdDraws().empty());
        if (wholeObject)
            view->SetActive(true);
        else
            square->SetEnabled(true);
        Rendered(1);
        EXPECT_EQ(CrowdDraws(), std::vector<uint32_t>{100});
        ASSERT_TRUE(square->PropertiesBuffer());
        EXPECT_EQ(device.BufferSize(square->PropertiesBuffer()), 100u * 68);
        ASSERT_EQ(square->Records().size(), records.size());  // the same crowd, placed once
        // An equal matrix for a sampled resident shows that enabling uploads the kept records
        // again and does not scatter the crowd anew.
        EXPECT_EQ(square->Records()[7].mat, records[7].mat);
    }
}

// "0" still raises one house while the unreadable "x" raises none. With 1000 residents the tenths
// would ask for 101 houses, and the expected 24 is the cap.
TEST_F(ResidentialSceneTest, HousesStandForTheResidentsEachWithFiveRefugees) {
    const struct {
        const char* residents;
        int32_t houses;
    } cases[] = {{"0", 1}, {"9", 1}, {"10", 2}, {"25", 3}, {"1000", 24}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.residents) + " residents");
        SetSaved("MaxPopulation", c.residents);
        engine::GameObject* view = Make(kHouses);
        ASSERT_TRUE(view);
        auto* houses = view->GetComponent<ResidentialEnvironment>();
        ASSERT_TRUE(houses);
        Frames(1);
        EXPECT_EQ(houses->numberOfBuildings, c.houses);
        for (size_t i = 0; i < houses->buildingSpawnPoints.size(); ++i) {
            engine::GameObject* house = houses->buildingSpawnPoints[i];
            auto* building = house->GetComponent<ResidentialBuilding>();
            ASSERT_TRUE(building);
            std::vector<WorkerController*> refugees;
            house->GetComponentsInChildren(refugees, true);
            // Houses fill the spawn points from the first one on, so with 25 residents points 0 to
            // 2 are shown and the rest stay inactive without refugees.
            const bool shown = static_cast<int32_t>(i) < c.houses;
            EXPECT_EQ(house->ActiveSelf(), shown) << i;
            EXPECT_EQ(refugees.size(), shown ? 5u : 0u) << i;
            // A set drops duplicates, so equal sizes mean that no spawn point was chosen twice.
            const std::set<int32_t> chosen(building->selectedIndices.begin(),
                                           building->selectedIndices.end());
            EXPECT_EQ(chosen.size(), building->selectedIndices.size());  // each point once
            for (size_t k = 0; k < refugees.size(); ++k) {
                // The two lists run in parallel: refugee k stands at the point whose index is
                // selectedIndices[k], so their order must stay matched.
                engine::GameObject* point =
                    building->refugeeSpawnPoints[static_cast<size_t>(building->selectedIndices[k])];
                EXPECT_TRUE(point->ActiveSelf());
                const glm::vec3 at = refugees[k]->GetTransform().Position();
                EXPECT_LT(glm::distance(at, point->GetTransform().Position()), 1e-4f);
            }
        }
        scene->Destroy(view);
        Frames(1);
    }
}

// One hire costs 120 grain here, so the starting 250 pays for two (250, 130, 10) and the third
// click has to be refused. The gem price must be zero for this, as no gems are saved.
TEST_F(ResidentialSceneTest, AcceptingResidentsThanksRaisesHousesAndRefusesWithTheDialogue) {
    Residents("9", "9");  // nobody free
    SetSaved("Grain", "250");
    SetSaved("Gem", "0");
    ResidentialManager* manager = OpenHouses();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->residentialEnvironment);
    auto* panel = scene->FindObjectOfType<HireRewardCanvas>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mode, HireMode::Residential);
    EXPECT_EQ(manager->residentialEnvironment->numberOfBuildings, 1);

    // The tenth resident: paid, counted, thanked, and the second house stands at once.
    panel->HireButton_Clicked();
    EXPECT_EQ(Saved("MaxPopulation"), "10");
    EXPECT_EQ(Saved("Population"), "9");
    EXPECT_EQ(Saved("Grain"), "130");
    EXPECT_TRUE(Playing("Click_Audio_Coin"));
    EXPECT_TRUE(Playing("Voice_ThankYou") || Playing("Voice_ThankYou_2"));
    EXPECT_EQ(manager->residentialEnvironment->numberOfBuildings, 2);
    // Time for the sounds to end. A thank-you still playing from an earlier hire would spoil the
    // later check that the refusal has none.
    Frames(120);

    panel->HireButton_Clicked();
    EXPECT_EQ(Saved("Grain"), "10");
    Frames(120);
    // Short of grain: the refusal's sounds and dialogue, and nothing is charged.
    EXPECT_EQ(Dialogues("Dialogue_Residential_NotEnoughResources"), 0);
    panel->HireButton_Clicked();
    EXPECT_TRUE(Playing("ICant"));
    EXPECT_TRUE(Playing("Click_Audio"));
    EXPECT_FALSE(Playing("Voice_ThankYou") || Playing("Voice_ThankYou_2"));
    EXPECT_EQ(Dialogues("Dialogue_Residential_NotEnoughResources"), 1);
    // The 11 comes from the second hire; the refused click leaves residents, grain and workers as
    // they were.
    EXPECT_EQ(Saved("MaxPopulation"), "11");
    EXPECT_EQ(Saved("Grain"), "10");
    EXPECT_EQ(Saved("Population"), "9");
}

}  // namespace
}  // namespace game::testing
