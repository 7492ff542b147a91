#pragma once
// Registers the game core's managers and components by name, so that templates can create them.

namespace game {

void RegisterCoreComponents();

}  // namespace game
