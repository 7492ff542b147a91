// Creatures drawn through BakedAnimationRenderer: one instanced call per kind and layer whatever
// the number of creatures, each figure's values taken from its property block (the pool's way)
// or its material, the kind's baked clips on the Creature program, and groups (with their
// buffers) kept for the kind's next creatures until the scene goes.
#include <gtest/gtest.h>

#include <memory>

#include "PresentationFixture.h"
#include "TestModels.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/GlobalShaderValues.h"

namespace game::testing {
namespace {

// Puts creatures into the fixture's scene, draws frames and checks what reached the device: draw
// calls, instance counts, live buffers, textures and the per-figure records. MakeKind prepares a
// model and a material, Spawn builds a creature from them, and Frame draws the scene and returns
// the counts the tests compare. Creatures are given their model, material or look while inactive
// and then activated, since activation is when the renderer sets up its mesh and shared material.
// The batches, the animation library and the global shader values are reached through static
// calls, so what one step leaves there is visible to the next.
class CreatureBatchesTest : public PresentationFixture {
protected:
    struct Kind {
        std::shared_ptr<const engine::Asset> model;
        std::shared_ptr<engine::Material> material;
    };
    // The name also becomes the model asset's name, which the library puts before the clip names,
    // as in "Zombie.Run+Attack+Die.posTex". Two kinds in one test therefore need different names.
    // Only the attack length varies; run is 0.8 s and death 1.5 s for every kind.
    Kind MakeKind(const std::string& name, float attackLength) {
        Kind k;
        k.model = ModelAssetOf(
            MakeArmModel(0.5f, {{"Run", 0.8f}, {"Attack", attackLength}, {"Die", 1.5f}}), name);
        k.material = std::make_shared<engine::Material>(context->Programs().crowd, name);
        // The kind's own loop length, which has to survive on the material the renderer ends up
        // drawing with.
        k.material->SetFloat("_Length", attackLength);
        return k;
    }
    // A creature as a pool makes one: its object, a body with the renderer.
    BakedAnimationRenderer* Spawn(const Kind& kind, glm::vec3 at, int layer = 0) {
        engine::GameObject* creature = scene.CreateObject("Creature");
        // The creature stays inactive until the model and material are set, so the renderer finds
        // both when it is enabled.
        creature->SetActive(false);
        creature->GetTransform().SetPosition(at);
        engine::GameObject* body = scene.CreateObject("Body", creature);
        // The layer goes on the body because that is the object carrying the renderer; the
        // creature above it keeps its default layer.
        body->layer = layer;
        auto* r = body->AddComponent<BakedAnimationRenderer>();
        r->model = kind.model;
        r->sharedMaterial = kind.material;
        creature->SetActive(true);
        return r;
    }
};

TEST_F(CreatureBatchesTest, OneDrawPerKindWhateverTheNumberOfCreatures) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    const Kind giant = MakeKind("Giant", 2.0f);
    for (int perKind : {1, 25, 400}) {
        SCOPED_TRACE(perKind);
        std::vector<BakedAnimationRenderer*> spawned;
        for (int i = 0; i < perKind; ++i) {
            spawned.push_back(Spawn(zombie, {i * 0.5f, 0, 20}));
            spawned.push_back(Spawn(giant, {i * 0.5f, 0, 30}));
        }
        const engine::FrameStats& stats = Frame();
        EXPECT_EQ(stats.drawCalls, 2u);
        EXPECT_EQ(stats.instances, 2u * static_cast<uint64_t>(perKind));
        for (const engine::DrawRecord& d : device.LastDrawList())
            EXPECT_EQ(d.instances, static_cast<uint32_t>(perKind));
        EXPECT_EQ(CreatureBatches::GroupCount(), 2u);
        for (BakedAnimationRenderer* r : spawned)
            scene.Destroy(r->GetObject().Parent());
        Frame();
    }
    EXPECT_EQ(Frame().drawCalls, 0u);
    EXPECT_EQ(CreatureBatches::RendererCount(), 0u);
    // Both groups emptied and keep their buffers for the next wave, until the end of the run.
    EXPECT_EQ(device.LiveBufferCount(), 2u);
    CreatureBatches::Clear();
    EXPECT_EQ(device.LiveBufferCount(), 0u);
}

TEST_F(CreatureBatchesTest, TheRendererIsTheCreaturesMeshRendererWithTheKindsBakes) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    BakedAnimationRenderer* r = Spawn(zombie, {0, 0, 10});
    // The pool finds it as the first mesh renderer of the creature.
    engine::GameObject& creature = *r->GetObject().Parent();
    EXPECT_EQ(creature.GetComponentInChildren<engine::MeshRenderer>(), r);
    // All creatures of the kind share one material, drawn with the Creature program; the kind's
    // own values stay, its clips are baked once under the model's name.
    BakedAnimationRenderer* other = Spawn(zombie, {1, 0, 10});
    ASSERT_TRUE(r->sharedMaterial);
    EXPECT_EQ(r->sharedMaterial, other->sharedMaterial);
    EXPECT_NE(r->sharedMaterial, zombie.material);
    EXPECT_EQ(r->sharedMaterial->program, CrowdPrograms::Get(CrowdProgram::Creature));
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_Length"), 1.2f);
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_RunLength"), 0.8f);
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_DieLength"), 1.5f);
    // Run (0.8 s: 16 samples), attack (1.2 s: 32) and death (1.5 s: 32) stacked in one bake,
    // so a figure reads one pose texture whichever clip it plays.
    BakedAnimationLibrary& library = BakedAnimationLibrary::Get();
    EXPECT_EQ(library.Size(), 1u);
    ASSERT_TRUE(library.Find("Zombie", "Run+Attack+Die"));
    EXPECT_EQ(r->sharedMaterial->GetTexture("_PoseTex"),
              library.Find("Zombie", "Run+Attack+Die")->pose);
    EXPECT_TRUE(r->sharedMaterial->GetTexture("_PoseTex"));
    EXPECT_TRUE(library.Texture("Zombie.Run+Attack+Die.posTex"));
    EXPECT_TRUE(library.Texture("Zombie.Run+Attack+Die.normTex"));
    EXPECT_EQ(r->sharedMaterial->GetVector("_ClipRows"), glm::vec4(0, 16, 48, 0));
    EXPECT_EQ(r->sharedMaterial->GetVector("_ClipFrames"), glm::vec4(16, 32, 32, 0));
    EXPECT_EQ(device.GetTextureDesc(library.Texture("Zombie.Run+Attack+Die.posTex")).height, 80);
    // Each stacked clip holds what a bake of that clip alone holds.
    const BakedAnimation* stacked = library.Find("Zombie", "Run+Attack+Die");
    ASSERT_TRUE(stacked);
    const auto& model = *zombie.model->As<engine::ModelAsset>()->model;
    for (const BakedSection& section : stacked->sections) {
        SCOPED_TRACE(section.clip);
        const BakedAnimation* alone = library.FromModel("Alone", model, 0, section.clip, nullptr);
        ASSERT_TRUE(alone);
        ASSERT_EQ(alone->frames, section.frames);
        const size_t row = static_cast<size_t>(alone->cpuPosition.width) * 4;
        EXPECT_TRUE(std::equal(alone->cpuPosition.texels.begin(), alone->cpuPosition.texels.end(),
                               stacked->cpuPosition.texels.begin() + section.firstRow * row));
        EXPECT_TRUE(std::equal(alone->cpuNormal.texels.begin(), alone->cpuNormal.texels.end(),
                               stacked->cpuNormal.texels.begin() + section.firstRow * row));
        EXPECT_TRUE(std::equal(alone->cpuPose.texels.begin(), alone->cpuPose.texels.end(),
                               stacked->cpuPose.texels.begin() + section.firstRow * row));
    }
}

