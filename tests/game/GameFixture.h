#pragma once
// A headless game for tests: the shipped content with a small overlay of sounds and sprites,
// a save store in a temporary folder, and the manager scene.
#include "tests/support/HeadlessGame.h"

namespace game::testing {

class GameFixture : public HeadlessGameTest {
protected:
    void SetUp() override;
    // Runs frames until the common sets have loaded and the title state is recorded.
    void Boot();
};

}  // namespace game::testing
