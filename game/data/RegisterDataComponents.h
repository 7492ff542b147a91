#pragma once
// Registers the data components by name, so that templates can create them.

namespace game {

void RegisterDataComponents();

}  // namespace game
