#pragma once
// Registers the front line's components: the front-line menu, the upgrade screen and the
// equipment window with the soldiers' labels.
namespace game {

void RegisterPreparationComponents();

}  // namespace game
