// The gathering square's thousand residents in a 540 x 960 window on the software renderer: the
// crowd as the game draws it (the Refugee figure playing its baked idle loop, one indirect
// instanced call), against the least an instanced draw of the same triangles can cost (the same
// mesh, records and call with a program that only places each vertex by its figure's matrix and
// gives it its colour). Run it through tests/render/xvfb-run.sh.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/GltfImport.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/CrowdMesh.h"
#include "game/presentation/PresentationCaches.h"
#include "game/settlement/GatheringCrowd.h"

namespace {

struct Window {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlesDevice> device;
    std::unique_ptr<engine::RenderContext> context;
    std::shared_ptr<const engine::Asset> refugee;
    glm::ivec2 size{0, 0};
};

Window* Get() {
    static Window* w = [] {
        auto* g = new Window;
        std::string error;
        engine::WindowDesc desc;
        desc.title = "Bulwark gathering bench";
        desc.vsync = false;
        g->window = engine::SdlWindow::Create(desc, &error);
        if (!g->window) return static_cast<Window*>(nullptr);
        g->device = engine::GlesDevice::Create(&engine::SdlWindow::GetProcAddress, &error);
        if (!g->device) return static_cast<Window*>(nullptr);
        g->context = engine::RenderContext::Create(*g->device, &error);
        if (!g->context) return static_cast<Window*>(nullptr);
        engine::RenderContext::SetCurrent(g->context.get());
        g->size = g->window->DrawableSize();
        g->device->SetBackBufferSize(g->size.x, g->size.y);
        engine::ContentFS content(BULWARK_SHIPPED_CONTENT);
        engine::ModelLoader loader;
        const std::string path = "models/characters/Refugee.glb";
        auto data = loader.Load(content, path, error);
        if (!data) return static_cast<Window*>(nullptr);
        auto asset = std::make_shared<engine::Asset>();
        asset->name = "Refugee";
        asset->kind = "model";
        asset->path = path;
        asset->data = data;
        g->refugee = asset;
        return g;
    }();
    return w;
}

// The square's camera over the thousand, all in view, and the sun.
struct Square {
    engine::Scene scene;
    Square() {
        engine::GameObject* eye = scene.CreateObject("Camera");
        eye->tag = "MainCamera";
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->farClipPlane = 300.0f;
        eye->GetTransform().SetPosition({0.0f, 30.0f, 26.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        scene.CreateObject("Sun")->AddComponent<engine::Light>()->GetTransform().LookAt(
            {0.3f, -1.0f, -0.5f});
    }
    ~Square() {
        scene.Clear();
        game::ClearPresentationCaches();
    }
    void Frame(Window& w) {
        scene.Frame(1.0f / 60.0f);
        engine::SceneRenderer::RenderFrame(*w.context, scene, w.size);
        w.device->Finish();
    }
};

void Report(benchmark::State& state, Window& w) {
    state.counters["draw_calls"] = w.device->Stats().drawCalls;
    state.counters["figures"] = static_cast<double>(w.device->Stats().instances);
    state.counters["triangles"] = static_cast<double>(w.device->Stats().triangles);
}

void BM_GatheringSquare(benchmark::State& state) {
    Window* w = Get();
    if (!w) return state.SkipWithError("no window, GL or content");
    Square square;
    engine::Random random(7);
    game::GatheringCrowd crowd;
    crowd.Place(1000, random);
    if (!crowd.Prepare("bench", {nullptr, w->refugee, 0, nullptr, nullptr, "Idle", ""}))
        return state.SkipWithError("the Refugee figure cannot be drawn");
    crowd.Upload();
    crowd.Draw(square.scene);
    square.Frame(*w);  // the bake and the uploads, before the measured frames
    for (auto _ : state) {
        crowd.Draw(square.scene);
        square.Frame(*w);
    }
    Report(state, *w);
    crowd.Release();
}
BENCHMARK(BM_GatheringSquare)->Unit(benchmark::kMillisecond);

// The same records, mesh and indirect call with the least a program can do.
void BM_GatheringMinimalProgram(benchmark::State& state) {
    Window* w = Get();
    if (!w) return state.SkipWithError("no window, GL or content");
    Square square;
    engine::Random random(7);
    game::GatheringCrowd placed;
    placed.Place(1000, random);
    engine::ShaderSource source;
    source.name = "MinimalInstanced";
    source.vertex =
        "out vec4 v_color;\n"
        "void main() {\n"
        "    v_color = a_color;\n"
        "    gl_Position = u_viewProj * ModelMatrix() * vec4(a_position, 1.0);\n"
        "}\n";
    source.fragment =
        "in vec4 v_color;\n"
        "out vec4 o_color;\n"
        "void main() { o_color = v_color; }\n";
    std::string error;
    engine::ProgramHandle program = w->device->CreateProgram(source, &error);
    if (!program) return state.SkipWithError(error.c_str());
    const auto* model = w->refugee->As<engine::ModelAsset>();
    auto draw = std::make_shared<game::CrowdDrawState>();
    draw->mesh = game::SingleSubMeshOf(model->meshes[0]);
    draw->material = engine::Material(program, "MinimalInstanced");
    game::CrowdInstances instances;
    instances.Upload(*w->device, draw, placed.Records().data(), placed.Records().size(),
                     sizeof(game::GatheringCrowd::MeshProperties));
    instances.Draw(square.scene, engine::InstanceLayout::MatrixAndFloat());
    square.Frame(*w);
    for (auto _ : state) {
        instances.Draw(square.scene, engine::InstanceLayout::MatrixAndFloat());
        square.Frame(*w);
    }
    Report(state, *w);
    instances.Release();
    w->device->Destroy(program);
}
BENCHMARK(BM_GatheringMinimalProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
