// A battle frame in a 540 x 960 window on the software renderer, against the least its triangles
// cost. The game boots as the program does (catalogue, save, managers, interface, the window's
// presenter), goes from the main menu to the front line with fifteen soldiers of five weapons on
// the wall and starts wave 1; a few seconds later every measured iteration is one game frame
// (the scene's frame, then drawing it as the window presents it) followed, on the same scene
// state, by a frame of the least program: every mesh the game drew, at the same places, with a
// program that only places each vertex by its figure's matrix and gives it one colour, one
// instanced call per mesh (the device folds plain draws of one mesh and material; queued
// instanced draws keep their records). Both end in glFinish and a buffer swap.
//
// BM_BattleWindowFrame/0/L: the field alone on both sides (no interface).
// BM_BattleWindowFrame/1/L: the frame a player sees, the interface on both sides (the least
// program's frame draws the same interface as the game).
// L = 1: the same draws, one instanced call per mesh, with the game's shading (the engine's lit
// program for plain meshes, the batched figures' and effects' own programs), so the ratio shows
// what the game's draws and state changes cost apart from its look.
//
// Counters: game_ms and peer_ms per frame (medians of the measured frames), ratio; of the game's
// frame, update_ms (the scene's frame), submit_ms (drawing calls and the buffer swap) and
// finish_ms (waiting for the renderer to finish); draw calls and triangles of each. Run through
// tests/render/xvfb-run.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/platform/WindowedPresenter.h"
#include "engine/render/gles/GlesDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/app/App.h"
#include "game/app/GameCatalogue.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/Singleton.h"
#include "game/presentation/CreatureBatches.h"
#include "game/presentation/PresentationCaches.h"

namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

// The game in a window at the front line's wave 1.
class BattleWindow {
public:
    bool Open(std::string& error) {
        root_ = std::filesystem::temp_directory_path() / "bulwark-battle-window-bench";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "save");
        ui_ = std::make_unique<engine::UiSystem>();
        engine::WindowDesc desc;
        desc.title = "Bulwark battle bench";
        desc.vsync = false;
        desc.resizable = false;
        presenter_ = engine::WindowedPresenter::Create(desc, ui_.get(), &error);
        if (!presenter_) return false;
        SingletonRegistry::ResetForNewRun();
        RegisterAllComponents();
        content_ = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT);
        catalogue_ = OpenGameCatalogue(*content_, error);
        if (!catalogue_) return false;
        store_ = std::make_unique<engine::SaveStore>(root_ / "save");
        const std::pair<const char*, const char*> save[] = {
            {"TutorialIndex", "10"},      {"TutorialFinished", "1"},
            {"Registered", "1"},          {"UserName", "Tester"},
            {"DisplayName", "Tester"},    {"UnitUnlocked", "15"},
            {"NextLevel", "1"},           {"EngineerLevel", "1"},
            {"GrenadeSkillLevel", "1"},   {"MortarSkillLevel", "1"},
            {"AirstrikeSkillLevel", "1"}, {"ElectricFenceSkillLevel", "1"}};
        for (const auto& [key, value] : save)
            store_->Set("UserData", key, value);
        // Five kinds of soldier, three of each: every weapon the wall's soldiers carry is a
        // kind of its own to draw.
        const char* weapons[] = {"Usp", "Mp5", "M3", "M4", "M249"};
        for (int i = 1; i <= 15; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "Unit_%02d_1_Weapon", i);
            store_->Set("UserData", key, weapons[(i - 1) % 5]);
        }
        store_->Commit("UserData");
        random_ = std::make_unique<engine::Random>(7);
        engine::Random::Global().Seed(7);
        engine::Services& s = engine::Services::Get();
        s.saveStore = store_.get();
        s.assets = catalogue_.get();
        s.content = content_.get();
        s.random = random_.get();
        s.dataFolder = root_.string();
        scene_ = std::make_unique<engine::Scene>();
        engine::Scene::SetCurrent(scene_.get());
        scene_->AddSystem(catalogue_.get());
        scene_->AddSystem(ui_.get());
        engine::UiSystem::Fonts().AddSearchPath(content_->ShippedRoot().string() + "/fonts");
        auto adSettings = engine::HouseAdSettings::Read(*content_, "data/ads/HouseAds.json", error);
        if (!adSettings) return false;
        ads_ = std::make_unique<engine::HouseAdNetwork>(*scene_, *catalogue_,
                                                        std::move(*adSettings), 7 ^ 0xAD5EEDull);
        s.ads = ads_.get();
        auto managers = catalogue_->LoadFile("templates/Managers.json", "template");
        if (!managers ||
            !engine::InstantiateTemplate(*scene_, *managers, nullptr, *catalogue_, &error)) {
            if (error.empty()) error = "templates/Managers.json cannot be loaded";
            return false;
        }
        Frames(10);
        for (SceneState next : {SceneState::MainMenu, SceneState::Frontline_Menu,
                                SceneState::Frontline, SceneState::StartWave}) {
            GameSceneManager::Instance()->SceneTransition(next);
            Frames(10);
        }
        GameBattleManager* battle = GameBattleManager::Current();
        if (!battle || battle->playerUnits.size() != 15) {
            error = "the battle did not start with fifteen soldiers";
            return false;
        }
        // A few seconds in: the first creatures are on the field and the soldiers firing.
        Frames(300);
        return true;
    }

    ~BattleWindow() {
        if (scene_) {
            SingletonRegistry::ApplicationQuit();
            scene_->Clear();
            ads_.reset();
            engine::Scene::SetCurrent(nullptr);
            scene_.reset();
        }
        // The bakes, programs and folded meshes live on this window's device.
        if (presenter_) {
            engine::RenderContext::SetCurrent(&presenter_->Context());
            ClearPresentationCaches();
        }
        engine::Services::Get() = engine::Services{};
        presenter_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Update() {
        engine::Input::Get().BeginFrame();
        scene_->Frame(1.0f / 60.0f);
    }
    // The frame as the window presents it, with or without the interface; the milliseconds
    // until the frame was handed over (drawing calls and the swap) and those waiting for the
    // renderer to finish it.
    std::pair<double, double> Draw(bool withInterface) {
        engine::GlesDevice& device = presenter_->Device();
        const auto start = std::chrono::steady_clock::now();
        if (withInterface) {
            presenter_->Present(*scene_);
        } else {
            engine::RenderContext::SetCurrent(&presenter_->Context());
            engine::SceneRenderer::RenderFrame(presenter_->Context(), *scene_, Size());
            presenter_->Window().SwapBuffers();
        }
        const auto handed = std::chrono::steady_clock::now();
        device.Finish();
        const auto done = std::chrono::steady_clock::now();
        return {std::chrono::duration<double, std::milli>(handed - start).count(),
                std::chrono::duration<double, std::milli>(done - handed).count()};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Update();
            Draw(true);
        }
    }

    glm::ivec2 Size() { return presenter_->Window().DrawableSize(); }
    engine::Scene& Scene() { return *scene_; }
    engine::UiSystem& Ui() { return *ui_; }
    engine::WindowedPresenter& Presenter() { return *presenter_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::WindowedPresenter> presenter_;
    std::unique_ptr<engine::ContentFS> content_;
    std::unique_ptr<engine::AssetCatalogue> catalogue_;
    std::unique_ptr<engine::SaveStore> store_;
    std::unique_ptr<engine::Random> random_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HouseAdNetwork> ads_;
};

