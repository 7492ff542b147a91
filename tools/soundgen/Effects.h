#pragma once
// The game's sound effects, each synthesised from a recipe of its own.
#include <functional>
#include <string>
#include <vector>

#include "Sound.h"

namespace soundgen {

// How loud a clip is made: interface sounds sit a little under the battle.
enum class LoudnessGroup { Interface, Effect, Voice, Music };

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

}  // namespace soundgen
