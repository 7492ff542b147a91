#pragma once
// What the camp's window benchmarks share: a 540 x 960 window on the software renderer with its
// GLES device and render context, a figure model loaded from the shipped content, one frame of
// a scene rendered and finished, the device's counters reported, and the least an instanced
// draw can cost (a program that only places each vertex by its figure's matrix and gives it its
// colour), drawn with the same mesh, records and call as the scene under test.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/ContentFS.h"
#include "engine/core/Scene.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "game/presentation/CrowdDraw.h"
#include "game/presentation/CrowdInstances.h"
#include "game/presentation/CrowdMesh.h"

namespace bench {

struct CampWindow {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlesDevice> device;
    std::unique_ptr<engine::RenderContext> context;
    glm::ivec2 size{0, 0};
};

// The window, made on first use; null when there is no display or GL.
inline CampWindow* GetCampWindow() {
    static CampWindow* w = [] {
        auto* g = new CampWindow;
        std::string error;
        engine::WindowDesc desc;
        desc.title = "Bulwark camp bench";
        desc.vsync = false;
        g->window = engine::SdlWindow::Create(desc, &error);
        if (!g->window) return static_cast<CampWindow*>(nullptr);
        g->device = engine::GlesDevice::Create(&engine::SdlWindow::GetProcAddress, &error);
        if (!g->device) return static_cast<CampWindow*>(nullptr);
        g->context = engine::RenderContext::Create(*g->device, &error);
        if (!g->context) return static_cast<CampWindow*>(nullptr);
        engine::RenderContext::SetCurrent(g->context.get());
        g->size = g->window->DrawableSize();
        g->device->SetBackBufferSize(g->size.x, g->size.y);
        return g;
    }();
    return w;
}

// A model of the shipped content as the catalogue gives it; null when it cannot be read.
inline std::shared_ptr<const engine::Asset> LoadCampModel(const std::string& name,
                                                          const std::string& path) {
    engine::ContentFS content(BULWARK_SHIPPED_CONTENT);
    engine::ModelLoader loader;
    std::string error;
    auto asset = std::make_shared<engine::Asset>();
    asset->name = name;
    asset->kind = "model";
    asset->path = path;
    asset->data = loader.Load(content, path, error);
    return asset->data ? asset : nullptr;
}

inline void RenderCampFrame(CampWindow& w, engine::Scene& scene) {
    scene.Frame(1.0f / 60.0f);
    engine::SceneRenderer::RenderFrame(*w.context, scene, w.size);
    w.device->Finish();
}

inline void ReportCampFrame(benchmark::State& state, CampWindow& w) {
    state.counters["draw_calls"] = w.device->Stats().drawCalls;
    state.counters["figures"] = static_cast<double>(w.device->Stats().instances);
    state.counters["triangles"] = static_cast<double>(w.device->Stats().triangles);
}

// Frames of `scene` drawing mesh 0 of `model` for `count` figures of 68-byte records (matrix and
// loop offset) with the least program, in one indirect instanced call.
inline void MinimalInstancedFrames(benchmark::State& state, CampWindow& w, engine::Scene& scene,
                                   const engine::Asset& model, const void* records, size_t count) {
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
    engine::ProgramHandle program = w.device->CreateProgram(source, &error);
    if (!program) return state.SkipWithError(error.c_str());
    auto draw = std::make_shared<game::CrowdDrawState>();
    draw->mesh = game::SingleSubMeshOf(model.As<engine::ModelAsset>()->meshes[0]);
    draw->material = engine::Material(program, "MinimalInstanced");
    game::CrowdInstances instances;
    instances.Upload(*w.device, draw, records, count, 68);
    instances.Draw(scene, engine::InstanceLayout::MatrixAndFloat());
    RenderCampFrame(w, scene);
    for (auto _ : state) {
        instances.Draw(scene, engine::InstanceLayout::MatrixAndFloat());
        RenderCampFrame(w, scene);
    }
    ReportCampFrame(state, w);
    instances.Release();
    w.device->Destroy(program);
}

}  // namespace bench
