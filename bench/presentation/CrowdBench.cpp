// Frame cost of 3 200 animated creatures (eight kinds of 400) in one view on the software
// renderer: drawn through the creature renderer (vertex animation baked into textures, one
// instanced call per kind), the same with one call per creature, the same figures as skinned
// meshes drawn one by one (each posed on the CPU every frame), and one sphere crowd of 3 200 in
// one indirect call; and the cost of baking a clip. Run through tests/render/xvfb-run.sh.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/BossCreator.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/PresentationCaches.h"
#include "game/presentation/VertexBakeCpu.h"

namespace game {
namespace {

constexpr int kPerKind = 400;
const char* kKinds[] = {"F_Zombie_01", "Larva_01",    "Larva_02",           "Larva_03",
                        "M_Zombie_01", "M_Zombie_21", "M_Zombie_Boomer_01", "M_Zombie_Giant_01"};

struct Gpu {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlesDevice> device;
    std::unique_ptr<engine::RenderContext> context;
    engine::ContentFS content{BULWARK_SHIPPED_CONTENT};
    std::vector<std::shared_ptr<const engine::Asset>> kinds;
    glm::ivec2 size{0, 0};
};

Gpu* Get() {
    static Gpu* gpu = [] {
        auto* g = new Gpu;
        std::string error;
        engine::WindowDesc desc;
        desc.title = "Bulwark crowd bench";
        desc.vsync = false;
        g->window = engine::SdlWindow::Create(desc, &error);
        if (!g->window) return static_cast<Gpu*>(nullptr);
        g->device = engine::GlesDevice::Create(&engine::SdlWindow::GetProcAddress, &error);
        if (!g->device) return static_cast<Gpu*>(nullptr);
        g->context = engine::RenderContext::Create(*g->device, &error);
        if (!g->context) return static_cast<Gpu*>(nullptr);
        engine::RenderContext::SetCurrent(g->context.get());
        g->size = g->window->DrawableSize();
        g->device->SetBackBufferSize(g->size.x, g->size.y);
        for (const char* kind : kKinds) {
            const std::string path = std::string("models/creatures/") + kind + ".glb";
            engine::ModelLoader loader;
            auto data = loader.Load(g->content, path, error);
            if (!data) return static_cast<Gpu*>(nullptr);
            auto asset = std::make_shared<engine::Asset>();
            asset->name = kind;
            asset->kind = "model";
            asset->path = path;
            asset->data = data;
            g->kinds.push_back(asset);
        }
        return g;
    }();
    return gpu;
}

// Poses a skinned renderer every frame at its own phase of its kind's run clip, as an animator
// would on the CPU.
class PoseEveryFrame : public engine::Component {
public:
    const engine::GltfModel* model = nullptr;
    const engine::SkinnedClip* clip = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    float phase = 0.0f;
    void Update() override {
        const float t = std::fmod(
            static_cast<float>(GetScene().GetTime().timeSinceLevelLoad) + phase * clip->duration,
            clip->duration);
        Sampler().Sample(model->skeletons[0], clip, t, renderer->jointMatrices);
    }
    static engine::PoseSampler& Sampler() {
        static engine::PoseSampler sampler;
        return sampler;
    }
};

// The scene every variant shares: a camera over an 8 x 400 field of figures, all in view.
struct CrowdScene {
    engine::Scene scene;
    explicit CrowdScene(const Gpu& g) {
        engine::GameObject* cam = scene.CreateObject("Camera");
        cam->tag = "MainCamera";
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->farClipPlane = 400.0f;
        cam->GetTransform().SetPosition({0.0f, 62.0f, -26.0f});
        cam->GetTransform().LookAt({0.0f, 0.0f, 33.0f});
        scene.CreateObject("Light")->AddComponent<engine::Light>()->GetTransform().LookAt(
            {0.3f, -1.0f, 0.5f});
        (void)g;
    }
    ~CrowdScene() {
        scene.Clear();
        ClearPresentationCaches();
    }
    // Creature i of kind k: 40 columns, 80 rows, kinds in bands of ten rows.
    static glm::vec3 Place(int k, int i) {
        const int index = k * kPerKind + i;
        return {(static_cast<float>(index % 40) - 19.5f) * 0.9f, 0.0f,
                static_cast<float>(index / 40) * 0.9f};
    }
    const engine::FrameStats& Frame(Gpu& g) {
        scene.Frame(1.0f / 60.0f);
        engine::SceneRenderer::RenderFrame(*g.context, scene, g.size);
        g.device->Finish();
        return g.device->Stats();
    }
};

void Report(benchmark::State& state, const engine::FrameStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["figures"] = static_cast<double>(s.instances);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Vertex-animated creatures through BakedAnimationRenderer. `ownMaterials` gives each its own
// material, so each is drawn alone (the same shader work, no instancing).
void AddBaked(Gpu* g, CrowdScene& crowd, bool ownMaterials) {
    engine::Random random(7);
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < kPerKind; ++i) {
            engine::GameObject* o = crowd.scene.CreateObject(kKinds[k]);
            o->SetActive(false);
            o->GetTransform().SetPosition(CrowdScene::Place(k, i));
            o->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* r = o->AddComponent<BakedAnimationRenderer>();
            r->model = g->kinds[static_cast<size_t>(k)];
            r->GetPropertyBlock().SetFloat("_TimeOffset", random.Range(0.0f, 1.0f));
            r->GetPropertyBlock().SetInt("_HueShift", random.Range(-50, 50));
            o->SetActive(true);
            if (ownMaterials) r->GetMaterial();  // its own copy: drawn in a group of its own
        }
    }
}

// The figures' frame on the CPU and the renderer's, ending when the GPU is done; or, with
// `sceneOnly`, the scene's frame alone (updates, poses, instance records; nothing drawn).
void Measure(benchmark::State& state, Gpu* g, CrowdScene& crowd, bool sceneOnly) {
    crowd.Frame(*g);  // bakes and uploads happen here, before the measured frames
    for (auto _ : state) {
        if (sceneOnly) {
            crowd.scene.Frame(1.0f / 60.0f);
            engine::Graphics::ClearPending();
        } else {
            crowd.Frame(*g);
        }
    }
    Report(state, g->device->Stats());
}

void RunBaked(benchmark::State& state, bool ownMaterials, bool sceneOnly = false) {
    Gpu* g = Get();
    if (!g) return state.SkipWithError("no window, GL or content");
    CrowdScene crowd(*g);
    AddBaked(g, crowd, ownMaterials);
    Measure(state, g, crowd, sceneOnly);
}

void BM_CreaturesBakedInstanced(benchmark::State& state) {
    RunBaked(state, false);
}
void BM_CreaturesBakedOneDrawEach(benchmark::State& state) {
    RunBaked(state, true);
}
void BM_CreaturesBakedSceneOnly(benchmark::State& state) {
    RunBaked(state, false, true);
}

// The same figures as skinned meshes, each posed on the CPU every frame and drawn on its own.
void AddSkinned(Gpu* g, CrowdScene& crowd) {
    auto material = std::make_shared<engine::Material>(g->context->Programs().skinned, "Skinned");
    engine::Random random(7);
    for (int k = 0; k < 8; ++k) {
        const auto* asset = g->kinds[static_cast<size_t>(k)]->As<engine::ModelAsset>();
        for (int i = 0; i < kPerKind; ++i) {
            engine::GameObject* o = crowd.scene.CreateObject(kKinds[k]);
            o->SetActive(false);
            o->GetTransform().SetPosition(CrowdScene::Place(k, i));
            o->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* r = o->AddComponent<engine::SkinnedMeshRenderer>();
            r->mesh = asset->meshes[0];
            r->sharedMaterial = material;
            auto* pose = o->AddComponent<PoseEveryFrame>();
            pose->model = asset->model.get();
            pose->clip = asset->model->FindClip("Run");
            pose->renderer = r;
            pose->phase = random.Range(0.0f, 1.0f);
            o->SetActive(true);
        }
    }
}

void RunSkinned(benchmark::State& state, bool sceneOnly) {
    Gpu* g = Get();
    if (!g) return state.SkipWithError("no window, GL or content");
    CrowdScene crowd(*g);
    AddSkinned(g, crowd);
    Measure(state, g, crowd, sceneOnly);
}
void BM_CreaturesSkinnedOneByOne(benchmark::State& state) {
    RunSkinned(state, false);
}
void BM_CreaturesSkinnedSceneOnly(benchmark::State& state) {
    RunSkinned(state, true);
}

// One kind, 3 200 figures on a sphere: one indirect call.
void BM_SphereCrowdIndirect(benchmark::State& state) {
    Gpu* g = Get();
    if (!g) return state.SkipWithError("no window, GL or content");
    CrowdScene crowd(*g);
    engine::GameObject* o = crowd.scene.CreateObject("Horde");
    o->GetTransform().SetPosition({0.0f, 14.0f, 36.0f});
    auto* boss = o->AddComponent<BossCreator>();
    boss->population = 8 * kPerKind;
    boss->range = 14.0f;
    boss->meshAsset = g->kinds[4];
    boss->clip = "Run";
    crowd.Frame(*g);
    for (auto _ : state)
        crowd.Frame(*g);
    Report(state, g->device->Stats());
}

// Baking one clip (M_Zombie_01 "Attack": 1 188 vertices x 32 samples): sampling the poses on the
// CPU, then the upload and one dispatch; and the CPU reference bake of the same records.
void BM_BakeClipOnTheGpu(benchmark::State& state) {
    Gpu* g = Get();
    if (!g) return state.SkipWithError("no window, GL or content");
    const engine::GltfModel& model = *g->kinds[4]->As<engine::ModelAsset>()->model;
    std::string error;
    for (auto _ : state) {
        BakedAnimationLibrary::Get().Clear();
        if (!BakedAnimationLibrary::Get().FromModel("Bench", model, 0, "Attack", &error))
            return state.SkipWithError(error.c_str());
        g->device->Finish();
    }
    BakedAnimationLibrary::Get().Clear();
}

void BM_BakeClipCpuReference(benchmark::State& state) {
    Gpu* g = Get();
    if (!g) return state.SkipWithError("no window, GL or content");
    const engine::GltfModel& model = *g->kinds[4]->As<engine::ModelAsset>()->model;
    const engine::SkinnedClip* clip = model.FindClip("Attack");
    const uint32_t frames = engine::BakeFrameCount(clip->duration);
    const auto vertices = static_cast<uint32_t>(model.meshes[0].VertexCount());
    for (auto _ : state) {
        std::vector<engine::VertInfo> records = SampleClipRecords(model, 0, clip, frames);
        CpuBake bake = BakeOnCpu(records, vertices, frames);
        benchmark::DoNotOptimize(bake.position.texels.data());
    }
}

BENCHMARK(BM_CreaturesBakedInstanced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CreaturesBakedOneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CreaturesSkinnedOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CreaturesBakedSceneOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreaturesSkinnedSceneOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SphereCrowdIndirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BakeClipOnTheGpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BakeClipCpuReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
