#pragma once
// The battle's rules of kills, rewards, victory and lost waves, apart from the scene: what a hit
// credits the soldier, what a death pays into the wave, which kill wins, when a wave has stalled
// and what its loss says. (The wall's own arithmetic is BarrierHealth.)
#include <cstdint>
#include <string_view>

namespace game {

// What one hit did to one creature.
struct HitOutcome {
    bool killed = false;  // this hit took it from living to dead
    int32_t exp = 0;      // the experience credited for it
};

// A kill is the hit that takes a creature's hit points from above 0 to 0 or below; only that
// hit credits its experience. A hit on a creature already at 0 or below (a delayed shot landing
// after another soldier's) kills nothing and credits nothing.
inline HitOutcome OutcomeOfHit(int32_t hpBefore, int32_t hpAfter, int32_t exp) {
    if (hpBefore > 0 && hpAfter <= 0) return {true, exp};
    return {};
}

// The gold a death pays into the wave: the creature's gold, or nothing where the wave pays no
// gold (the tutorial's guided battle). Never negative.
inline int32_t KillGold(int32_t gold, bool wavePaysGold) {
    return wavePaysGold && gold > 0 ? gold : 0;
}

// A death shows "+N G" over the creature for the gold it paid, and no text when it paid none.
inline bool ShowsKillGold(int32_t paid) {
    return paid > 0;
}

// Every kill counts one creature of the wave off; the kill that leaves none wins it.
inline bool LastKillWins(int32_t creaturesLeft) {
    return creaturesLeft <= 0;
}

// Why a wave was lost.
enum class WaveLoss : int32_t {
    WallFallen,  // the wall's hit points reached 0
    GivenUp,     // the player gave the wave up
    Stalled,     // nothing hurt a creature for stalemateSeconds
};

// A wave stalls when no creature has been hurt for this many seconds of game time: the horde
// stands where no soldier, skill or fence reaches it (or never came), while the engineers keep
// the wall up. Longer than the slowest creature takes from the far spawn ground into the
// shortest weapon's reach, so a wave that is merely slow to start never stalls.
inline constexpr float stalemateSeconds = 150.0f;

inline bool WaveStalled(float secondsSinceACreatureWasHurt) {
    return secondsSinceACreatureWasHurt >= stalemateSeconds;
}

// The text key of the defeat popup's title for a loss.
std::string_view LossTextKey(WaveLoss loss);

}  // namespace game
