#pragma once
// Registers the front end's components by name (title, introduction, registration, main menu,
// chat and rankings, tutorial, dialogues and picture stories, advertising), so that templates can
// create them.

namespace game {

void RegisterFrontendComponents();

}  // namespace game
