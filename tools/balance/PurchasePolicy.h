#pragma once
// What a simulated player buys between waves, and in which order. Every purchase goes through
// the game's own commands (the purse's wall hire, upgrade and weapon purchase, the workplaces'
// hire and storage upgrade), so prices and checks are the game's; this file only chooses.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game::balance {

class CampaignGame;
class Workplace;

enum class OfferKind {
    Soldier,
    Weapon,
    Wall,
    Repair,
    Grenade,
    Mortar,
    Airstrike,
    Fence,
    Miner,
    Farmer,
    Storage,
    Resident
};
std::string_view OfferKindName(OfferKind kind);

enum class Policy {
    CheapestFirst,  // the cheapest useful thing (gold, and 20 000 gold a gem), whatever it is
    ArmyFirst,      // soldiers and weapons, then the wall and skills, then the camp
};
std::string_view PolicyName(Policy policy);

struct Offer {
    OfferKind kind = OfferKind::Soldier;
    std::string what;  // "Soldier 3", "Wall 4", "Ak12 for Unit_02", "Miner 12"
    int64_t gold = 0;
    int64_t gem = 0;
    int64_t grain = 0;
    bool needsResident = false;
    std::function<bool()> buy;  // the game's command; false when the game refused it
};

struct Purchase {
    int wave = 0;  // the level about to be played
    OfferKind kind = OfferKind::Soldier;
    std::string what;
    int64_t gold = 0;
    int64_t gem = 0;
    int64_t grain = 0;
    int waited = 0;  // waves between first wanting it (the next thing to buy) and buying it
};

class Shopper {
public:
    Shopper(CampaignGame& game, Workplace& mine, Workplace& farm, Policy policy)
        : game_(game), mine_(mine), farm_(farm), policy_(policy) {}

    // Buys by the policy until the next wanted thing is short of gold; what is short only of
    // gems, grain or a free resident is passed over for the next, and the gems or grain it
    // lacks are saved for it (nothing after it that costs them is bought). `wave` is the level
    // about to be played (or replayed); `attempt` counts every wave played so far, for the waiting
    // time.
    std::vector<Purchase> Spend(int wave, int attempt);

    // Everything the player could buy now, useful or not yet affordable.
    std::vector<Offer> Offers();

private:
    int ClassOf(OfferKind kind) const;

    CampaignGame& game_;
    Workplace& mine_;
    Workplace& farm_;
    Policy policy_;
    std::map<std::string, int> firstWanted_;  // what -> attempt at which it was first wanted
};

}  // namespace game::balance
