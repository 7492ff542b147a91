/*
 * Runs the game without a screen on a scratch save and plays waves by moving it from state to
 * state and stepping frames. The constructor prepares the save, builds the engine objects,
 * publishes them through Services and lets Boot bring the game to the main menu; a failure that
 * ends this early leaves its text in error_. PlayWave reports gold and gems as differences between
 * saved values. The services, the current scene and the global random generator belong to the
 * whole process, so two of these objects must not be alive together.
 */
#include "tools/balance/CampaignGame.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Audio.h"
#include "engine/core/ContentFS.h"
#include "engine/core/Input.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/Graphics.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UiSystem.h"
#include "game/app/App.h"
#include "game/app/GameCatalogue.h"
#include "game/battle/GameBattleManager.h"
#include "game/core/Fatal.h"
#include "game/core/GameSceneManager.h"
#include "game/core/Singleton.h"
#include "game/data/DataManager.h"
#include "game/data/SaveHealth.h"

namespace game::balance {

namespace {

constexpr const char* kRoot = "UserData";

bool WaveOver(SceneState s) {
    return s == SceneState::BattleEnd_Victory || s == SceneState::BattleEnd_Defeat;
}

// Gives None while the scene manager does not exist yet, so the waiting loop in Boot can poll it
// from the first frame.
SceneState CurrentState() {
    GameSceneManager* scenes = GameSceneManager::Instance();
    return scenes ? scenes->currentSceneState : SceneState::None;
}

}  // namespace

// The whole text has to be a number in range: "250" gives 250, while "250x", an empty text or a
// value too large for 64 bits gives the fallback.
int64_t SavedInt(engine::SaveStore& store, const std::string& key, int64_t fallback) {
    std::optional<std::string> text = store.Get(kRoot, key);
    if (!text) return fallback;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || ptr != text->data() + text->size()) return fallback;
    return value;
}

CampaignGame::CampaignGame(const GameStart& start) : folder_(start.folder), step_(start.frameStep) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::create_directories(folder_ / "save", ec);
    if (ec) {
        error_ = "the folder " + folder_.string() + " cannot be made: " + ec.message();
        return;
    }
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // This state belongs to the process and outlives one campaign. A fatal message left by an
    // earlier run, for one, would be taken by Boot as this run's error.
    SingletonRegistry::ResetForNewRun();
    ClearFatal();
    SaveHealth::Current().Reset();
    RegisterAllComponents();

    std::optional<std::filesystem::path> overlay;
    if (!start.contentOverlay.empty()) overlay = start.contentOverlay;
    content_ = std::make_unique<engine::ContentFS>(BULWARK_SHIPPED_CONTENT, overlay);
    catalogue_ = OpenGameCatalogue(*content_, error_);
    if (!catalogue_) return;

    store_ = std::make_unique<engine::SaveStore>(folder_ / "save");
    // A camp whose tutorial is behind it (the tutorial wave, level 1, cannot be lost) and whose
    // name is registered: the campaign starts at wave 2 with the new camp's defaults, which
    // the data manager writes for every key left missing.
    store_->Set(kRoot, "TutorialIndex",
                std::to_string(static_cast<int>(TutorialState::Tutorial_Finished)));
    store_->Set(kRoot, "Registered", "1");
    store_->Set(kRoot, "NextLevel", "2");
    store_->Commit(kRoot);

    clock_ = std::make_unique<engine::LocalClock>();
    clock_->StartAt(start.clockAt);
    random_ = std::make_unique<engine::Random>(start.seed);
    // The process-wide generator is seeded as well as the run's own; otherwise it would go on from
    // wherever an earlier campaign left it and the run would not repeat.
    engine::Random::Global().Seed(start.seed);

    device_ = std::make_unique<engine::HeadlessDevice>();
    std::string why;
    render_ = engine::RenderContext::Create(*device_, &why);
    if (render_) engine::RenderContext::SetCurrent(render_.get());

    ui_ = std::make_unique<engine::UiSystem>();
    engine::Services& services = engine::Services::Get();
    // Services gets plain pointers to objects this class owns, so the destructor has to empty it
    // before the members are destroyed.
    services.saveStore = store_.get();
    services.assets = catalogue_.get();
    services.content = content_.get();
    services.clock = clock_.get();
    services.random = random_.get();
    services.dataFolder = (folder_ / "save").string();
    services.systemLanguage = "en";

    scene_ = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene_.get());
    scene_->AddSystem(catalogue_.get());
    scene_->AddSystem(ui_.get());
    Boot();
}

