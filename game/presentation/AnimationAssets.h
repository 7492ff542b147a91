#pragma once
// Animator controllers and clip sets read from content files, loaded once and shared by every
// animator that plays them. Errors are logged naming the file and what is wrong; the caller gets
// nothing.
#include <memory>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace game {

// A controller file ("animators/Soldier_Handgun.controller.json").
std::shared_ptr<const engine::AnimatorController> LoadControllerFile(std::string_view contentPath);
// A clip events file ("models/characters/Soldier.events.json").
std::shared_ptr<const engine::ClipLibrary> LoadClipsFile(std::string_view contentPath);
// Drops what was loaded (a new run may read other content).
void ClearAnimationAssets();

}  // namespace game
