#pragma once
// What every top bar shows of the player's balances, read from the save: gold, gems and grain
// in their short form past five digits, and the residents as "free/all". The bars only show
// these; the purse owns the balances.
#include <string>

namespace engine {
class Text;
}

namespace game {

class DataManager;

struct TopBarFigures {
    std::string gold;
    std::string gem;
    std::string grain;
    std::string population;  // Population + "/" + MaxPopulation
};

TopBarFigures ReadTopBarFigures(const DataManager& data);
// Puts the figures into whichever of the texts a bar has (null: that bar shows no such figure).
void ShowTopBarFigures(engine::Text* gold, engine::Text* gem, engine::Text* grain,
                       engine::Text* population);

}  // namespace game
