// The crowd components on the headless renderer: where the figures stand, the records and
// argument buffers as uploaded, one draw per component per frame whatever the population, empty
// populations, release on disable, and the small animation-variety components.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "PresentationFixture.h"
#include "TestModels.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/Animator.h"
#include "game/presentation/BossCreator.h"
#include "game/presentation/FormationController.h"
#include "game/presentation/RandomAnimCycle.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/presentation/SnowInstancing.h"
#include "game/presentation/Test.h"
#include "game/presentation/TestRandomTimeOffset.h"

namespace game::testing {
namespace {

// Tests in this fixture build a crowd through one of the Make helpers, run frames, and then
// compare two views of the result. The component's own records say what it meant to place, and the
// device's buffers, statistics and draw list say what reached the renderer. The helpers differ in
// when the work happens: a formation builds its records as its object is activated, while spheres
// and snow take their settings up to the first Frame(). A test may therefore still change sphere
// or snow fields after the helper returns, but a formation's size and gap have to go in as
// arguments.
class CrowdComponentsTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // A cube has six faces of two triangles, so 6 x 2 x 3 = 36 indices. That is the indexCount
        // the tests expect in the argument buffers.
        cube = std::make_shared<engine::Mesh>(engine::MakeCube(1.0f));
    }

    // Fills in the fields after AddComponent on an active object. This works because the figures
    // are made in the first Frame(), so a caller can still set minScale or maxScale in between.
    BossCreator* MakeSphere(int population, float range, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o = scene.CreateObject("Boss");
        o->GetTransform().SetPosition(at);
        auto* boss = o->AddComponent<BossCreator>();
        boss->population = population;
        boss->range = range;
        boss->mesh = cube;
        return boss;
    }
    // A formation made as a template makes it: the child renderer exists before it wakes.
    FormationController* MakeFormation(glm::ivec2 size, glm::vec2 gap,
                                       glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o = scene.CreateObject("Formation");
        // The object stays inactive while the child and the fields are put in place. Added to an
        // active object, the controller could wake before it had a mesh or a size.
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        engine::GameObject* figure = scene.CreateObject("Figure", o);
        auto* renderer = figure->AddComponent<engine::MeshRenderer>();
        renderer->mesh = cube;
        auto* formation = o->AddComponent<FormationController>();
        formation->formationSize = size;
        formation->formationGap = gap;
        // Activation wakes the controller, which builds and uploads its figures at once. The
        // placement test relies on this and reads Records() without running a frame.
        o->SetActive(true);
        return formation;
    }
    // Gives no mesh and leaves the volume, scale and speed fields at their defaults, so tests that
    // check those set them on their own object.
    SnowInstancing* MakeSnow(int population) {
        engine::GameObject* o = scene.CreateObject("Snow");
        auto* snow = o->AddComponent<SnowInstancing>();
        snow->population = population;
        return snow;
    }
    // Reads the argument buffer back and demands that it hold exactly one IndirectArgs. The checks
    // are EXPECT rather than ASSERT because a fatal assertion can only be used in a function
    // returning void.
    engine::IndirectArgs ArgsOf(engine::BufferHandle buffer) {
        engine::IndirectArgs args;
        EXPECT_EQ(device.BufferSize(buffer), sizeof(args));
        EXPECT_TRUE(device.ReadBuffer(buffer, 0, sizeof(args), &args));
        return args;
    }

    std::shared_ptr<engine::Mesh> cube;
};

