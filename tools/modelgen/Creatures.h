#pragma once
// The walking dead and the larvae: one model per creature kind.
#include <memory>
#include <string>
#include <vector>

#include "GltfWriter.h"
#include "Humanoid.h"

namespace modelgen {

// How a zombie moves: timings and the size of its gestures.
struct ZombieGait {
    float runLength = 0.8f;     // one stride cycle
    float attackLength = 1.2f;  // one blow; the hit lands half way
    float hunch = 25.0f;        // forward lean in degrees
    float stride = 0.26f;
    float limp = 0.0f;  // 0..1, drags the right leg
};

std::vector<Clip> MakeZombieClips(std::shared_ptr<const Skeleton> skeleton, const BodyShape& shape,
                                  const ZombieGait& gait);

// Creature kind names, in the order they are built.
const std::vector<std::string>& CreatureNames();
ModelSpec BuildCreature(const std::string& name);

// Larvae have their own worm rig.
ModelSpec BuildLarva(const std::string& name);

}  // namespace modelgen