TEST_F(CreatureBatchesTest, AKindWithoutOneOfItsClipsIsReportedByName) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    // Taken before the creature wakes, so that only messages logged from here on can satisfy the
    // check.
    const uint64_t since = engine::Log::NextIndex();
    engine::GameObject* o = scene.CreateObject("Creature");
    o->SetActive(false);
    auto* r = o->AddComponent<BakedAnimationRenderer>();
    r->model = zombie.model;
    // Only the death clip is renamed; Run and Attack keep the renderer's defaults, which is why
    // they still appear in the expected message.
    r->dieClip = "Explode";
    o->SetActive(true);
    EXPECT_TRUE(engine::Log::Contains(
        "BakedAnimationRenderer on 'Creature': bake of Zombie.Run+Attack+Explode: the model has "
        "no clip \"Explode\"",
        engine::LogLevel::Error, since));
    // It still draws, in its rest shape.
    EXPECT_EQ(Frame().drawCalls, 1u);
}

TEST_F(CreatureBatchesTest, EachFigureCarriesItsOwnValues) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    zombie.material->SetFloat("_AttackPos", 4.5f);  // the kind's default, when the block has none
    // A deathTime of 0 means the block gets no "_DeathTime", and ownAttackPos false means it gets
    // no "_AttackPos", so the first figure must show the material's 4.5 and the others 6.
    const struct {
        glm::vec3 at;
        float startTime, timeOffset, hueShift, electric, deathTime;
        bool ownAttackPos;
    } cases[] = {
        {{0, 0, 30}, 0.0f, 0.25f, -50, 0, 0, false},
        {{2, 0, 12}, 3.5f, 1.0f, 49, 1, 0, true},
        {{-3, 0, 2}, 7.0f, 0.0f, 0, 0, 9.25f, true},
    };
    std::vector<BakedAnimationRenderer*> renderers;
    for (const auto& c : cases) {
        BakedAnimationRenderer* r = Spawn(zombie, c.at);
        engine::PropertyBlock& block = r->GetPropertyBlock();
        block.SetFloat("_StartTime", c.startTime);
        block.SetFloat("_TimeOffset", c.timeOffset);
        // Set as an integer but expected as a float in the record: -50 arrives as -50.0 in look.z.
        block.SetInt("_HueShift", static_cast<int>(c.hueShift));
        block.SetFloat("_Electric", c.electric);
        if (c.ownAttackPos) block.SetFloat("_AttackPos", 6.0f);
        if (c.deathTime > 0) block.SetFloat("_DeathTime", c.deathTime);
        renderers.push_back(r);
    }
    Frame();
    // Records are looked up by mesh and material together. Both are read from the renderer, as the
    // material it draws with is not the one Spawn assigned.
    const auto* records =
        CreatureBatches::LastRecords(renderers[0]->mesh.get(), renderers[0]->sharedMaterial.get());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Records follow no promised order; find the figure by where it stands.
        const CreatureBatches::Record* found = nullptr;
        for (const auto& rec : *records) {
            // The fourth column of the matrix is the position. Exact comparison works because the
            // positions are small whole numbers, and no two figures share one.
            if (glm::vec3(rec.model[3]) == c.at) found = &rec;
        }
        ASSERT_TRUE(found) << i;
        // For the second figure this gives look (3.5, 1, 49, 1) and attack (6, 0, 0, 0).
        EXPECT_EQ(found->look, glm::vec4(c.startTime, c.timeOffset, c.hueShift, c.electric)) << i;
        EXPECT_EQ(found->attack, glm::vec4(c.ownAttackPos ? 6.0f : 4.5f, c.deathTime, 0, 0)) << i;
    }
    // A value set later (the creature reaching the wall) reaches the next frame's record.
    renderers[0]->GetPropertyBlock().SetFloat("_Electric", 1.0f);
    // The move also makes the figure findable: no other stands at (0, 0, 1).
    renderers[0]->GetTransform().SetPosition({0, 0, 1});
    Frame();
    records =
        CreatureBatches::LastRecords(renderers[0]->mesh.get(), renderers[0]->sharedMaterial.get());
    ASSERT_TRUE(records);
    // Without this flag the loop would pass silently if no record stood at the new place.
    bool seen = false;
    for (const auto& rec : *records) {
        if (glm::vec3(rec.model[3]) == glm::vec3(0, 0, 1)) {
            EXPECT_EQ(rec.look.w, 1.0f);
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(CreatureBatchesTest, LayersAreDrawnApartAndCulledByTheCamera) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    // One kind on two layers, so the layer alone can account for the second draw.
    for (int i = 0; i < 5; ++i) {
        Spawn(zombie, {0, 0, 10.0f + i}, 0);
        Spawn(zombie, {0, 0, 20.0f + i}, 3);
    }
    EXPECT_EQ(Frame().drawCalls, 2u);
    // A mask with only bit 3 set, which leaves the five creatures on layer 3 and drops those on
    // layer 0.
    camera->cullingMask = 1 << 3;
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.instances, 5u);
}

