/*
 * Carries out the shared steps of the front end's tests: booting with saved values, changing
 * scene, supplying dialogue templates, and finding or removing dialogues. Booting comes first,
 * because the other helpers use the scene, the catalogue or manager instances. Scene changes and
 * deletions take effect as frames run, so Go and ClearDialogues run frames before they return.
 */
#include "tests/frontend/FrontendFixture.h"

#include <filesystem>

#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "game/core/AddressableManager.h"
#include "game/core/GameSceneManager.h"
#include "game/frontend/DialogueManager.h"
#include "game/frontend/TutorialManager.h"

namespace game::testing {

void FrontendFixture::BootWith(const std::vector<std::pair<std::string, std::string>>& saved) {
    // Saved values go in before Boot so that the game finds them as it starts.
    for (const auto& [key, value] : saved)
        SetSaved(key, value);
    Boot();
}

void FrontendFixture::Go(SceneState state) {
    GameSceneManager::Instance()->SceneTransition(state);
    Frames(3);
}

void FrontendFixture::OfferAllDialogues() {
    AddressableManager* assets = AddressableManager::Instance();
    ASSERT_TRUE(assets);
    const auto folder = std::filesystem::path(BULWARK_SHIPPED_CONTENT) / "templates" / "dialogues";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Templates directly in the top folder are passed over; only those in its subfolders are
        // offered.
        if (entry.path().extension() != ".json" || entry.path().parent_path() == folder) continue;
        const std::string relative =
            std::filesystem::relative(entry.path(), BULWARK_SHIPPED_CONTENT).string();
        auto asset = catalogue->LoadFile(relative, "template");
        ASSERT_TRUE(asset) << relative;
        // The key is the file name without its extension, so equal names in two subfolders would
        // leave one entry.
        assets->sceneObjects[entry.path().stem().string()] = asset;
    }
}

std::vector<std::string> FrontendFixture::DialogueNames() const {
    std::vector<DialogueManager*> all;
    scene->FindObjectsOfType(all);
    std::vector<std::string> names;
    for (DialogueManager* d : all) {
        // A destroyed dialogue can still be found until a frame deletes it, so it is left out
        // here.
        if (!d->GetObject().IsDestroyed()) names.push_back(d->GetObject().name);
    }
    return names;
}

DialogueManager* FrontendFixture::Dialogue() const {
    std::vector<DialogueManager*> all;
    scene->FindObjectsOfType(all);
    for (DialogueManager* d : all) {
        if (!d->GetObject().IsDestroyed()) return d;
    }
    return nullptr;
}

void FrontendFixture::ClearDialogues() {
    std::vector<DialogueManager*> all;
    scene->FindObjectsOfType(all);
    for (DialogueManager* d : all)
        scene->Destroy(&d->GetObject());
    Frames(1);
}

bool FrontendFixture::FramesUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame and once after the last: 0.2 s means at most 12
    // frames and 13 tests. If it already holds, no frame runs.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

void FrontendFixture::Press(engine::Button* button) {
    ASSERT_TRUE(button);
    button->Press();
}

void FrontendFixture::SetLanguage(LanguageManager::LanguageMode mode) {
    LanguageManager* languages = LanguageManager::Instance();
    ASSERT_TRUE(languages);
    languages->languageMode = mode;
}

TutorialManager& FrontendFixture::Tutorial() {
    TutorialManager* tutorial = TutorialManager::Instance();
    // ASSERT_TRUE works only in functions returning void, so EXPECT_TRUE is used here.
    EXPECT_TRUE(tutorial);
    return *tutorial;
}

}  // namespace game::testing