void CampaignGame::Boot() {
    auto managers = catalogue_->LoadFile("templates/Managers.json", "template");
    if (!managers) {
        error_ = "the manager scene templates/Managers.json cannot be loaded";
        return;
    }
    if (!engine::InstantiateTemplate(*scene_, *managers, nullptr, *catalogue_, &error_)) return;
    // The common sets load and the title shows; then the main menu, as after a sign-in.
    for (int i = 0; i < 600 && CurrentState() != SceneState::Login; ++i)
        Frames(1);
    // The wait above gives up after 600 frames, which is 10 seconds of game time at the default
    // step of 1/60.
    if (CurrentState() != SceneState::Login) {
        error_ = "the game did not reach the title screen";
        return;
    }
    GoTo(SceneState::MainMenu);
    if (!FatalMessage().empty()) error_ = FatalMessage();
}

// Copes with a half-built object: scene_ is null when the constructor returned early. The scene is
// cleared and freed by hand first, while the store, the clock and the other services still exist,
// and only then are the shared pointers dropped. The folder is deleted too, so SaveBytes has to be
// called before this.
CampaignGame::~CampaignGame() {
    if (scene_) {
        SingletonRegistry::ApplicationQuit();
        scene_->Clear();
        engine::Scene::SetCurrent(nullptr);
        scene_.reset();
    }
    if (render_) engine::RenderContext::SetCurrent(nullptr);
    engine::Services::Get() = engine::Services{};
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void CampaignGame::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        clock_->Advance(step_);
        engine::Input::Get().BeginFrame();
        scene_->Frame(static_cast<float>(step_));
        engine::Graphics::ClearPending();
    }
}

void CampaignGame::Seconds(double s) {
    // Rounds to the nearest whole frame: 0.04 seconds at 1/60 is 2.4 frames and runs 2; less than
    // half a step runs none.
    Frames(static_cast<int>(s / step_ + 0.5));
}

void CampaignGame::GoTo(SceneState state) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->SceneTransition(state);
    // A state's scene assets load over the next frames.
    for (int i = 0; i < 3; ++i)
        Frames(1);
}

void CampaignGame::Away(double seconds) {
    clock_->Skip(seconds);
}

double CampaignGame::Now() const {
    return clock_->Now();
}

DataManager& CampaignGame::Data() {
    return *DataManager::Instance();
}

std::string CampaignGame::SaveBytes() const {
    std::ostringstream all;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "save", ec))
        files.push_back(entry.path());
    // Directory order is not specified; sorting lets equal saves give equal text.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        all << file.filename().string() << '\n' << in.rdbuf() << '\n';
    }
    return all.str();
}

WaveOutcome CampaignGame::PlayWave(double limitSeconds) {
    WaveOutcome out;
    out.level = static_cast<int>(SavedInt(*store_, "NextLevel", 1));
    const int64_t goldBefore = SavedInt(*store_, "GoldCoin");
    const int64_t gemBefore = SavedInt(*store_, "Gem");
    if (CurrentState() != SceneState::Frontline_Menu) GoTo(SceneState::Frontline_Menu);
    GoTo(SceneState::Frontline);
    GameBattleManager* battle = GameBattleManager::Current();
    if (!battle) {
        // A battle that did not come up is reported through timedOut too, with seconds left at 0.
        out.timedOut = true;
        return out;
    }
    // The top bar's two switches: waves start by themselves, skills are used by themselves.
    battle->autoMode = AutoMode::Auto;
    battle->isSkillAuto = true;
    GoTo(SceneState::StartWave);
    const int limit = static_cast<int>(limitSeconds / step_);
    // GoTo has already run three frames since the wave was started; they count towards its length
    // and the limit.
    int frames = 3;
    while (!WaveOver(CurrentState()) && frames < limit) {
        Frames(1);
        ++frames;
    }
    out.seconds = frames * step_;
    if (!WaveOver(CurrentState())) {
        out.timedOut = true;
    } else {
        out.won = CurrentState() == SceneState::BattleEnd_Victory;
        // A wall with no full hit points leaves wallLeft at 0 instead of dividing by zero. Current
        // points below zero count as 0, and the cast keeps the fraction: 150 of 600 gives 0.25.
        if (battle->DefensiveWallHealthMax() > 0) {
            out.wallLeft = std::max(0, battle->DefensiveWallHealthCurrent()) /
                           static_cast<double>(battle->DefensiveWallHealthMax());
        }
    }
    // The popup closes by itself after a few seconds and the wave's gold is banked on the
    // return to the battle scene's front line.
    for (int i = 0; i < static_cast<int>(10.0 / step_) && CurrentState() != SceneState::Frontline;
         ++i) {
        // Waits ten seconds of game time at most, after a timeout as well, and this time is not
        // added to out.seconds.
        Frames(1);
    }
    // Back to the front-line menu, where the player goes to the camp from and returns to.
    GoTo(SceneState::Frontline_Menu);
    // Read only now, since the gold is not yet banked while the popup is open. The change is
    // negative when skills cost more than the wave earned.
    out.goldChange = SavedInt(*store_, "GoldCoin") - goldBefore;
    out.gemChange = SavedInt(*store_, "Gem") - gemBefore;
    return out;
}

}  // namespace game::balance