TEST_F(CreatureBatchesTest, DisabledCreaturesLeaveTheirGroup) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    std::vector<BakedAnimationRenderer*> spawned;
    for (int i = 0; i < 6; ++i)
        spawned.push_back(Spawn(zombie, {static_cast<float>(i), 0, 10}));
    EXPECT_EQ(Frame().instances, 6u);
    spawned[0]->GetObject().Parent()->SetActive(false);
    spawned[1]->SetEnabled(false);
    EXPECT_EQ(Frame().instances, 4u);
    for (BakedAnimationRenderer* r : spawned)
        r->GetObject().Parent()->SetActive(false);
    EXPECT_EQ(Frame().drawCalls, 0u);
    EXPECT_EQ(device.LiveBufferCount(), 1u) << "the empty group keeps its buffer";
    // Back from the pool: the group is taken up again, with the buffer it had.
    spawned[3]->GetObject().Parent()->SetActive(true);
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.instances, 1u);
    EXPECT_EQ(device.LiveBufferCount(), 1u);
}

// The groups a scene kept go with the scene: another scene made later (even at the same address)
// starts with none, and the buffers are given back.
TEST_F(CreatureBatchesTest, AScenesGroupsGoWithTheScene) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto other = std::make_unique<engine::Scene>();
        engine::GameObject* creature = other->CreateObject("Creature");
        creature->SetActive(false);
        auto* r = creature->AddComponent<BakedAnimationRenderer>();
        r->model = zombie.model;
        r->sharedMaterial = zombie.material;
        creature->SetActive(true);
        other->Frame(1.0f / 60.0f);
        EXPECT_EQ(CreatureBatches::RendererCount(), 1u);
        EXPECT_EQ(device.LiveBufferCount(), 1u) << "the kind's group was made";
        creature->SetActive(false);
        other->Frame(1.0f / 60.0f);
        EXPECT_EQ(device.LiveBufferCount(), 1u) << "kept while the scene lives";
        other.reset();
        EXPECT_EQ(CreatureBatches::RendererCount(), 0u);
        EXPECT_EQ(CreatureBatches::GroupCount(), 0u);
        EXPECT_EQ(device.LiveBufferCount(), 0u);
    }
    // The fixture's own scene still draws as before.
    Spawn(zombie, {0, 0, 10});
    EXPECT_EQ(Frame().drawCalls, 1u);
}

