/*
 * Turns the saved balances into the strings of a top bar and hands them to its text widgets.
 * Reading is separate from showing, so the strings can be had without any widget.
 */
#include "game/data/TopBarFigures.h"

#include "engine/ui/Text.h"
#include "game/core/NumberRules.h"
#include "game/data/DataManager.h"

namespace game {

TopBarFigures ReadTopBarFigures(const DataManager& data) {
    using NumberRules::CompactText;
    TopBarFigures f;
    f.gold = CompactText(data.ReadUserData(UserDataType::GoldCoin));
    f.gem = CompactText(data.ReadUserData(UserDataType::Gem));
    f.grain = CompactText(data.ReadUserData(UserDataType::Grain));
    // The two counts are shortened one by one and joined afterwards, so the slash never reaches
    // CompactText.
    f.population = CompactText(data.ReadUserData(NameOf(UserDataType_Residential::Population))) +
                   "/" +
                   CompactText(data.ReadUserData(NameOf(UserDataType_Residential::MaxPopulation)));
    return f;
}

void ShowTopBarFigures(engine::Text* gold, engine::Text* gem, engine::Text* grain,
                       engine::Text* population) {
    DataManager* data = DataManager::Instance();
    // With no data manager the widgets keep the text they had.
    if (!data) return;
    const TopBarFigures f = ReadTopBarFigures(*data);
    if (gold) gold->text = f.gold;
    if (gem) gem->text = f.gem;
    if (grain) grain->text = f.grain;
    if (population) population->text = f.population;
}

}  // namespace game
