#pragma once
// The game's sound effects, each synthesised from a recipe of its own.
#include <functional>
#include <string>
#include <vector>

#include "Sound.h"

namespace soundgen {

// How loud a clip is made: interface sounds sit a little under the battle, explosions stand
// well over the gunfire, and the battle's music is a bed under the fighting (it plays at full
// volume, where the camp themes play at half).
enum class LoudnessGroup { Interface, Effect, Explosion, Voice, Music, BattleMusic };

struct Recipe {
    std::string name;  // the clip name, also the file name
    LoudnessGroup group;
    std::function<Sound()> make;
};

std::vector<Recipe> EffectRecipes();

struct LoudnessTarget {
    float rmsDb;
    float ceilingDb;
    double window;  // seconds; the RMS is taken over the loudest window of this length
};
LoudnessTarget TargetFor(LoudnessGroup group);
// The group of a music track.
LoudnessGroup MusicGroupFor(const std::string& track);

}  // namespace soundgen