TEST_F(CrowdComponentsTest, FormationPlacesTheBlockCentredOnTheObject) {
    // Each offset is (index - (count - 1) / 2) x gap. For four columns 3 apart that is -1.5 x 3 =
    // -4.5, then -1.5, 1.5 and 4.5. An odd count puts a figure on the centre line, an even count
    // leaves it between two figures.
    const struct {
        glm::ivec2 size;
        glm::vec2 gap;
        std::vector<float> xs;  // column offsets, i = 0 ...
        std::vector<float> zs;  // row offsets, j = 0 ...
    } cases[] = {
        {{3, 2}, {2, 4}, {-2, 0, 2}, {-2, 2}},
        {{1, 1}, {5, 5}, {0}, {0}},
        {{2, 3}, {1, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 0, 0.5f}},
        {{4, 1}, {3, 7}, {-4.5f, -1.5f, 1.5f, 4.5f}, {0}},
    };
    // An origin away from zero on all three axes shows that the offsets are added to the object's
    // position, and that the height is taken over unchanged.
    const glm::vec3 origin(10, 1, -5);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y);
        FormationController* f = MakeFormation(c.size, c.gap, origin);
        const auto& records = f->Records();
        // Fatal, because the loops below index into the records by column and row.
        ASSERT_EQ(records.size(), c.xs.size() * c.zs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            for (size_t j = 0; j < c.zs.size(); ++j) {
                // Records run column by column, with the row changing fastest. In the 3 x 2 case,
                // column 2 and row 1 give 1 + 2 x 2 = 5, the last of the six records.
                const glm::mat4& m = records[j + i * c.zs.size()].mat;
                // Exact comparison holds here because every offset in the table is a multiple of a
                // half, which floats store without rounding. A gap such as 0.1 would need a
                // tolerance.
                EXPECT_EQ(glm::vec3(m[3]), origin + glm::vec3(c.xs[i], 0, c.zs[j]))
                    << "column " << i << " row " << j;
                // No rotation, scale 1.
                EXPECT_EQ(glm::mat3(m), glm::mat3(1.0f));
            }
        }
        // What was uploaded is what is kept, and the arguments count every figure.
        std::vector<FormationController::MeshProperties> uploaded(records.size());
        // A formation record is a bare 4 x 4 float matrix, 16 x 4 = 64 bytes. The sphere's record
        // adds a float and takes 68.
        ASSERT_TRUE(
            device.ReadBuffer(f->PropertiesBuffer(), 0, uploaded.size() * 64, uploaded.data()));
        EXPECT_EQ(std::memcmp(uploaded.data(), records.data(), uploaded.size() * 64), 0);
        const engine::IndirectArgs args = ArgsOf(f->ArgsBuffer());
        EXPECT_EQ(args.indexCount, 36u);
        EXPECT_EQ(args.instanceCount, records.size());
        EXPECT_EQ(args.firstIndex, 0u);
        EXPECT_EQ(args.baseVertex, 0);
        EXPECT_EQ(args.reserved, 0u);
        scene.Destroy(&f->GetObject());
    }
}

// The records hold world positions fixed when the formation woke. Moving the object afterwards
// shifts the bounds and nothing else.
TEST_F(CrowdComponentsTest, FormationBoundsFollowTheObjectButTheFiguresStay) {
    FormationController* f = MakeFormation({2, 2}, {1, 1}, {0, 0, 0});
    Frame();
    // Copied by value before the move, so the later comparison has the old position to hold
    // against.
    const glm::vec3 first = glm::vec3(f->Records()[0].mat[3]);
    f->GetTransform().SetPosition({0, 0, 40});
    Frame();
    EXPECT_EQ(f->Bounds().center, glm::vec3(0, 0, 40));
    EXPECT_EQ(f->Bounds().size, glm::vec3(500.0f));  // boundRange 5 x 100
    EXPECT_EQ(glm::vec3(f->Records()[0].mat[3]), first);
    // The child renderer gave its mesh and does not draw a figure of its own.
    EXPECT_EQ(device.Stats().drawCalls, 1u);
    // The 2 x 2 block arrives as one draw of four instances. A figure drawn by the child renderer
    // itself would have made it two draws.
    EXPECT_EQ(device.LastDrawList()[0].instances, 4u);
}

