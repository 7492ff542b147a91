#pragma once
// Registers the front line's components: the front-line menu, the upgrade screen, the
// equipment window with the soldiers' labels, the battle's skill bar, top bar and popups, and
// the hiring and reward panel.
namespace game {

void RegisterPreparationComponents();

}  // namespace game
