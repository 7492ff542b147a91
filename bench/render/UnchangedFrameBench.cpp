// What comparing frames costs the device on the processor (headless: no GL work is counted).
// N draws with a property block each, as a screen of figures with their own values, and one
// interface mesh of 4N quads updated every frame; a frame is BeginFrame, the submits, Render,
// EndFrame. Modes: 0 every frame drawn (no comparison, as before), 1 comparing and the last
// figure moved every frame (each frame is drawn, and only the last draw differs: the
// comparison's whole cost), 2 comparing on a still screen (each frame matches and is skipped).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/HeadlessDevice.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {
namespace {

RenderMesh Quads(int n) {
    RenderMesh m;
    m.name = "Interface";
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % 40) * 12.0f;
        const float y = static_cast<float>(i / 40) * 12.0f;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (const glm::vec2 c :
             {glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(10, 10), glm::vec2(0, 10)}) {
            m.positions.push_back({x + c.x, y + c.y, 0.0f});
            m.uvs.push_back(c / 10.0f);
            m.colors.push_back(glm::vec4(1.0f));
        }
        for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            m.indices.push_back(base + k);
    }
    return m;
}

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    HeadlessDevice device;
    BuiltinPrograms programs;
    std::string error;
    if (!ShaderLibrary::CreateBuiltins(device, programs, &error)) {
        return state.SkipWithError(error.c_str());
    }
    device.SetSkipUnchangedFrames(mode != 0);
    const MeshHandle cube = device.CreateMesh(MakeCube(1.0f), &error);
    const RenderMesh quads = Quads(4 * n);
    const MeshHandle overlay = device.CreateMesh(quads, &error);
    Material lit(programs.lit, "Figures");
    Material ui(programs.sprite, "Interface");
    ui.pass = RenderPass::Overlay;
    std::vector<PropertyBlock> blocks(static_cast<size_t>(n));
    std::vector<glm::mat4> models(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        blocks[static_cast<size_t>(i)].SetFloat("_HueShift", static_cast<float>(i));
        models[static_cast<size_t>(i)] =
            glm::translate(glm::mat4(1.0f), {static_cast<float>(i % 30), 0.0f, i / 30.0f});
    }
    RenderView world;
    world.size = {540, 960};
    world.camera.LookAt({0, 20, -30}, {0, 0, 0});
    RenderView screen = world;
    screen.clearColor = false;
    uint64_t drawn = 0;
    int frame = 0;
    for (auto _ : state) {
        if (mode == 1) models.back()[3].y = static_cast<float>(frame % 2);
        device.BeginFrame();
        for (int i = 0; i < n; ++i) {
            DrawItem d;
            d.mesh = cube;
            d.material = &lit;
            d.model = models[static_cast<size_t>(i)];
            d.properties = &blocks[static_cast<size_t>(i)];
            device.Submit(d);
        }
        device.Render(world);
        device.UpdateMesh(overlay, quads, &error);
        DrawItem d;
        d.mesh = overlay;
        d.material = &ui;
        device.Submit(d);
        device.Render(screen);
        device.EndFrame();
        drawn += device.LastFrameDrawn() ? 1 : 0;
        ++frame;
    }
    state.counters["drawn_share"] = static_cast<double>(drawn) / static_cast<double>(frame);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"draws", "mode"})
    ->ArgsProduct({{30, 300, 3000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