TEST_F(CrowdComponentsTest, SphereFiguresStandOnTheSphereFacingOutward) {
    const glm::vec3 centre(3, 4, 5);
    BossCreator* boss = MakeSphere(500, 12.0f, centre);
    boss->minScale = 0.5f;
    boss->maxScale = 2.0f;
    Frame();
    ASSERT_EQ(boss->Records().size(), 500u);
    // Both start outside the allowed 0.5 to 2 on the wrong side, so the first figure replaces them
    // and the results come from real records.
    float lowest = 10, highest = 0;
    // A set drops duplicates, so its size is the number of different offsets and not the number of
    // figures.
    std::set<float> offsets;
    for (const BossCreator::MeshProperties& p : boss->Records()) {
        const glm::vec3 at = glm::vec3(p.mat[3]);
        // Dividing by the range of 12 turns a point on the surface into a unit vector, which
        // serves below as the outward direction as well.
        const glm::vec3 d = (at - centre) / 12.0f;
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
        // Column 1 of the matrix is the figure's y axis after rotation and scaling. Its length is
        // therefore the scale and its direction is the figure's up.
        const glm::vec3 up = glm::vec3(p.mat[1]);
        const float scale = glm::length(up);
        EXPECT_GE(scale, 0.5f - 1e-5f);
        EXPECT_LE(scale, 2.0f + 1e-5f);
        lowest = std::min(lowest, scale);
        highest = std::max(highest, scale);
        // The figure's up axis points away from the centre; scale is uniform.
        EXPECT_NEAR(glm::dot(up / scale, d), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec3(p.mat[0])), scale, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec3(p.mat[2])), scale, 1e-4f);
        EXPECT_GE(p.offset, 0.0f);
        EXPECT_LE(p.offset, 1.0f);
        offsets.insert(p.offset);
    }
    // The draws are random: scales spread over the range, offsets differ.
    EXPECT_LT(lowest, 0.6f);
    EXPECT_GT(highest, 1.9f);
    // Less than 500, which leaves room for a few equal draws while still failing if figures share
    // offsets in groups.
    EXPECT_GT(offsets.size(), 450u);
    EXPECT_EQ(boss->Bounds().center, centre);
    EXPECT_EQ(boss->Bounds().size, glm::vec3(13000.0f));
    const engine::IndirectArgs args = ArgsOf(boss->ArgsBuffer());
    EXPECT_EQ(args.instanceCount, 500u);
    EXPECT_EQ(args.indexCount, 36u);
    // One 64-byte matrix and one 4-byte offset per figure, packed without padding.
    EXPECT_EQ(device.BufferSize(boss->PropertiesBuffer()), 500u * 68u);
}

TEST_F(CrowdComponentsTest, HeadingsAroundTheNormalAreRandom) {
    // Figures on the top of the sphere all have up = +y; their facing must still vary.
    BossCreator* boss = MakeSphere(400, 1.0f);
    Frame();
    std::set<int> headings;
    for (const BossCreator::MeshProperties& p : boss->Records()) {
        const glm::vec3 d = glm::vec3(p.mat[3]);
        // Keeps the cap around the top, where up is within about 18 degrees of +y. On an evenly
        // covered sphere the cap is (1 - 0.95) / 2 = 2.5 percent of the surface, so around 10 of
        // the 400 figures get through.
        if (d.y < 0.95f) continue;
        const glm::vec3 forward = glm::normalize(glm::vec3(p.mat[2]));
        // atan2 gives -pi to pi. Doubling it and rounding down sorts the headings into buckets of
        // half a radian, numbered -7 to 6. A heading of 0.7 gives 1.4 and lands in bucket 1.
        headings.insert(static_cast<int>(std::floor(std::atan2(forward.x, forward.z) * 2.0f)));
    }
    EXPECT_GE(headings.size(), 5u);  // spread over most of the circle
}