TEST_F(CreatureBatchesTest, ValuesKeptOnACreatureLookCountWhereTheBlockSetsNone) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    engine::GameObject* creature = scene.CreateObject("Creature");
    creature->SetActive(false);
    creature->GetTransform().SetPosition({0, 0, 15});
    engine::GameObject* body = scene.CreateObject("Model", creature);
    auto* look = body->AddComponent<CreatureLook>();
    look->length = 2.0f;
    look->startTime = 4.0f;
    look->timeOffset = 0.75f;
    look->hueShift = -20;
    look->attackPos = 3.5f;
    auto* r = body->AddComponent<BakedAnimationRenderer>();
    // Only the model is taken from the kind. Its material, which carries a length of 1.2, is not
    // assigned, so the 2.0 expected below can come only from the look.
    r->model = zombie.model;  // the kind's material sets no "_Length": the look's counts
    creature->SetActive(true);
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_Length"), 2.0f);
    Frame();
    const auto* records = CreatureBatches::LastRecords(r->mesh.get(), r->sharedMaterial.get());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    // The last value is the look's electric field, which is still at its default here, as is
    // deathTime in the next check.
    EXPECT_EQ((*records)[0].look, glm::vec4(4.0f, 0.75f, -20.0f, 0.0f));
    EXPECT_EQ((*records)[0].attack, glm::vec4(3.5f, 0, 0, 0));
    // Fields are read every frame; a property block value wins over the field.
    look->electric = 1.0f;
    look->deathTime = 7.5f;
    r->GetPropertyBlock().SetFloat("_AttackPos", 9.0f);
    Frame();
    records = CreatureBatches::LastRecords(r->mesh.get(), r->sharedMaterial.get());
    ASSERT_TRUE(records);
    EXPECT_EQ((*records)[0].look.w, 1.0f);
    // The block's 9 replaces the look's 3.5, while 7.5 still comes from the look because the block
    // sets no "_DeathTime".
    EXPECT_EQ((*records)[0].attack, glm::vec4(9.0f, 7.5f, 0, 0)) << "the fall it plays from";
}

