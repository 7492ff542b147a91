/*
 * Plays one seeded campaign from a new game to its end and records each wave. Every round of the
 * loop runs in the same order: perhaps time away, a visit to the mine and the farm, shopping, then
 * the battle, with the save in CampaignGame as the state they share. It ends with a win at the
 * last level, too many losses in a row, or an error.
 */
#include "tools/balance/Campaign.h"

#include "engine/core/SaveStore.h"
#include "tools/balance/CampVisit.h"
#include "tools/balance/CampaignGame.h"

namespace game::balance {

// The values are positional and must follow the order of PlayPattern's members. An unknown name
// gives nullopt.
std::optional<PlayPattern> PatternNamed(std::string_view name) {
    // Plays most evenings and keeps an eye on the camp between waves.
    if (name == "steady") return PlayPattern{"steady", 3.0, 2.0, 10.0, 10, 2.0};
    // One sitting a day of a few waves, a glance at the camp between them, and a night and a day
    // away, which the storage caps.
    if (name == "evenings") return PlayPattern{"evenings", 1.0, 1.0, 10.0, 5, 22.0};
    return std::nullopt;
}

CampaignResult PlayCampaign(const CampaignSetup& setup,
                            const std::function<void(const WaveRecord&)>& progress) {
    CampaignResult result;
    result.seed = setup.seed;
    GameStart start;
    start.folder = setup.folder;
    start.seed = setup.seed;
    start.frameStep = setup.frameStep;
    start.contentOverlay = setup.contentOverlay;
    // Declared before the workplaces and the shopper so that it outlives them; each Workplace
    // holds a reference to it.
    CampaignGame game(start);
    if (!game.Ok()) {
        result.error = game.Error();
        return result;
    }
    std::string error;
    Workplace mine(game, true, error);
    Workplace farm(game, false, error);
    if (!error.empty()) {
        result.error = error;
        return result;
    }
    Shopper shopper(game, mine, farm, setup.policy);
    const PlayPattern& pattern = setup.pattern;
    int lossesInRow = 0;
    for (int attempt = 0;; ++attempt) {
        WaveRecord record;
        record.attempt = attempt;
        // With 5 waves per session the breaks fall before attempts 5, 10 and so on, never before
        // the first. A value of 0 means no breaks and also avoids a modulo by 0.
        if (attempt > 0 && pattern.wavesPerSession > 0 && attempt % pattern.wavesPerSession == 0) {
            game.Away(pattern.hoursAway * 3600.0);
            record.hoursAway = pattern.hoursAway;
        }
        VisitIncome income;
        mine.Visit(pattern.mineMinutes * 60.0, pattern.tapsPerMinute, income);
        farm.Visit(pattern.farmMinutes * 60.0, pattern.tapsPerMinute, income);
        record.campMinutes = pattern.mineMinutes + pattern.farmMinutes;
        record.mineGold = income.mineGold;
        record.farmGrain = income.farmGrain;
        record.tapGems = income.tapGems;
        const int level = static_cast<int>(SavedInt(game.Store(), "NextLevel", 1));
        // Shopping follows the visits so that what they just sold can be spent before this wave.
        record.bought = shopper.Spend(level, attempt);

        WaveOutcome wave = game.PlayWave();
        // The unfinished wave is not recorded, but the waves before it stay in the result;
        // finalSave is not filled in.
        if (wave.timedOut) {
            result.error = "wave " + std::to_string(level) + " did not end within the time limit";
            return result;
        }
        record.level = wave.level;
        record.won = wave.won;
        record.seconds = wave.seconds;
        record.wallLeft = wave.wallLeft;
        record.battleGold = wave.goldChange;
        record.battleGems = wave.gemChange;
        engine::SaveStore& store = game.Store();
        record.gold = SavedInt(store, "GoldCoin");
        record.gems = SavedInt(store, "Gem");
        record.grain = SavedInt(store, "Grain");
        record.soldiers = static_cast<int>(SavedInt(store, "UnitUnlocked"));
        record.wallLevel = static_cast<int>(SavedInt(store, "BarrierLevel"));
        record.miners = mine.Workers();
        record.farmers = farm.Workers();
        record.residents = static_cast<int>(SavedInt(store, "MaxPopulation"));
        result.waves.push_back(record);
        // The reference points into the vector and may dangle after the next push_back, so the
        // callback must copy what it keeps.
        if (progress) progress(result.waves.back());

        lossesInRow = wave.won ? 0 : lossesInRow + 1;
        // Only a win resets this count. deadEndLosses must be at least 1, since at 0 even a win
        // would end the campaign here.
        if (lossesInRow >= setup.deadEndLosses) {
            result.deadEnd = true;
            result.deadEndLevel = wave.level;
            break;
        }
        // A loss at the last level does not end the campaign; it is tried again.
        if (wave.won && wave.level >= setup.lastLevel) break;
    }
    result.finalSave = game.SaveBytes();
    return result;
}

}  // namespace game::balance
