// Frames per second and draw calls for N instanced figures on the software renderer: one
// indirect instanced draw, N separate draws (each with its own property block, as renderers
// with per-figure values are), N plain draws that the device merges, and a minimal hand-written
// GL program drawing the same instances, to show what our layer costs on top of raw GL.
// Run through tests/render/xvfb-run.sh.
#include <cmath>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/SdlWindow.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/gles/GlesDevice.h"

namespace engine {
namespace {

// Holds what the benchmarks share: one window with its GL context, one device and one scene
// set-up. Each benchmark fetches it before its timed loop, so context creation and shader building
// stay out of the measured frames.
struct Bench {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlesDevice> device;
    BuiltinPrograms programs;
    MeshHandle cube;
    Material material;
    RenderView view;
};

// The static initialiser runs the lambda once per process. A failure is remembered too: a null
// result stays null, so later benchmarks skip instead of trying again. Callers must test the
// pointer before use.
Bench* Get() {
    static Bench* b = [] {
        auto* x = new Bench();
        std::string error;
        WindowDesc d;
        // The frame rate is the result here, so it must not be tied to the refresh of a display.
        d.vsync = false;
        x->window = SdlWindow::Create(d, &error);
        if (!x->window) return static_cast<Bench*>(nullptr);
        // Comes after the window because the device looks up its GL functions through SDL, which
        // needs the window's context to exist.
        x->device = GlesDevice::Create(&SdlWindow::GetProcAddress, &error);
        if (!x->device || !ShaderLibrary::CreateBuiltins(*x->device, x->programs, &error))
            return static_cast<Bench*>(nullptr);
        x->cube = x->device->CreateMesh(MakeCube(1.0f), &error);
        x->material = Material(x->programs.lit, "Figures");
        x->material.SetColor("_Color", {0.8f, 0.2f, 0.2f, 1.0f});
        x->view.size = x->window->DrawableSize();
        // The raw GL runs take their viewport from the same view.size, so both paths fill the same
        // number of pixels.
        x->device->SetBackBufferSize(x->view.size.x, x->view.size.y);
        x->view.camera.LookAt({0, 60, 90}, {0, 0, 0});
        return x;
    }();
    return b;
}

// Lays n cubes on a square about 100 units wide around the origin, whatever n is. For n = 1000 the
// side is 32 (31 * 31 = 961 would be too few), the spacing 100 / 32 = 3.125 and the scale 50 / 32
// = 1.5625. Since the scale shrinks with the spacing, more instances do not simply mean more
// covered pixels.
std::vector<glm::mat4> Grid(int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<glm::mat4> m;
    m.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The remainder gives the column and the integer division below gives the row. With side
        // 32, i = 33 is column 1, row 1, so x = z = (1 - 16) * 3.125 = -46.875.
        const float x = (static_cast<float>(i % side) - side * 0.5f) * (100.0f / side);
        const float z = (static_cast<float>(i / side) - side * 0.5f) * (100.0f / side);
        // The scale is applied first and the translation second; the other order would scale the
        // offsets as well and pull the grid together.
        m.push_back(glm::translate(glm::mat4(1.0f), {x, 0.5f, z}) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(50.0f / side)));
    }
    return m;
}

// One iteration is one frame, so iterations turned into a rate are frames per second. The
// registrations ask for real time, so the divisor is wall-clock time.
void Report(benchmark::State& state, const FrameStats& s) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = static_cast<double>(s.instances);
}

// The matrices and the draw arguments are uploaded once, before the loop. A timed frame then
// submits a single item however large n is, because the instance count sits in the argument
// buffer.
void BM_IndirectInstanced(benchmark::State& state) {
    Bench* b = Get();
    if (!b) return state.SkipWithError("no window/GL");
    const int n = static_cast<int>(state.range(0));
    std::vector<glm::mat4> mats = Grid(n);
    // A mat4 is 16 floats of 4 bytes, hence 64 bytes per instance: 1000 instances take 64000
    // bytes.
    BufferHandle inst = b->device->CreateBuffer(BufferKind::Vertex, mats.size() * 64, mats.data());
    IndirectArgs a;
    a.indexCount = b->device->MeshSubMesh(b->cube, 0).indexCount;
    a.instanceCount = static_cast<uint32_t>(n);
    BufferHandle args = b->device->CreateBuffer(BufferKind::IndirectArgs, sizeof(a), &a);
    for (auto _ : state) {
        b->device->BeginFrame();
        DrawItem d;
        d.mesh = b->cube;
        d.material = &b->material;
        d.instanceBuffer = inst;
        d.indirectArgs = args;
        b->device->Submit(d);
        b->device->Render(b->view);
        b->device->EndFrame();
        b->device->Finish();
    }
    Report(state, b->device->Stats());
    // The device outlives this call, and the library may call the function several times while it
    // looks for a good iteration count, so the buffers have to be released each time.
    b->device->Destroy(inst);
    b->device->Destroy(args);
}

