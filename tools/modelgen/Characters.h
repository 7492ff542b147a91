#pragma once
// The people of the camp: soldiers, engineers, miners, farmers and refugees.
#include <memory>
#include <string>
#include <vector>

#include "GltfWriter.h"
#include "Humanoid.h"

namespace modelgen {

// What a figure holds in its right hand while it works and idles.
enum class Carry { Weapon, Hammer, Pickaxe, Hoe, Nothing };

// The clips every camp figure carries, with their lengths and event times.
std::vector<Clip> MakeCharacterClips(std::shared_ptr<const Skeleton> skeleton,
                                     const BodyShape& shape, Carry carry);

// Names of the character variants, in the order they are built.
const std::vector<std::string>& CharacterNames();

// Builds the named character: mesh, skeleton, clips and weapon mount.
ModelSpec BuildCharacter(const std::string& name);

}  // namespace modelgen
