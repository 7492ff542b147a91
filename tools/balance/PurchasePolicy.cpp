/*
 * Lists what the player could buy from the current save, ranks it by the policy and spends until
 * the next thing wanted costs too much gold. Offers turns soldiers, guns, upgrades, workers,
 * storage and residents into one kind of record that carries its own buy function. Spend sorts
 * these, buys the first it can and lists everything again, since a purchase changes both the
 * balances and what comes next. Waiting times are kept in firstWanted_ under the offer's text from
 * one visit to the next, so one Shopper has to serve a whole campaign.
 */
#include "tools/balance/PurchasePolicy.h"

#include <algorithm>
#include <tuple>

#include "engine/core/SaveStore.h"
#include "game/core/Enums.h"
#include "game/data/DataManager.h"
#include "game/data/PurseCommands.h"
#include "game/preparation/UpgradeRules.h"
#include "game/preparation/WeaponInventory.h"
#include "game/settlement/HireRewardRules.h"
#include "game/settlement/ResidentialRules.h"
#include "game/settlement/WorkplaceLedger.h"
#include "tools/balance/CampVisit.h"
#include "tools/balance/CampaignGame.h"

namespace game::balance {

namespace {

// The guns a soldier moves up through: handguns, SMGs, assault rifles and the machine gun, by
// price. Shotguns, snipers and the flamethrower are crowd and boss weapons a simple player
// leaves alone.
bool OnTheLadder(WeaponCategory category) {
    return category == WeaponCategory::Handgun || category == WeaponCategory::Submachinegun ||
           category == WeaponCategory::AssaultRifle || category == WeaponCategory::LightMachinegun;
}

// An upgrade row needs a case of its own here; one without it would reach the last return and be
// ranked and reported as a wall.
OfferKind KindOf(UpgradeRow row) {
    switch (row) {
        case UpgradeRow::Wall:
            return OfferKind::Wall;
        case UpgradeRow::Repair:
            return OfferKind::Repair;
        case UpgradeRow::Grenade:
            return OfferKind::Grenade;
        case UpgradeRow::Mortar:
            return OfferKind::Mortar;
        case UpgradeRow::Airstrike:
            return OfferKind::Airstrike;
        case UpgradeRow::ElectricFence:
            return OfferKind::Fence;
    }
    return OfferKind::Wall;
}

// What an offer is worth to the player, in gold: a gem counts as 20 000 gold. Gold is plentiful
// once the mine is deep and gems are not, so a thing of few gems comes before a soldier of many
// (at 2 000 gold a gem the top upgrade rows waited a hundred waves behind the soldiers).
int64_t Worth(const Offer& o) {
    // 3 gems and 5,000 gold are worth 65,000. Grain does not count, so a resident is ranked by its
    // gems alone.
    return o.gold + 20000 * o.gem;
}

}  // namespace

std::string_view OfferKindName(OfferKind kind) {
    switch (kind) {
        case OfferKind::Soldier:
            return "soldier";
        case OfferKind::Weapon:
            return "weapon";
        case OfferKind::Wall:
            return "wall";
        case OfferKind::Repair:
            return "repair";
        case OfferKind::Grenade:
            return "grenade";
        case OfferKind::Mortar:
            return "mortar";
        case OfferKind::Airstrike:
            return "airstrike";
        case OfferKind::Fence:
            return "fence";
        case OfferKind::Miner:
            return "miner";
        case OfferKind::Farmer:
            return "farmer";
        case OfferKind::Storage:
            return "storage";
        case OfferKind::Resident:
            return "resident";
    }
    return "?";
}

std::string_view PolicyName(Policy policy) {
    return policy == Policy::ArmyFirst ? "army-first" : "cheapest-first";
}

// The lower class is bought first. Under CheapestFirst all offers share class 0 and price alone
// decides. Under ArmyFirst miners, farmers and storage take the default, 2. Since Spend stops at
// the first offer short of gold, a soldier too dear also holds back the wall and the camp.
int Shopper::ClassOf(OfferKind kind) const {
    if (policy_ == Policy::CheapestFirst) return 0;
    switch (kind) {
        case OfferKind::Soldier:
        case OfferKind::Weapon:
        case OfferKind::Resident:
            return 0;
        case OfferKind::Wall:
        case OfferKind::Repair:
        case OfferKind::Grenade:
        case OfferKind::Mortar:
        case OfferKind::Airstrike:
        case OfferKind::Fence:
            return 1;
        default:
            return 2;
    }
}

std::vector<Offer> Shopper::Offers() {
    std::vector<Offer> out;
    DataManager& data = game_.Data();
    engine::SaveStore& store = game_.Store();

    const int32_t units = static_cast<int32_t>(SavedInt(store, "UnitUnlocked", 1));
    if (units < HireLimit(HireMode::DefensiveWall)) {
        WallHirePrice price = WallHirePriceFor(units);
        Offer o{OfferKind::Soldier,
                "Soldier " + std::to_string(units + 1),
                price.gold,
                price.gem,
                0,
                true,
                {}};
        o.buy = [&data, units, price] {
            return data.purse.Run(WallHireCommand(units + 1, price.gold, price.gem)).Accepted();
        };
        out.push_back(std::move(o));
    }

    // Each soldier's next gun on the ladder.
    std::vector<std::pair<std::string, const WeaponRow*>> ladder;
    for (size_t i = 0; i < data.weaponRows.Count(); ++i) {
        const WeaponRow& row = data.weaponRows.RowAt(i).second;
        if (OnTheLadder(row.category)) ladder.emplace_back(data.weaponRows.KeyAt(i), &row);
    }
    // Guns of equal price keep their table order. The search below takes the first gun strictly
    // dearer than the one carried, so with prices 100, 300, 300 and 500 a soldier goes from 100 to
    // the first 300 and then to 500.
    std::stable_sort(ladder.begin(), ladder.end(), [](const auto& a, const auto& b) {
        return a.second->price_gold < b.second->price_gold;
    });
    for (int32_t u = 0; u < units; ++u) {
        auto unit = static_cast<UnitType>(u);
        std::string slotKey = QuickSlotWeaponKey(unit, 1);
        std::string current = store.Get(kUserDataRoot, slotKey).value_or("Usp");
        const WeaponRow* now = data.weaponRows.Find(current);
        // A carried gun the table does not know counts as price 0, so the soldier is offered the
        // cheapest gun that costs gold. A gun off the ladder still sets the price to beat.
        int64_t nowPrice = now ? now->price_gold : 0;
        auto next = std::find_if(ladder.begin(), ladder.end(),
                                 [&](const auto& w) { return w.second->price_gold > nowPrice; });
        if (next == ladder.end()) continue;
        auto weapon = ParseEnum<WeaponName>(next->first);
        if (!weapon) continue;
        std::string unlockedKey = WeaponsUnlockedKey(unit);
        std::string error;
        auto unlocked =
            WithWeaponUnlocked(store.Get(kUserDataRoot, unlockedKey).value_or(""), *weapon, error);
        if (!unlocked) continue;
        std::string name = next->first;
        const WeaponRow& row = *next->second;
        Offer o{OfferKind::Weapon,
                name + " for " + std::string(NameOf(unit)),
                row.price_gold,
                row.price_gem,
                0,
                false,
                {}};
        // The closure outlives this loop and the ladder, so it copies the name, the keys and the
        // row; only the data manager is held by reference.
        o.buy = [&data, name, unlockedKey, unlocked = *unlocked, slotKey, row] {
            // Bought and carried in the soldier's first quick slot, in one commit.
            PurseCommand command =
                WeaponPurchaseCommand(name, unlockedKey, unlocked, row.price_gold, row.price_gem);
            // Offers reads this slot to find the next gun; without the write the same gun would be
            // offered again.
            command.writes.emplace_back(slotKey, name);
            return data.purse.Run(command).Accepted();
        };
        out.push_back(std::move(o));
    }

    for (int32_t r = 0; r < upgradeRowCount; ++r) {
        auto row = static_cast<UpgradeRow>(r);
        UpgradeTableView view(data, row);
        const UserDataType key = RowInfoOf(row).levelKey;
        std::string error;
        auto plan = PlanUpgradePurchase(view, data.ReadUserData(key), error);
        if (!plan) continue;
        // The level is part of the text, so each level has its own waiting time in firstWanted_.
        Offer o{KindOf(row),
                std::string(OfferKindName(KindOf(row))) + " " + std::to_string(plan->nextLevel),
                plan->goldCost,
                plan->gemCost,
                0,
                false,
                {}};
        o.buy = [&data, key, plan = *plan] {
            return data.purse.Run(UpgradeCommand(key, plan.nextLevel, plan.goldCost, plan.gemCost))
                .Accepted();
        };
        out.push_back(std::move(o));
    }

    for (Workplace* place : {&mine_, &farm_}) {
        // Grain only buys residents: a farmer for every two miners feeds the hires.
        const bool wanted = place->IsMine() || 2 * place->Workers() < mine_.Workers();
        if (wanted && place->Workers() < place->MaxWorkers()) {
            OfferKind kind = place->IsMine() ? OfferKind::Miner : OfferKind::Farmer;
            Offer o{kind,
                    std::string(OfferKindName(kind)) + " " + std::to_string(place->Workers() + 1),
                    place->WorkerGold(),
                    place->WorkerGem(),
                    0,
                    true,
                    {}};
            o.buy = [place] { return place->Hire() == PayResult::Done; };
            out.push_back(std::move(o));
        }
        for (const StorageOffer& s : place->StorageOffers()) {
            Offer o{OfferKind::Storage,
                    s.loot + " storage " + std::to_string(s.nextLevel),
                    s.gold,
                    s.gem,
                    0,
                    false,
                    {}};
            size_t position = s.position;
            o.buy = [place, position] { return place->BuyStorage(position) == PayResult::Done; };
            out.push_back(std::move(o));
        }
    }

    // A new resident when nobody is free to hire, accepted as the residences' hiring panel does:
    // the table's price and the resident in one purse commit.
    const int64_t population = SavedInt(store, "Population");
    // MaxPopulation counts the residents and Population those already taken, so with 12 and 12
    // nobody is free and "resident 13" can be offered; with 12 and 11 it is not.
    const int64_t residents = SavedInt(store, "MaxPopulation");
    const std::optional<ResidentPrice> price =
        ResidentPriceOf(data.residentialDataMapping, nullptr);
    if (price && residents - population <= 0 && residents < HireLimit(HireMode::Residential)) {
        const int64_t grain = price->grain;
        const int64_t gem = price->gem;
        const auto after = static_cast<int32_t>(residents + 1);
        // The gold price is 0, so being short of gold does not end Spend's pass here; when grain
        // or gems are lacking they are only set aside.
        Offer o{OfferKind::Resident, "resident " + std::to_string(after), 0, gem, grain, false, {}};
        o.buy = [&data, after, grain, gem] {
            return data.purse.Run(ResidentAcceptCommand(after, grain, gem)).Accepted();
        };
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<Purchase> Shopper::Spend(int wave, int attempt) {
    std::vector<Purchase> bought;
    engine::SaveStore& store = game_.Store();
    // Each pass buys one thing at most; the guard ends the visit after 5,000 passes even if offers
    // keep being accepted.
    for (int guard = 0; guard < 5000; ++guard) {
        std::vector<Offer> offers = Offers();
        std::stable_sort(offers.begin(), offers.end(), [this](const Offer& a, const Offer& b) {
            // Class first, then worth, then gold: 20,000 gold and a single gem tie in worth, and
            // the gem offer goes first as it costs no gold.
            return std::make_tuple(ClassOf(a.kind), Worth(a), a.gold) <
                   std::make_tuple(ClassOf(b.kind), Worth(b), b.gold);
        });
        const int64_t gold = SavedInt(store, "GoldCoin");
        const int64_t gem = SavedInt(store, "Gem");
        const int64_t grain = SavedInt(store, "Grain");
        const int64_t free = SavedInt(store, "MaxPopulation") - SavedInt(store, "Population");
        bool any = false;
        // Gems (and grain) set aside for a wanted thing that is short of them are not spent on
        // anything after it.
        bool savingGems = false, savingGrain = false;
        for (Offer& o : offers) {
            const bool shortOfGold = o.gold > gold;
            const bool shortOfOther = o.gem > gem || o.grain > grain ||
                                      (o.needsResident && free <= 0) || (savingGems && o.gem > 0) ||
                                      (savingGrain && o.grain > 0);
            // The command runs only when the offer is affordable. A refusal is treated like a
            // thing that cannot be had yet: it is noted as wanted and the pass moves on to the
            // next offer.
            if (!shortOfGold && !shortOfOther && o.buy()) {
                auto wanted = firstWanted_.find(o.what);
                // First wanted at attempt 14 and bought at 17 gives 3; a thing bought the first
                // time it is considered gives 0.
                int waited = wanted == firstWanted_.end() ? 0 : attempt - wanted->second;
                if (wanted != firstWanted_.end()) firstWanted_.erase(wanted);
                bought.push_back({wave, o.kind, o.what, o.gold, o.gem, o.grain, waited});
                any = true;
                break;
            }
            firstWanted_.try_emplace(o.what, attempt);
            // With 5 gems in hand, an offer of 8 sets the flag, and a later one of 2 gems is
            // skipped while those costing gold alone can still be bought. The lack of a free
            // resident sets nothing aside.
            savingGems = savingGems || o.gem > gem;
            savingGrain = savingGrain || o.grain > grain;
            // Saving up for it: nothing cheaper is left, and the player does not spend on
            // dearer things meanwhile.
            if (shortOfGold) break;
        }
        // A pass without a purchase leaves the balances as they were, so another would end the
        // same way.
        if (!any) break;
    }
    return bought;
}

}  // namespace game::balance
