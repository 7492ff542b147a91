// Creatures of the battle in a real window under Xvfb (Mesa's software renderer), set up as the
// battle sets them up: the creature object on the "Creature" layer with its "Model" child holding
// the kind's CreatureLook and BakedAnimationRenderer on the battle's creature material, carried
// by a movement group, seen by the battle's camera through the battle's fog, presented by the
// program's presenter and read back from its screenshot as a player's picture is. The kinds are
// drawn with one instanced call each, whatever their number, and so are the soldiers on the
// wall, whatever their weapons. The battle's explosion, from its
// pool template, flashes, burns, smokes and clears in the same picture. With BULWARK_SHOTS set
// to a folder, the pictures are kept there to be looked at.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/platform/WindowedPresenter.h"
#include "engine/render/Bitmap.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/Effect_Explosion.h"
#include "game/battle/RegisterBattleComponents.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/CreatureLook.h"
#include "game/presentation/PresentationCaches.h"
#include "game/presentation/RegisterPresentationComponents.h"

namespace game::testing {
namespace {

constexpr int kCreatureLayer = 8;  // the battle's "Creature" layer

class BattleCreatureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run through xvfb-run.sh";
        std::string error;
        engine::WindowDesc desc;
        desc.vsync = false;
        desc.title = "Bulwark battle creatures test";
        presenter = engine::WindowedPresenter::Create(desc, &ui, &error);
        ASSERT_TRUE(presenter) << error;
        engine::RegisterRenderLoaders(catalogue);
        engine::Services::Get().assets = &catalogue;
        scene.AddSystem(&ui);
        // The battle's main view and its dusk.
        engine::GameObject* eye = scene.CreateObject("MainCamera");
        eye->tag = "MainCamera";
        eye->GetTransform().SetPosition({0.0f, 5.5f, -10.0f});
        eye->GetTransform().SetLocalEulerAngles({16.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 55.0f;
        camera->farClipPlane = 400.0f;
        camera->backgroundColor = {0.33f, 0.29f, 0.36f, 1.0f};
        engine::GameObject* sun = scene.CreateObject("Sun");
        sun->GetTransform().LookAt({0.3f, -1.0f, 0.6f});
        sun->AddComponent<engine::Light>();
        engine::RenderSettings& settings = engine::RenderSettings::Get();
        settings.fog = true;
        settings.fogColor = {0.33f, 0.29f, 0.36f, 1.0f};
        settings.fogStartDistance = 14.0f;
        settings.fogEndDistance = 95.0f;
        group = scene.CreateObject("movementGrp_Normal");
        group->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    }
    void TearDown() override {
        scene.Clear();
        ClearPresentationCaches();
        engine::Services::Get().assets = nullptr;
        engine::RenderSettings::Get() = engine::RenderSettings{};
        presenter.reset();
    }

    // A creature of `kind` as its template builds it, placed at `at` in the world under the
    // movement group and facing the wall (-z), as a running creature is.
    engine::GameObject* Creature(const std::string& kind, glm::vec3 at, float attackPos = 1.6f,
                                 float length = 1.2f) {
        engine::GameObject* creature = scene.CreateObject(kind, group);
        creature->layer = kCreatureLayer;
        creature->SetActive(false);
        creature->GetTransform().SetPosition(at);
        creature->GetTransform().SetLocalEulerAngles({0.0f, -180.0f, 0.0f});
        engine::GameObject* body = scene.CreateObject("Model", creature);
        auto* look = body->AddComponent<CreatureLook>();
        look->model = "models/creatures/" + kind + ".glb";
        look->length = length;
        look->startTime = 0.4f;
        look->timeOffset = 0.3f;
        look->attackPos = attackPos;
        auto* renderer = body->AddComponent<BakedAnimationRenderer>();
        renderer->material = catalogue.Resolve("materials/battle/Creature.material", "material");
        EXPECT_TRUE(renderer->material);
        creature->SetActive(true);
        return creature;
    }

    // The battle's components and pool templates, as the program registers them.
    void UseBattleTemplates() {
        engine::RegisterRenderComponents();
        RegisterPresentationComponents();
        RegisterBattleComponents();
        catalogue.RegisterLoader("template", std::make_shared<engine::TemplateLoader>());
    }
    // An explosion of the battle from its pool template (the big one unless named), gone off
    // at `at`.
    engine::GameObject* Explosion(glm::vec3 at, const std::string& kind = "Effect_Explosion_Big") {
        auto asset = catalogue.Resolve("templates/battle/pool/" + kind + ".json", "template");
        EXPECT_TRUE(asset);
        if (!asset) return nullptr;
        std::string error;
        engine::GameObject* explosion =
            engine::InstantiateTemplate(scene, *asset, nullptr, catalogue, &error);
        EXPECT_TRUE(explosion) << error;
        if (!explosion) return nullptr;
        explosion->GetComponent<Effect_Explosion>()->effectSound.clear();  // no sound pool here
        explosion->GetTransform().SetPosition(at);
        explosion->SetActive(true);
        return explosion;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            presenter->PumpEvents();
            engine::Input::Get().BeginFrame();
            scene.Frame(1.0f / 60.0f);
            presenter->Present(scene);
        }
    }
    engine::Bitmap Screenshot(const std::string& name) {
        std::string error;
        const std::string file =
            (std::filesystem::temp_directory_path() /
             ("bulwark-battle-creatures-" + std::to_string(::getpid()) + "-" + name + ".png"))
                .string();
        EXPECT_TRUE(presenter->Screenshot(file, &error)) << error;
        engine::Bitmap image = engine::Bitmap::Load(file, &error);
        EXPECT_FALSE(image.Empty()) << error;
        if (const char* keep = std::getenv("BULWARK_SHOTS")) {
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove(file);
        return image;
    }
    // The mean colour of a box round the screen point of `world`.
    glm::vec3 Mean(const engine::Bitmap& image, glm::vec3 world, int half) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        const int cx = static_cast<int>(p.x);
        const int cy = image.height - 1 - static_cast<int>(p.y);
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y) {
            for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x) {
                sum += glm::vec3(image.At(x, y));
                ++n;
            }
        }
        return n ? sum / static_cast<float>(n) : sum;
    }
    // Pixels of a box round the screen point of `world` that differ between the two pictures.
    int Changed(const engine::Bitmap& a, const engine::Bitmap& b, glm::vec3 world, int half) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        const int cx = static_cast<int>(p.x);
        const int cy = a.height - 1 - static_cast<int>(p.y);
        int changed = 0;
        for (int y = std::max(0, cy - half); y < std::min(a.height, cy + half); ++y) {
            for (int x = std::max(0, cx - half); x < std::min(a.width, cx + half); ++x) {
                const glm::ivec4 d = glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y));
                changed += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 30;
            }
        }
        return changed;
    }

    engine::UiSystem ui;
    std::unique_ptr<engine::WindowedPresenter> presenter;
    engine::ContentFS content{BULWARK_SHIPPED_CONTENT};
    engine::AssetCatalogue catalogue{content};
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    engine::GameObject* group = nullptr;
};

