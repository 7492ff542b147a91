#include "game/data/TopBarFigures.h"

#include "game/core/NumberRules.h"
#include "game/data/DataManager.h"

namespace game {

TopBarFigures ReadTopBarFigures(const DataManager& data) {
    using NumberRules::CompactText;
    TopBarFigures f;
    f.gold = CompactText(data.ReadUserData(UserDataType::GoldCoin));
    f.gem = CompactText(data.ReadUserData(UserDataType::Gem));
    f.grain = CompactText(data.ReadUserData(UserDataType::Grain));
    f.population = CompactText(data.ReadUserData(NameOf(UserDataType_Residential::Population))) +
                   "/" +
                   CompactText(data.ReadUserData(NameOf(UserDataType_Residential::MaxPopulation)));
    return f;
}

}  // namespace game