TEST_F(CrowdComponentsTest, OneDrawPerComponentWhateverThePopulation) {
    for (int population : {1, 10, 1000}) {
        SCOPED_TRACE(population);
        BossCreator* boss = MakeSphere(population, 5.0f);
        FormationController* formation = MakeFormation({population, 3}, {1, 1});
        SnowInstancing* snow = MakeSnow(std::min(population, 1000));
        // Runs one frame before the measured one, so the counts come from a frame in which the
        // crowds already exist and do not depend on their start.
        Frame();
        const engine::FrameStats& stats = Frame();
        EXPECT_EQ(stats.drawCalls, 3u);
        // The sphere and the formation draw through argument buffers. Snow is the third draw and
        // is instanced directly, so it does not count here.
        EXPECT_EQ(stats.indirectDraws, 2u);
        // A multiset, because the sphere and the snow have equal populations. At population 10 the
        // draws hold 10, 30 and 10 instances, and a plain set would merge the two tens.
        std::multiset<uint64_t> instances;
        for (const engine::DrawRecord& d : device.LastDrawList())
            instances.insert(d.instances);
        EXPECT_EQ(instances,
                  (std::multiset<uint64_t>{static_cast<uint64_t>(population),
                                           static_cast<uint64_t>(population) * 3,
                                           static_cast<uint64_t>(std::min(population, 1000))}));
        // The crowds go before the next population is tried, otherwise their draws would add to
        // the three expected there.
        scene.Destroy(&boss->GetObject());
        scene.Destroy(&formation->GetObject());
        scene.Destroy(&snow->GetObject());
        Frame();
    }
}

TEST_F(CrowdComponentsTest, EmptyPopulationsAllocateAndDrawNothing) {
    // Taken before the crowds are made, so the comparison does not depend on what the fixture
    // itself holds.
    const size_t buffersBefore = device.LiveBufferCount();
    BossCreator* boss = MakeSphere(0, 5.0f);
    // Columns and rows are tested at zero separately. Either one makes the product zero, and a
    // check of just one of them would let the other through.
    FormationController* noColumns = MakeFormation({0, 4}, {1, 1});
    FormationController* noRows = MakeFormation({4, 0}, {1, 1});
    SnowInstancing* snow = MakeSnow(0);
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 0u);
    EXPECT_EQ(device.LiveBufferCount(), buffersBefore);
    EXPECT_TRUE(boss->Records().empty());
    EXPECT_TRUE(noColumns->Records().empty());
    EXPECT_TRUE(noRows->Records().empty());
    EXPECT_TRUE(snow->Flakes().empty());
    // A crowd with nobody in it must keep null handles, not handles to buffers of size zero.
    EXPECT_FALSE(boss->ArgsBuffer());
    EXPECT_FALSE(noColumns->PropertiesBuffer());
}

TEST_F(CrowdComponentsTest, DisablingReleasesTheBuffersForGood) {
    BossCreator* boss = MakeSphere(20, 5.0f);
    FormationController* formation = MakeFormation({3, 3}, {1, 1});
    Frame();
    ASSERT_EQ(device.Stats().drawCalls, 2u);
    // Copies the handles while the components still have them. After disabling, the copies are the
    // means of asking the device whether the old buffers are gone.
    struct Crowd {
        engine::Component* component;
        engine::BufferHandle properties, args;
    } crowds[] = {{boss, boss->PropertiesBuffer(), boss->ArgsBuffer()},
                  {formation, formation->PropertiesBuffer(), formation->ArgsBuffer()}};
    for (const Crowd& c : crowds) {
        ASSERT_TRUE(c.properties && c.args);
        c.component->SetEnabled(false);
        // The device reports size 0 for a handle whose buffer has been destroyed, which is how a
        // release is told from a handle that was merely dropped.
        EXPECT_EQ(device.BufferSize(c.properties), 0u) << c.component->TypeName();
        EXPECT_EQ(device.BufferSize(c.args), 0u) << c.component->TypeName();
    }
    EXPECT_EQ(device.LiveBufferCount(), 0u);
    EXPECT_EQ(Frame().drawCalls, 0u);
    // Enabled again they stay without buffers and draw nothing until made anew.
    for (const Crowd& c : crowds)
        c.component->SetEnabled(true);
    // Two frames rather than one, so that a rebuild or draw delayed until the second frame would
    // show up as well.
    Frames(2);
    EXPECT_EQ(device.Stats().drawCalls, 0u);
    EXPECT_EQ(device.LiveBufferCount(), 0u);
    EXPECT_FALSE(boss->PropertiesBuffer());
    EXPECT_FALSE(formation->ArgsBuffer());
}

