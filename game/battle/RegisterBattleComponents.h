#pragma once
// Registers the battle's components and screens by name, so that templates can create them and
// the automation driver can find them.

namespace game {

void RegisterBattleComponents();

}  // namespace game