bool OnMask(int mask, int layer) {
    return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

// The least program over the game's last frame: the same meshes at the same places.
class LeastFrame {
public:
    bool Make(engine::RenderDevice& device, std::string& error) {
        engine::ShaderSource source;
        source.name = "LeastInstanced";
        source.vertex =
            "void main() { gl_Position = u_viewProj * ModelMatrix() * vec4(a_position, 1.0); }\n";
        source.fragment =
            "out vec4 o_color;\n"
            "void main() { o_color = vec4(0.55, 0.5, 0.45, 1.0); }\n";
        program_ = device.CreateProgram(source, &error);
        if (!program_) return false;
        material_ = engine::Material(program_, "LeastInstanced");
        return true;
    }

    // What the game drew in its last frame, with the least material: every plain renderer
    // (a skinned figure in its rest pose), every queued instanced draw with its records. `lit`:
    // the plain renderers with the context's default (lit) material instead, and the queued
    // draws with their own, so only the draws' number and state changes differ from the game.
    void Collect(const engine::Scene& scene, bool lit) {
        const engine::Material* plain = &material_;
        if (lit && engine::RenderContext::Current())
            plain = engine::RenderContext::Current()->DefaultMaterial().get();
        plain_.clear();
        queued_.clear();
        renderers_.clear();
        scene.FindObjectsOfType(renderers_);
        for (const engine::MeshRenderer* r : renderers_) {
            if (!r->IsActiveAndEnabled() || !r->mesh) continue;
            if (dynamic_cast<const BatchedFigure*>(r)) continue;  // batched: queued below
            const engine::MeshHandle h = r->mesh->Handle();
            if (!h) continue;
            const auto count = static_cast<uint32_t>(r->mesh->Data().SubMeshCount());
            for (uint32_t s = 0; s < count; ++s) {
                if (!r->drawAllSubMeshes && s != r->subMesh) continue;
                engine::DrawItem item;
                item.mesh = h;
                item.subMesh = s;
                item.material = plain;
                item.model = r->GetTransform().LocalToWorld();
                plain_.push_back({item, r->GetObject().layer});
            }
        }
        for (const engine::Graphics::Queued& q : engine::Graphics::LastRendered()) {
            engine::Graphics::Queued least = q;
            if (!lit) {
                least.item.material = &material_;
                least.item.properties = nullptr;
            }
            queued_.push_back(least);
        }
    }

    void Draw(BattleWindow& game, bool withInterface) {
        engine::GlesDevice& d = game.Presenter().Device();
        const glm::ivec2 size = game.Size();
        d.BeginFrame();
        bool cleared = false;
        for (engine::Camera* cam : engine::SceneRenderer::Cameras()) {
            engine::RenderView view;
            view.camera = cam->ToRenderCamera();
            view.size = size;
            if (cam->targetTexture) {
                view.target = cam->targetTexture;
                view.size = cam->targetSize;
            } else {
                view.clearColor = !cleared;
                cleared = true;
            }
            for (const auto* list : {&plain_, &queued_}) {
                for (const engine::Graphics::Queued& q : *list) {
                    if (OnMask(cam->cullingMask, q.layer)) d.Submit(q.item);
                }
            }
            d.Render(view);
        }
        if (withInterface) {
            engine::RenderView overlay;
            overlay.size = size;
            overlay.clearColor = !cleared;
            overlay.clearDepth = false;
            game.Ui().Draw();
            d.Render(overlay);
        }
        d.EndFrame();
        game.Presenter().Window().SwapBuffers();
        d.Finish();
    }

    ~LeastFrame() {
        if (program_ && engine::RenderContext::Current())
            engine::RenderContext::Current()->Device().Destroy(program_);
    }

private:
    engine::ProgramHandle program_;
    engine::Material material_;
    std::vector<engine::MeshRenderer*> renderers_;
    std::vector<engine::Graphics::Queued> plain_;
    std::vector<engine::Graphics::Queued> queued_;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_BattleWindowFrame(benchmark::State& state) {
    const bool withInterface = state.range(0) != 0;
    const bool lit = state.range(1) != 0;
    BattleWindow game;
    std::string error;
    if (!game.Open(error)) return state.SkipWithError(error.c_str());
    LeastFrame least;
    if (!least.Make(game.Presenter().Device(), error)) return state.SkipWithError(error.c_str());
    std::vector<double> gameMs, peerMs, updateMs, submitMs, waitMs;
    engine::FrameStats gameStats, peerStats;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game.Update();
        const Clock::time_point updated = Clock::now();
        const auto [submit, wait] = game.Draw(withInterface);
        const Clock::time_point drawn = Clock::now();
        submitMs.push_back(submit);
        waitMs.push_back(wait);
        gameStats = game.Presenter().Device().Stats();
        least.Collect(game.Scene(), lit);
        const Clock::time_point collected = Clock::now();
        least.Draw(game, withInterface);
        const Clock::time_point done = Clock::now();
        peerStats = game.Presenter().Device().Stats();
        updateMs.push_back(Ms(updated - start));
        gameMs.push_back(Ms(drawn - start));
        peerMs.push_back(Ms(done - collected));
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }
    // BULWARK_SHOTS=folder keeps the last game frame and the least program's frame as pictures.
    if (const char* shots = std::getenv("BULWARK_SHOTS")) {
        const std::string suffix = withInterface ? "-interface.png" : "-field.png";
        // The presented frame drawn again with what it queued (the batched figures).
        game.Presenter().Screenshot(std::string(shots) + "/battle" + suffix, &error);
        least.Draw(game, withInterface);
        game.Presenter().Device().SaveScreenshot(std::string(shots) + "/least" + suffix, &error);
    }
    const double g = Median(gameMs), p = Median(peerMs);
    state.counters["game_ms"] = g;
    state.counters["peer_ms"] = p;
    state.counters["ratio"] = p > 0.0 ? g / p : 0.0;
    state.counters["update_ms"] = Median(updateMs);
    state.counters["submit_ms"] = Median(submitMs);
    state.counters["finish_ms"] = Median(waitMs);
    state.counters["game_draws"] = gameStats.drawCalls;
    state.counters["peer_draws"] = peerStats.drawCalls;
    state.counters["game_triangles"] = static_cast<double>(gameStats.triangles);
    state.counters["peer_triangles"] = static_cast<double>(peerStats.triangles);
    state.counters["program_changes"] = gameStats.programChanges;
}
BENCHMARK(BM_BattleWindowFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
