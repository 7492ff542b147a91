// The world map's frame on the software renderer: the star sky, the planet (surface map, the
// point-filtered area mask with its halo taps, the sun, the night side) and the alpha-blended
// cloud layer, drawn with the shipped shaders and maps into a 540 x 960 window, one frame per
// iteration ending in glFinish. Arguments: areas lit in the mask (1 at the start, 32 100 after a
// hundred won waves) and the field of view (21 at the start, 10 zoomed in: the planet fills the
// screen). Run through tests/render/xvfb-run.sh.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/SdlWindow.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderMesh.h"
#include "engine/render/gles/GlesDevice.h"

namespace engine {
namespace {

// Reads the whole file through its stream buffer, so line breaks and spacing arrive unchanged. The
// path is relative to the content folder fixed at build time.
std::string ReadContent(const std::string& path) {
    std::ifstream in(std::string(BULWARK_CONTENT_DIR) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shader asset with its `#include "Planet.glsl"` line replaced, as the game's loader does.
std::string Shader(const std::string& path) {
    std::string text = ReadContent(path);
    const std::string line = "#include \"Planet.glsl\"";
    // GLSL itself has no #include, so the text is spliced in before the driver sees it. Just the
    // first occurrence is replaced, and a shader without the line passes through as it is.
    if (size_t at = text.find(line); at != std::string::npos)
        text.replace(at, line.size(), ReadContent("shaders/Planet.glsl"));
    return text;
}

struct Bench {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlesDevice> device;
    MeshHandle sphere, sky;
    Material planet, clouds, stars;
    TextureHandle mask;
    RenderView view;
};

TextureHandle LoadMap(GlesDevice& device, const std::string& path) {
    std::string error;
    Bitmap image = Bitmap::Load(std::string(BULWARK_CONTENT_DIR) + "/" + path, &error);
    TextureDesc desc;
    desc.width = image.width;
    desc.height = image.height;
    desc.wrap = TextureWrap::Repeat;
    return device.CreateTexture(desc, image.pixels.data());
}

Bench* Get() {
    // The lambda runs on the first call alone. The framework calls the benchmark repeatedly to
    // settle its iteration count and for each argument pair, and those calls share this window,
    // device and uploaded maps. A null result is kept too, so a failed setup is not tried again.
    static Bench* b = [] {
        auto* x = new Bench();
        std::string error;
        WindowDesc d;
        // With vsync on, a frame would wait for the display and the timing would show its refresh
        // rate, not the drawing cost.
        d.vsync = false;
        x->window = SdlWindow::Create(d, &error);
        if (!x->window) return static_cast<Bench*>(nullptr);
        x->device = GlesDevice::Create(&SdlWindow::GetProcAddress, &error);
        if (!x->device) return static_cast<Bench*>(nullptr);
        const std::string vertex = Shader("shaders/Planet.vert");
        auto program = [&](const char* name, const char* fragment) {
            return x->device->CreateProgram({name, vertex, Shader(fragment)}, &error);
        };
        x->planet = Material(program("Planet", "shaders/Planet.frag"), "Planet");
        x->clouds = Material(program("Clouds", "shaders/Clouds.frag"), "Clouds");
        x->stars = Material(program("Stars", "shaders/Stars.frag"), "Stars");
        // The message goes to stderr here because the caller only reports that there is no window
        // or GL.
        if (!x->planet.program || !x->clouds.program || !x->stars.program) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return static_cast<Bench*>(nullptr);
        }
        x->sphere = x->device->CreateMesh(MakeSphere(5.0f, 96, 64), &error);
        x->sky = x->device->CreateMesh(MakeSphere(400.0f, 32, 16), &error);
        const glm::vec4 sun(-0.85f, 0.3f, -0.45f, 0.0f);
        // The planet and its clouds take the same rotation, sun and air colour, so both layers are
        // lit from one side.
        for (Material* m : {&x->planet, &x->clouds}) {
            m->SetFloat("_RotationX", 48.0f);
            m->SetFloat("_RotationY", 244.0f);
            m->SetVector("_SunDir", sun);
            m->SetVector("_AirColor", glm::vec4(0.3f, 0.5f, 0.9f, 1.0f));
        }
        x->planet.SetVector("_GlowColor", glm::vec4(1.0f, 0.66f, 0.22f, 1.0f));
        x->planet.SetVector("_CampDir", glm::vec4(0.0f, 0.0f, -1.0f, 1.0f));
        x->planet.SetTexture("_MainTex", LoadMap(*x->device, "worldmap/Planet_Surface.png"));
        x->clouds.SetTexture("_MainTex", LoadMap(*x->device, "worldmap/Planet_Clouds.png"));
        x->clouds.SetFloat("_CloudTurnSpeed", 1.6f);
        // Clouds blend over what is already drawn and leave the depth buffer untouched, so they
        // cannot hide anything drawn after them.
        x->clouds.pass = RenderPass::Transparent;
        x->clouds.state.blend = BlendMode::Alpha;
        x->clouds.state.depthWrite = false;
        // The camera stands inside the sky sphere and sees the inner side of its triangles, which
        // back-face culling could remove.
        x->stars.state.cull = CullMode::None;
        x->stars.renderQueue = -100;
        // Nearest filtering keeps mask pixels hard-edged instead of blending neighbours. No pixels
        // are given here: FillMask supplies them before each measurement.
        TextureDesc desc;
        desc.width = desc.height = 512;
        desc.filter = TextureFilter::Nearest;
        desc.wrap = TextureWrap::Repeat;
        x->mask = x->device->CreateTexture(desc, nullptr);
        x->planet.SetTexture("_AreaMask", x->mask);
        x->view.size = x->window->DrawableSize();
        x->device->SetBackBufferSize(x->view.size.x, x->view.size.y);
        x->view.camera.LookAt({0, 0, -55}, {0, 0, 0});
        return x;
    }();
    return b;
}

// A mask with `lit` pixels white, in a patch around the middle as the camp's land would be.
void FillMask(Bench& b, int lit) {
    std::vector<uint8_t> px(512 * 512 * 4, 0);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    // The fixed seed gives the same patch on every run, so results stay comparable. Draws may hit
    // the same pixel, so `lit` is an upper bound on the white ones.
    std::mt19937 random(7);
    for (int i = 0; i < lit; ++i) {
        const int x = 256 + static_cast<int>(std::normal_distribution<float>(0, 40)(random));
        const int y = 200 + static_cast<int>(std::normal_distribution<float>(0, 30)(random));
        uint8_t* p =
            &px[(static_cast<size_t>(std::clamp(y, 0, 511)) * 512 + std::clamp(x, 0, 511)) * 4];
        p[0] = p[1] = p[2] = 255;
    }
    b.device->UpdateTexture(b.mask, 0, 0, 512, 512, px.data());
}

void BM_WorldmapFrame(benchmark::State& state) {
    Bench* b = Get();
    if (!b) return state.SkipWithError("no window/GL");
    FillMask(*b, static_cast<int>(state.range(0)));
    b->view.camera.fieldOfView = static_cast<float>(state.range(1));
    float time = 0.0f;
    for (auto _ : state) {
        // The clock advances by a sixtieth of a second per iteration, however long the frame took,
        // so the animation depends on the frame count and not on the machine's speed.
        b->device->SetTime(time += 1.0f / 60.0f);
        b->device->BeginFrame();
        for (auto [mesh, material] :
             {std::pair{b->sky, &b->stars}, std::pair{b->sphere, &b->planet},
              std::pair{b->sphere, &b->clouds}}) {
            DrawItem d;
            d.mesh = mesh;
            d.material = material;
            // The clouds reuse the planet's mesh, enlarged from 5 to 5.09, which lifts them off
            // the surface so the two do not fight over depth.
            if (material == &b->clouds) d.model = glm::scale(glm::mat4(1.0f), glm::vec3(1.018f));
            b->device->Submit(d);
        }
        b->device->Render(b->view);
        b->device->EndFrame();
        // Without this wait the iteration could end while drawing is still queued, and only the
        // submission would be timed.
        b->device->Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = b->device->Stats().drawCalls;
}
BENCHMARK(BM_WorldmapFrame)
    ->Args({1, 21})
    ->Args({32100, 21})
    ->Args({32100, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
