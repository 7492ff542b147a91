// The resource icons: the mine's and the farm's goods and the currencies, all 256 x 256.
#include "ResourceArt.h"

namespace spritegen {

std::vector<SpriteJob> ResourceSprites() {
    std::vector<SpriteJob> jobs;
    for (auto group : {MineSprites, FarmSprites, CurrencySprites})
        for (SpriteJob& j : group())
            jobs.push_back(std::move(j));
    return jobs;
}

}  // namespace spritegen