// Submits n items per frame, each pointing at its own property block. The submit loop is inside
// the timed part on purpose of the comparison: a renderer drawing this way pays for it in each
// frame.
void BM_SeparateDraws(benchmark::State& state) {
    Bench* b = Get();
    if (!b) return state.SkipWithError("no window/GL");
    const int n = static_cast<int>(state.range(0));
    std::vector<glm::mat4> mats = Grid(n);
    // Sized once and not resized later, because the draw items keep pointers into this vector.
    std::vector<PropertyBlock> blocks(static_cast<size_t>(n));
    // Gives each block a different value, so no two of them have equal contents.
    for (int i = 0; i < n; ++i)
        blocks[static_cast<size_t>(i)].SetFloat("_Unused", static_cast<float>(i));
    for (auto _ : state) {
        b->device->BeginFrame();
        for (int i = 0; i < n; ++i) {
            DrawItem d;
            d.mesh = b->cube;
            d.material = &b->material;
            d.model = mats[static_cast<size_t>(i)];
            d.properties = &blocks[static_cast<size_t>(i)];
            b->device->Submit(d);
        }
        b->device->Render(b->view);
        b->device->EndFrame();
        b->device->Finish();
    }
    Report(state, b->device->Stats());
}

// Differs from BM_SeparateDraws only in leaving the properties unset: the items share mesh and
// material and vary in their model matrix alone. The draw_calls counter shows how far they were
// merged.
void BM_MergedPlainDraws(benchmark::State& state) {
    Bench* b = Get();
    if (!b) return state.SkipWithError("no window/GL");
    const int n = static_cast<int>(state.range(0));
    std::vector<glm::mat4> mats = Grid(n);
    for (auto _ : state) {
        b->device->BeginFrame();
        for (int i = 0; i < n; ++i) {
            DrawItem d;
            d.mesh = b->cube;
            d.material = &b->material;
            d.model = mats[static_cast<size_t>(i)];
            b->device->Submit(d);
        }
        b->device->Render(b->view);
        b->device->EndFrame();
        b->device->Finish();
    }
    Report(state, b->device->Stats());
}

// The same instanced cubes with nothing but GL calls: one program, one VAO, one draw. With
// `ourShader` it runs the engine's lit shader, so the gap to BM_IndirectInstanced is the layer's
// own cost; without it, a bare lambert shader (what a hand-written program would use).
void RawGl(benchmark::State& state, bool ourShader) {
    Bench* b = Get();
    if (!b) return state.SkipWithError("no window/GL");
    const gles::GlFunctions& gl = b->device->Gl();
    const int n = static_cast<int>(state.range(0));
    // Kept in named strings because vs and fs below hold only their c_str() pointers, which must
    // stay valid until the shaders are compiled.
    const std::string litVs = ShaderLibrary::Stage(true) + ShaderLibrary::Lit().vertex;
    const std::string litFs = ShaderLibrary::Stage(false) + ShaderLibrary::Lit().fragment;
    // A mat4 attribute takes four consecutive locations, so m fills 8 to 11, as set up below.
    // mat3(m) is enough for the normals because Grid scales evenly; the fragment shader restores
    // their length.
    const char* bareVs = R"(#version 310 es
layout(location = 0) in vec3 p;
layout(location = 1) in vec3 nrm;
layout(location = 8) in mat4 m;
uniform mat4 vp;
out vec3 n;
void main() { n = mat3(m) * nrm; gl_Position = vp * m * vec4(p, 1.0); })";
    // Colour and ambient term repeat the values used with the lit shader, and the light vector is
    // u_lightDir negated, pointing towards the light.
    const char* bareFs = R"(#version 310 es