TEST_F(CrowdComponentsTest, FramesThatAreNotRenderedQueueTheCrowdsOnceAndARenderAfterIsSafe) {
    BossCreator* boss = MakeSphere(10, 5.0f);
    MakeFormation({2, 2}, {1, 1});
    MakeSnow(20);
    EXPECT_EQ(Frame().drawCalls, 3u);
    // Nothing renders for a while (a headless run): the crowds queue their draws once.
    for (int i = 0; i < 5; ++i)
        scene.Frame(1.0f / 60.0f);
    // Three, one for each crowd, and not the 15 that five frames of three crowds would pile up.
    // Without this limit, a run that never renders would grow the queue every frame.
    EXPECT_EQ(engine::Graphics::Pending().size(), 3u);
    // A crowd goes while its draw still waits; rendering then draws what it left, safely.
    scene.Destroy(&boss->GetObject());
    scene.Frame(1.0f / 60.0f);
    engine::SceneRenderer::RenderFrame(*context, scene, {540, 960});
    EXPECT_EQ(device.Stats().drawCalls, 3u);
    EXPECT_TRUE(engine::Graphics::Pending().empty());
    // Rendered again every frame, the crowds that are left draw every frame.
    EXPECT_EQ(Frame().drawCalls, 2u);
    EXPECT_EQ(Frame().drawCalls, 2u);
}

TEST_F(CrowdComponentsTest, SnowFillsItsVolumeAndHandsTheMaterialItsValues) {
    engine::GameObject* o = scene.CreateObject("Snow");
    o->GetTransform().SetPosition({0, 10, 0});
    auto* snow = o->AddComponent<SnowInstancing>();
    snow->population = 800;
    // The x and z sizes are half extents around the object, while y runs upwards from it. At (0,
    // 10, 0) with sizes 4, 2 and 6, flakes lie in -4 to 4, 10 to 12 and -6 to 6.
    snow->sizeX = 4;
    snow->sizeY = 2;
    snow->sizeZ = 6;
    snow->minIndex = 1;
    snow->maxIndex = 3;
    snow->windDirection = {0.5f, -1, 0};
    Frame();
    ASSERT_EQ(snow->Flakes().size(), 800u);
    std::set<int> sprites;
    for (const SnowInstancing::Flake& f : snow->Flakes()) {
        const glm::vec3 at = glm::vec3(f.mat[3]);
        EXPECT_LE(std::abs(at.x), 4.0f);
        EXPECT_GE(at.y, 10.0f);
        EXPECT_LE(at.y, 12.0f);
        EXPECT_LE(std::abs(at.z), 6.0f);
        const float scale = glm::length(glm::vec3(f.mat[0]));
        EXPECT_GE(scale, 0.3f - 1e-5f);
        EXPECT_LE(scale, 0.7f + 1e-5f);
        EXPECT_GE(f.speed, 0.8f);
        EXPECT_LE(f.speed, 1.2f);
        // The index is kept as a float, the form in which it is handed to the material, and is
        // cast back to count whole sprites.
        sprites.insert(static_cast<int>(f.spriteIndex));
    }
    // Both ends of the index range come out, nothing outside it.
    EXPECT_EQ(sprites, (std::set<int>{1, 2, 3}));
    ASSERT_TRUE(snow->DrawMaterial());
    EXPECT_EQ(snow->DrawMaterial()->GetVector("_SnowDir"), glm::vec4(0.5f, -1, 0, 0));
    const engine::PropertyBlock& block = *snow->DrawProperties();
    // get_if yields null for a value of another type as well as for a null pointer, so the
    // assertion below covers both a missing property and one of the wrong kind.
    const auto* speeds = std::get_if<std::vector<float>>(block.Find("_SnowSpeedVar"));
    const auto* indices = std::get_if<std::vector<float>>(block.Find("_SpriteIndex"));
    ASSERT_TRUE(speeds && indices);
    ASSERT_EQ(speeds->size(), 800u);
    ASSERT_EQ(indices->size(), 800u);
    // Comparing one flake by its index shows that the arrays keep the order of the flakes, so that
    // speed and sprite belong to the same instance as the matrix.
    EXPECT_EQ((*speeds)[17], snow->Flakes()[17].speed);
    EXPECT_EQ((*indices)[17], snow->Flakes()[17].spriteIndex);
    // The sprite strip was loaded for the flakes.
    EXPECT_TRUE(block.GetTexture("_MainTex"));
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(device.LastDrawList()[0].instances, 800u);
    EXPECT_EQ(device.LastDrawList()[0].pass, engine::RenderPass::Transparent);
}

