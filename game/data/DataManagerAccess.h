#pragma once
// Lets the game core reach the data manager through its DataAccess interface.

namespace game {

// Installs the data manager as the core's DataAccess (found or made on each use).
void InstallDataManagerAccess();

}  // namespace game
