#pragma once
// Every sprite of the game: where it goes, its size and how it is drawn.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritegen {

struct SpriteJob {
    std::string folder;  // under content/sprites/
    std::string name;    // file name without ".png"
    int width = 256;
    int height = 256;
    std::function<Canvas(int width, int height)> draw;
};

std::vector<SpriteJob> ResourceSprites();
std::vector<SpriteJob> WeaponSprites();
std::vector<SpriteJob> SkillSprites();
std::vector<SpriteJob> RankSprites();
std::vector<SpriteJob> WallSprites();
std::vector<SpriteJob> UiSprites();
std::vector<SpriteJob> PortraitSprites();
std::vector<SpriteJob> BackgroundSprites();
std::vector<SpriteJob> EffectSprites();
std::vector<SpriteJob> AdSprites();

}  // namespace spritegen