TEST_F(CrowdComponentsTest, SnowBeyondOneInstancedDrawIsCutWithAWarning) {
    // Marks the current end of the log, so that a message left by an earlier test cannot satisfy
    // the search below.
    const uint64_t since = engine::Log::NextIndex();
    SnowInstancing* snow = MakeSnow(5000);
    Frame();
    EXPECT_EQ(snow->Flakes().size(), static_cast<size_t>(SnowInstancing::kMaxFlakes));
    EXPECT_TRUE(engine::Log::Contains("5000 flakes are more than one instanced draw holds",
                                      engine::LogLevel::Warning, since));
    // Snow keeps its flakes: disabled it lets the buffer go, enabled it uploads them again.
    snow->SetEnabled(false);
    // Zero also tells that the flakes use no other device buffer while the snow is disabled.
    EXPECT_EQ(device.LiveBufferCount(), 0u);
    snow->SetEnabled(true);
    EXPECT_EQ(Frame().drawCalls, 1u);
}

TEST_F(CrowdComponentsTest, TestRandomTimeOffsetGivesEachRendererItsOwnOffset) {
    auto shared = std::make_shared<engine::Material>(context->Programs().lit, "Zombie");
    engine::GameObject* root = scene.CreateObject("Preview");
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* child = scene.CreateObject("Z" + std::to_string(i), root);
        auto* r = child->AddComponent<engine::MeshRenderer>();
        r->mesh = cube;
        // All eight renderers start from the same material. Writing an offset straight into it
        // would give every figure the same one, so the component has to copy it first.
        r->sharedMaterial = shared;
        renderers.push_back(r);
    }
    root->AddComponent<TestRandomTimeOffset>();
    Frame();
    std::set<float> offsets;
    for (engine::MeshRenderer* r : renderers) {
        ASSERT_NE(r->sharedMaterial, shared);  // its own copy
        // The default of -1 lies outside the allowed 0 to 2, so a copy that never received an
        // offset fails the next check.
        const float offset = r->sharedMaterial->GetFloat("_TimeOffset", -1);
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(offset, 2.0f);
        offsets.insert(offset);
    }
    EXPECT_EQ(offsets.size(), renderers.size());
    // The shared material must stay untouched, since other objects may be drawn with it.
    EXPECT_FALSE(shared->Has("_TimeOffset"));
}

