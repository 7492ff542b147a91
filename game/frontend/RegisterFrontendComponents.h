#pragma once
// Registers the front end's components by name (title, introduction, registration, main menu,
// tutorial, dialogues and picture stories, the front-line menu), the interface's widget types
// and the video player, so that templates can create them.

namespace game {

void RegisterFrontendComponents();

}  // namespace game