TEST_F(CreatureBatchesTest, ACreatureTemplateNeedsOnlyTheLookAndTheRenderer) {
    // The shipped creature templates: a CreatureLook naming the model and the loop, and a
    // BakedAnimationRenderer with no settings of its own.
    engine::ContentFS fs(BULWARK_SHIPPED_CONTENT);
    engine::AssetCatalogue catalogue(fs);
    engine::RegisterRenderLoaders(catalogue);
    engine::Services::Get().assets = &catalogue;
    std::vector<BakedAnimationRenderer*> renderers;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* creature = scene.CreateObject("M_Zombie_01");
        creature->SetActive(false);
        creature->GetTransform().SetPosition({static_cast<float>(i % 8), 0, 20.0f + i / 8});
        engine::GameObject* body = scene.CreateObject("Model", creature);
        auto* look = body->AddComponent<CreatureLook>();
        look->model = "models/creatures/M_Zombie_01.glb";
        look->length = 1.2f;
        renderers.push_back(body->AddComponent<BakedAnimationRenderer>());
        creature->SetActive(true);
    }
    engine::Services::Get().assets = nullptr;
    BakedAnimationRenderer* r = renderers[0];
    ASSERT_TRUE(r->model);
    ASSERT_TRUE(r->mesh);
    EXPECT_EQ(r->mesh->Data().SubMeshCount(), 1u);  // the model's two primitives in one
    EXPECT_EQ(r->mesh->VertexCount(), 1188u);
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_Length"), 1.2f);
    const BakedAnimation* bake = BakedAnimationLibrary::Get().Find("M_Zombie_01", "Run+Attack+Die");
    ASSERT_TRUE(bake);
    EXPECT_EQ(r->sharedMaterial->GetTexture("_PoseTex"), bake->pose);
    EXPECT_TRUE(r->sharedMaterial->GetTexture("_PoseTex"));
    const engine::FrameStats& stats = Frame();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.instances, 40u);
}

TEST(CreatureWithoutRendererTest, ACreatureWithoutARendererTouchesNoModel) {
    // A headless run without a renderer keeps models as paths; the creature must not read one
    // as a model, and draws nothing.
    engine::ContentFS fs(BULWARK_SHIPPED_CONTENT);
    engine::AssetCatalogue catalogue(fs);
    catalogue.RegisterLoader(
        "model", std::make_shared<engine::UndecodedFileLoader>(std::vector<std::string>{".glb"}));
    // Shows that the path does resolve here, so the empty model below is not down to a file that
    // could not be found.
    ASSERT_TRUE(catalogue.Resolve("models/creatures/M_Zombie_01.glb", "model"));
    engine::Services::Get().assets = &catalogue;
    engine::Scene scene;
    engine::GameObject* body = scene.CreateObject("Model");
    body->SetActive(false);
    body->AddComponent<CreatureLook>()->model = "models/creatures/M_Zombie_01.glb";
    auto* r = body->AddComponent<BakedAnimationRenderer>();
    body->SetActive(true);
    scene.Frame(1.0f / 60.0f);
    engine::Services::Get().assets = nullptr;
    EXPECT_FALSE(r->model);
    EXPECT_FALSE(r->mesh);
    EXPECT_EQ(CreatureBatches::GroupCount(), 0u);
    scene.Clear();
}

TEST_F(CreatureBatchesTest, TheFenceStateReachesTheRenderersGlobals) {
    const Kind zombie = MakeKind("Zombie", 1.2f);
    Spawn(zombie, {0, 0, 10});
    // On, off and on again, so a value that is sent only once or never cleared would be noticed.
    for (float fence : {1.0f, 0.0f, 1.0f}) {
        SetGlobalShaderFloat("_ElectricFenceActive", fence);
        Frame();
        // The fallback of -1 tells a value that never arrived from a real 0.
        EXPECT_EQ(device.Globals().GetFloat("_ElectricFenceActive", -1.0f), fence);
    }
    // The value is global and outlives the test, so it is put back to 0 for whatever runs next.
    SetGlobalShaderFloat("_ElectricFenceActive", 0.0f);
}

}  // namespace
}  // namespace game::testing