TEST_F(BattleCreatureWindowTest, ACreatureBeforeTheWallShowsInThePresentedPicture) {
    struct Case {
        const char* kind;
        glm::vec3 at;     // world position (the group stands at z = 4)
        float attackPos;  // below this z the creature plays its attack
        const char* what;
    };
    const Case cases[] = {
        {"M_Zombie_01", {0.0f, 0.0f, 14.0f}, 1.6f, "running up the middle"},
        {"F_Zombie_01", {-3.0f, 0.0f, 24.0f}, 1.6f, "running in the fog"},
        {"M_Zombie_01", {2.5f, 0.0f, 3.0f}, 6.0f, "attacking at the wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.what);
        Frames(3);
        const engine::Bitmap before = Screenshot("before");
        engine::GameObject* creature = Creature(c.kind, c.at, c.attackPos);
        Frames(3);
        const engine::Bitmap after = Screenshot("after");
        ASSERT_EQ(before.width, after.width);
        // The body's middle, about a metre up: a zombie there covers a good part of a small box.
        EXPECT_GT(Changed(before, after, c.at + glm::vec3(0.0f, 0.9f, 0.0f), 6), 20)
            << "the creature changes the picture where it stands";
        EXPECT_EQ(Changed(before, after, c.at + glm::vec3(0.0f, 6.0f, 0.0f), 6), 0)
            << "and nothing well above it";
        scene.Destroy(creature);
        Frames(1);
    }
}

TEST_F(BattleCreatureWindowTest, DrawCallsStayWithTheKindsNotTheCreaturesOrTheEffects) {
    // Two creature kinds in a block before the wall and explosions going off among them: 10
    // creatures and one explosion, then 400 creatures of the same kinds and six explosions.
    UseBattleTemplates();
    Frames(2);
    const uint32_t empty = presenter->Device().Stats().drawCalls;
    std::vector<engine::GameObject*> creatures;
    std::vector<engine::GameObject*> explosions;
    auto fill = [&](int n, int blasts) {
        for (int i = static_cast<int>(creatures.size()); i < n; ++i) {
            const float x = static_cast<float>(i % 20) - 9.5f;
            const float z = 8.0f + 1.2f * static_cast<float>(i / 20);
            creatures.push_back(Creature(i % 2 == 0 ? "M_Zombie_01" : "F_Zombie_01", {x, 0.0f, z}));
        }
        for (engine::GameObject* e : explosions)
            scene.Destroy(e);
        explosions.clear();
        for (int i = 0; i < blasts; ++i) {
            explosions.push_back(Explosion({-7.5f + 3.0f * static_cast<float>(i), 0.0f,
                                            10.0f + 4.0f * static_cast<float>(i % 3)}));
        }
        Frames(30);  // the explosions' fire, smoke and debris all showing
        return presenter->Device().Stats();
    };
    const engine::FrameStats few = fill(10, 1);
    const engine::FrameStats many = fill(400, 6);
    std::printf(
        "battle, windowed: nothing %u draws; 10 creatures and 1 explosion %u draws, %llu "
        "instances; 400 creatures and 6 explosions %u draws, %llu instances\n",
        empty, few.drawCalls, static_cast<unsigned long long>(few.instances), many.drawCalls,
        static_cast<unsigned long long>(many.instances));
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_GE(many.instances - few.instances, 390u + 5u * 10u) << "yet all of them drawn";
}

TEST_F(BattleCreatureWindowTest, AnExplosionFlashesBurnsSmokesAndClears) {
    UseBattleTemplates();
    auto asset = catalogue.Resolve("templates/battle/pool/Effect_Explosion_Big.json", "template");
    ASSERT_TRUE(asset);
    std::string error;
    engine::GameObject* explosion =
        engine::InstantiateTemplate(scene, *asset, nullptr, catalogue, &error);
    ASSERT_TRUE(explosion) << error;
    explosion->GetComponent<Effect_Explosion>()->effectSound.clear();  // no sound pool here
    const glm::vec3 at(0.0f, 0.0f, 8.0f);
    explosion->GetTransform().SetPosition(at);
    Frames(2);
    const engine::Bitmap before = Screenshot("explosion_before");
    const glm::vec3 ground = Mean(before, at + glm::vec3(0, 0.8f, 0), 12);
    explosion->SetActive(true);
    struct Moment {
        float at;  // seconds after it went off
        const char* what;
    };
    const Moment moments[] = {{0.05f, "flash"}, {0.3f, "fire"}, {1.5f, "smoke"}, {3.3f, "gone"}};
    float now = 0.0f;
    std::vector<engine::Bitmap> pictures;
    for (const Moment& m : moments) {
        Frames(std::max(1, static_cast<int>((m.at - now) * 60.0f + 0.5f)));
        now = m.at;
        pictures.push_back(Screenshot(std::string("explosion_") + m.what));
    }
    const glm::vec3 flash = Mean(pictures[0], at + glm::vec3(0, 0.8f, 0), 12);
    const glm::vec3 fire = Mean(pictures[1], at + glm::vec3(0, 0.9f, 0), 30);
    const glm::vec3 smoke = Mean(pictures[2], at + glm::vec3(0, 2.0f, 0), 12);
    const auto light = [](glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; };
    EXPECT_GT(light(flash), light(ground) + 90.0f) << "a white-hot flash";
    EXPECT_GT(fire.r, fire.b + 40.0f) << "then fire, warm round its white-hot heart";
    EXPECT_GT(light(fire), light(ground) + 60.0f) << "and bright";
    EXPECT_LT(std::abs(smoke.r - smoke.b), 40.0f) << "then smoke, grey";
    EXPECT_GT(Changed(before, pictures[2], at + glm::vec3(0, 2.0f, 0), 12), 100)
        << "rising over where it went off";
    EXPECT_EQ(Changed(before, pictures[3], at + glm::vec3(0, 1.0f, 0), 40), 0)
        << "and nothing left once it is over";
    // The pool takes it again: it goes off again from its start.
    explosion->SetActive(false);
    explosion->SetActive(true);
    Frames(3);
    const glm::vec3 again = Mean(Screenshot("explosion_again"), at + glm::vec3(0, 0.8f, 0), 12);
    EXPECT_GT(light(again), light(ground) + 90.0f) << "a pooled explosion flashes each time";
}

TEST_F(BattleCreatureWindowTest, EveryExplosionGoesOffAgainEachTimeThePoolTakesIt) {
    UseBattleTemplates();
    const glm::vec3 at(0.0f, 0.0f, 8.0f);
    Frames(2);
    const glm::vec3 ground = Mean(Screenshot("pool_before"), at + glm::vec3(0, 0.6f, 0), 12);
    const auto light = [](glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; };
    for (const char* kind : {"Effect_Explosion_Big", "Effect_CorrosiveExplosion"}) {
        SCOPED_TRACE(kind);
        engine::GameObject* explosion = Explosion(at, kind);
        ASSERT_TRUE(explosion);
        for (int spawn = 0; spawn < 2; ++spawn) {
            Frames(3);
            const glm::vec3 burst =
                Mean(Screenshot(std::string(kind) + "_" + std::to_string(spawn)),
                     at + glm::vec3(0, 0.6f, 0), 12);
            EXPECT_GT(light(burst), light(ground) + 60.0f) << "taken " << spawn + 1 << " times";
            Frames(200);  // over, back to the pool
            explosion->SetActive(false);
            explosion->SetActive(true);
        }
        scene.Destroy(explosion);
        Frames(1);
    }
}

// The wall's soldiers from their shipped models, each with its weapon from the front line's
// templates in the hand's mount, as the battle builds them.
TEST_F(BattleCreatureWindowTest, SoldiersOfEveryWeaponAreOneDrawAndShowInThePicture) {
    UseBattleTemplates();
    engine::Services::Get().content = &content;
    Frames(2);
    const engine::Bitmap empty = Screenshot("no-soldiers");
    const uint32_t emptyDraws = presenter->Device().Stats().drawCalls;
    const std::pair<const char*, const char*> kinds[] = {
        {"Handgun", "Usp"}, {"Shotgun", "M3"}, {"AssaultRifle", "M4"}};
    std::vector<glm::vec3> places;
    auto hire = [&](int n) {
        for (int i = static_cast<int>(places.size()); i < n; ++i) {
            const auto& [kind, weapon] = kinds[i % 3];
            auto model = catalogue.Resolve(
                std::string("resources/Character/Soldier/Prefab_Soldier_") + kind + ".json",
                "template");
            auto arms = catalogue.Resolve(
                std::string("templates/battle/frontline/") + weapon + ".json", "template");
            ASSERT_TRUE(model && arms) << kind;
            std::string error;
            engine::GameObject* soldier =
                engine::InstantiateTemplate(scene, *model, nullptr, catalogue, &error);
            ASSERT_TRUE(soldier) << error;
            engine::GameObject* mount = soldier->Find("WeaponContainer");
            ASSERT_TRUE(mount);
            ASSERT_TRUE(engine::InstantiateTemplate(scene, *arms, mount, catalogue, &error))
                << error;
            const glm::vec3 at(-4.0f + 2.0f * static_cast<float>(i % 5), 0.0f,
                               3.0f + 2.5f * static_cast<float>(i / 5));
            soldier->GetTransform().SetPosition(at);
            soldier->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // to the camera
            places.push_back(at);
        }
        Frames(10);
    };
    hire(3);
    const engine::Bitmap three = Screenshot("three-soldiers");
    const uint32_t threeDraws = presenter->Device().Stats().drawCalls;
    // One draw for the bodies whatever their weapons and clips, one for each part of each
    // weapon's mesh.
    std::vector<engine::MeshRenderer*> renderers;
    scene.FindObjectsOfType(renderers);
    std::set<const engine::Mesh*> weapons;
    uint32_t weaponParts = 0;
    for (const engine::MeshRenderer* r : renderers) {
        if (dynamic_cast<const BatchedFigure*>(r) || !weapons.insert(r->mesh.get()).second)
            continue;
        weaponParts += static_cast<uint32_t>(r->mesh->Data().SubMeshCount());
    }
    ASSERT_EQ(weapons.size(), 3u);
    EXPECT_EQ(threeDraws, emptyDraws + 1 + weaponParts);
    for (const glm::vec3& at : places) {
        EXPECT_GT(Changed(empty, three, at + glm::vec3(0.0f, 1.2f, 0.0f), 6), 20)
            << "the soldier at x = " << at.x << " shows where it stands";
    }
    hire(10);
    EXPECT_EQ(presenter->Device().Stats().drawCalls, threeDraws) << "ten soldiers, as many draws";
    engine::Services::Get().content = nullptr;
}

}  // namespace
}  // namespace game::testing