TEST_F(CrowdComponentsTest, TestComponentChecksTheJointLists) {
    auto joint = [&](const char* name, glm::vec3 at) {
        engine::GameObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(at);
        return o;
    };
    engine::GameObject* a = joint("A", {1, 0, 0});
    engine::GameObject* b = joint("B", {0, 2, 0});
    engine::GameObject* c = joint("C", {0, 0, 3});
    engine::GameObject* bindA = joint("BindA", {0, 0, 0});
    engine::GameObject* bindB = joint("BindB", {0, 1, 0});
    engine::GameObject* bindC = joint("BindC", {0, 0, 1});

    const uint64_t since = engine::Log::NextIndex();
    auto* mismatched = scene.CreateObject("Mismatched")->AddComponent<game::Test>();
    // Two joints against one bind joint: this component must log the error and produce no result,
    // while the valid one beside it still runs in the same frame.
    mismatched->joints = {a, b};
    mismatched->bindPoseJoints = {bindA};
    auto* check = scene.CreateObject("Check")->AddComponent<game::Test>();
    check->joints = {a, b, c};
    check->bindPoseJoints = {bindA, bindB, bindC};
    Frame();
    EXPECT_TRUE(engine::Log::Contains("The number of joints and bind pose joints must match.",
                                      engine::LogLevel::Error, since));
    EXPECT_FALSE(mismatched->Landed());
    // Each skin matrix is a pure translation here: (1,0,0), (0,1,0), (0,0,2).
    ASSERT_TRUE(check->Landed());
    // Each joint contributes its position minus its bind position, for B (0, 2, 0) - (0, 1, 0) =
    // (0, 1, 0). The three contributions add up to (1, 1, 2). An average would have given a third
    // of that.
    EXPECT_EQ(check->Origin(), glm::vec3(1, 1, 2));
    EXPECT_TRUE(engine::Log::Contains("The origin lands at (1.000, 1.000, 2.000).", since));
}

TEST_F(CrowdComponentsTest, RandomAnimCycleOffsetsTheAnimatorAmongItsChildren) {
    auto controller = std::make_shared<engine::AnimatorController>();
    std::string error;
    // The state names CycleOffset as the parameter for its cycle offset. The test then only has to
    // read that parameter to see whether the component reached the animator.
    ASSERT_TRUE(engine::ParseAnimatorController(
        R"({"name": "Walker", "parameters": [{"name": "CycleOffset", "type": "float"}],
            "defaultState": "Walk", "states": [{"name": "Walk", "cycleOffsetParameter": "CycleOffset"}],
            "transitions": []})",
        "Walker.controller.json", *controller, error))
        << error;
    std::vector<std::pair<RandomAnimCycle*, Animator*>> figures;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* root = scene.CreateObject("Walker");
        // The animator sits on a child and RandomAnimCycle on the parent, so the component must
        // search below its own object.
        engine::GameObject* body = scene.CreateObject("Body", root);
        auto* animator = body->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController(controller));
        figures.push_back({root->AddComponent<RandomAnimCycle>(), animator});
    }
    const uint64_t since = engine::Log::NextIndex();
    // With no animator to be found, the component still picks its offset and only warns. A missing
    // child must not stop the frame.
    auto* lonely = scene.CreateObject("Lonely")->AddComponent<RandomAnimCycle>();
    Frame();
    std::set<float> offsets;
    for (auto [cycle, animator] : figures) {
        EXPECT_GE(cycle->ChosenOffset(), 0.0f);
        EXPECT_LE(cycle->ChosenOffset(), 2.0f);
        EXPECT_EQ(animator->GetFloat("CycleOffset"), cycle->ChosenOffset());
        offsets.insert(cycle->ChosenOffset());
    }
    EXPECT_EQ(offsets.size(), figures.size());
    EXPECT_GE(lonely->ChosenOffset(), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("RandomAnimCycle on 'Lonely': no animator among its children",
                                      engine::LogLevel::Warning, since));
}

// A plain TEST, since creating components by name needs neither a scene nor a device.
TEST(PresentationRegistryTest, EveryComponentIsRegisteredByItsName) {
    RegisterPresentationComponents();
    for (const char* name :
         {"AnimatorTextureBaker", "BakedAnimationRenderer", "BossCreator", "FormationController",
          "SnowInstancing", "RandomAnimCycle", "TestRandomTimeOffset", "Test"}) {
        std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(name);
        ASSERT_TRUE(made) << name;
        // The name used for creation and the component's own TypeName() must agree, or a component
        // saved under one could not be created again from the other.
        EXPECT_EQ(made->TypeName(), name);
    }
}

}  // namespace
}  // namespace game::testing
