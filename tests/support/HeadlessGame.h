#pragma once
// The ground of the headless game tests: a folder of the test's own (an overlay laid over the
// shipped content, and the save folder), the catalogue with the game's loaders, the save store,
// the clock, the random numbers, the services and a current scene with every component
// registered, as the program sets them up; frames at the program's fixed step; and the player's
// saved values read and written as the game stores them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/core/SaveStore.h"
#include "engine/core/Scene.h"

namespace game::testing {

class HeadlessGameTest : public ::testing::Test {
protected:
    struct Start {
        uint32_t seed = 1;
        bool seedGlobal = false;                         // the engine's global generator too
        std::optional<int64_t> clockAt = 1'700'000'000;  // none: the clock as constructed
        bool undecodedSprites = true;  // PNGs become sprites undecoded when nothing reads them
    };

    // Ends the scene (EndScene), clears the services and removes the folder.
    void TearDown() override;

    // The test's own empty folder, bulwark-<kind>-<suite>-<test>-<pid> in the temporary folder,
    // with overlay/ and save/ in it, and the save store in save/.
    void MakeFolder(const std::string& kind);
    // A file laid over the shipped content (before StartGame).
    void Overlay(const std::string& relativePath, const std::string& text);
    // Registers every component and builds the content (shipped, overlay/ over it), the catalogue
    // (template, text and audio loaders, then AddLoaders) with its manifest, the clock, the random
    // numbers, the services and an empty current scene. Fails the test when the manifest does not
    // load.
    void StartGame(const Start& start);
    // Loaders a fixture adds before the manifest is read.
    virtual void AddLoaders(engine::AssetCatalogue&) {}
    // The manager scene, four frames on (the common sets loaded, the title recorded).
    void LoadManagers();
    // Quits the game and deletes the scene, if there is one.
    void EndScene();

    // Frames at 1/60 s. With `startInputFrames` each begins the input's frame first, as the
    // program does (events pushed before a frame are that frame's).
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The player's saved value under `key`, committed at once; "(missing)" when there is none.
    void SetSaved(const std::string& key, const std::string& value);
    std::string Saved(const std::string& key) const;
    // Whether a sound of the clip `clip` is playing in the scene.
    bool Playing(const std::string& clip) const;

    bool startInputFrames = false;
    std::filesystem::path root;
    std::unique_ptr<engine::ContentFS> content;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::LocalClock> clock;
    std::unique_ptr<engine::Random> random;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace game::testing