precision highp float;
in vec3 n;
out vec4 o;
void main() { float d = max(dot(normalize(n), normalize(vec3(0.3, 1.0, 0.4))), 0.0);
              o = vec4(vec3(0.8, 0.2, 0.2) * (0.3 + d), 1.0); })";
    const char* vs = ourShader ? litVs.c_str() : bareVs;
    const char* fs = ourShader ? litFs.c_str() : bareFs;
    auto compile = [&](GLenum t, const char* src) {
        GLuint s = gl.CreateShader(t);
        gl.ShaderSource(s, 1, &src, nullptr);
        gl.CompileShader(s);
        return s;
    };
    GLuint prog = gl.CreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    gl.AttachShader(prog, v);
    gl.AttachShader(prog, f);
    gl.LinkProgram(prog);
    RenderMesh cube = MakeCube(1.0f);
    std::vector<glm::mat4> mats = Grid(n);
    GLuint vao, vbo[3];
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(3, vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    // Interleaves position and normal: six floats, so a stride of 24 bytes with the normal
    // starting at byte 12.
    std::vector<float> verts;
    for (size_t i = 0; i < cube.positions.size(); ++i) {
        verts.insert(verts.end(), {cube.positions[i].x, cube.positions[i].y, cube.positions[i].z,
                                   cube.normals[i].x, cube.normals[i].y, cube.normals[i].z});
    }
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * 4), verts.data(),
                  GL_STATIC_DRAW);
    // An attribute pointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
    // both must be set before vbo[1] is bound.
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mats.size() * 64), mats.data(),
                  GL_STATIC_DRAW);
    // One matrix is passed as four vec4 columns at byte offsets 0, 16, 32 and 48. Divisor 1
    // advances them once per instance instead of once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        gl.EnableVertexAttribArray(8 + c);
        gl.VertexAttribPointer(8 + c, 4, GL_FLOAT, GL_FALSE, 64,
                               reinterpret_cast<void*>(uintptr_t{c} * 16));
        gl.VertexAttribDivisor(8 + c, 1);
    }
    // The index buffer binding is part of the VAO's state, so it has to be made while vao is
    // bound. The loop then needs to bind only the VAO.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[2]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.indices.size() * 4),
                  cube.indices.data(), GL_STATIC_DRAW);
    const glm::vec2 size(b->view.size);
    const glm::mat4 vp = b->view.camera.ViewProjection(size.x / size.y);
    for (auto _ : state) {
        // The engine's device draws on the same context, so the frame sets the state it depends on
        // instead of assuming defaults.
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, b->view.size.x, b->view.size.y);
        gl.Enable(GL_DEPTH_TEST);
        // glClear obeys the depth mask; with writes off, the depth of the previous frame would
        // remain.
        gl.DepthMask(GL_TRUE);
        gl.Enable(GL_CULL_FACE);
        gl.ClearColor(0.1f, 0.12f, 0.15f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The uniform calls below act on the program in use, so this has to precede them.
        gl.UseProgram(prog);
        if (ourShader) {
            // The instance matrices already hold the complete placement of each cube, so the
            // object matrix adds nothing.
            const glm::mat4 identity(1.0f);
            gl.UniformMatrix4fv(gl.GetUniformLocation(prog, "u_viewProj"), 1, GL_FALSE,
                                glm::value_ptr(vp));
            gl.UniformMatrix4fv(gl.GetUniformLocation(prog, "u_model"), 1, GL_FALSE,
                                glm::value_ptr(identity));
            gl.Uniform3fv(gl.GetUniformLocation(prog, "u_lightDir"), 1,
                          glm::value_ptr(glm::vec3(-0.3f, -1.0f, -0.4f)));
            gl.Uniform3fv(gl.GetUniformLocation(prog, "u_lightColor"), 1,
                          glm::value_ptr(glm::vec3(1.0f)));
            gl.Uniform3fv(gl.GetUniformLocation(prog, "u_ambient"), 1,
                          glm::value_ptr(glm::vec3(0.3f)));
            gl.Uniform3fv(gl.GetUniformLocation(prog, "u_cameraPos"), 1,
                          glm::value_ptr(b->view.camera.position));
            gl.Uniform1f(gl.GetUniformLocation(prog, "u_rimPower"), 3.0f);
            gl.Uniform4fv(gl.GetUniformLocation(prog, "_Color"), 1,
                          glm::value_ptr(glm::vec4(0.8f, 0.2f, 0.2f, 1.0f)));
        } else {
            gl.UniformMatrix4fv(gl.GetUniformLocation(prog, "vp"), 1, GL_FALSE, glm::value_ptr(vp));
        }
        gl.BindVertexArray(vao);
        gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(cube.indices.size()),
                                 GL_UNSIGNED_INT, nullptr, n);
        // glFinish blocks until the drawing is done. Without it the loop would mostly time the
        // queueing of commands.
        gl.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Set by hand, since these GL calls bypass the device and its statistics.
    state.counters["draw_calls"] = 1;
    // Later benchmarks use the same context, so the VAO is unbound and the objects made here are
    // deleted.
    gl.BindVertexArray(0);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribDivisor(8 + c, 0);
    gl.DeleteVertexArrays(1, &vao);
    gl.DeleteBuffers(3, vbo);
    gl.DeleteProgram(prog);
    gl.DeleteShader(v);
    gl.DeleteShader(f);
}

// BENCHMARK registers a function that takes only the state, so the shader choice is fixed in two
// small wrappers.
void BM_RawGlInstanced(benchmark::State& state) {
    RawGl(state, false);
}
void BM_RawGlInstancedOurShader(benchmark::State& state) {
    RawGl(state, true);
}

// The arguments are the instance counts. The registrations use the same three so that their rows
// can be compared, and real time is used because waiting for the renderer would not show up in
// this thread's CPU time.
BENCHMARK(BM_IndirectInstanced)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RawGlInstanced)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RawGlInstancedOurShader)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MergedPlainDraws)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SeparateDraws)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace engine

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
