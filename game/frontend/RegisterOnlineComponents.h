#pragma once
// Registers the online corner's components by name (the account manager, the communication
// screen, the chat and ranking windows and their rows), so that templates can create them.

namespace game {

void RegisterOnlineComponents();

}  // namespace game
